// What both fuzz targets share: the library started without a display, and a private working
// directory for the files they write, removed at exit.
#pragma once
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <allegro.h>
#include <unistd.h>

inline std::string& fuzz_dir_path()
{
    static std::string path;
    return path;
}

inline void fuzz_dir_remove()
{
    const std::string cmd = "rm -rf '" + fuzz_dir_path() + "'";
    if (std::system(cmd.c_str()) != 0)
        std::fputs("could not remove the fuzz directory\n", stderr);
}

// Starts the library and moves into a fresh directory; ends the run when it cannot.
inline void fuzz_start()
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    char tmpl[] = "/tmp/vorplex_fuzz.XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) {
        std::perror("fuzz directory");
        std::exit(2);
    }
    fuzz_dir_path() = tmpl;
    std::atexit(fuzz_dir_remove);
}

inline void fuzz_write_file(const char* path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path, "wb");
    if (!f || std::fwrite(data, 1, size, f) != size) {
        std::perror(path);
        std::abort();
    }
    std::fclose(f);
}
