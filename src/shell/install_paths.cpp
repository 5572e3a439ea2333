// Where the files live: beside the program when it runs from its build directory, or, for an
// installed copy, the sounds in its share directory and the settings and scores in the user's
// data directory.
#include "shell/install_paths.h"

#include "sound/sound.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

// The share folder seen from the program's folder, in the two layouts the build installs:
// PREFIX/bin beside PREFIX/share/vorplex, and, as Debian lays out games, /usr/games beside
// /usr/share/games/vorplex.
#ifndef VORPLEX_SHARE_FROM_BIN
#define VORPLEX_SHARE_FROM_BIN "../share/vorplex"
#endif
#ifndef VORPLEX_GAMES_SHARE_FROM_BIN
#define VORPLEX_GAMES_SHARE_FROM_BIN "../share/games/vorplex"
#endif

namespace {

constexpr char kGameDir[] = "vorplex";
constexpr size_t kPathMax = 4096;
constexpr const char* kShareFromBin[] = {VORPLEX_SHARE_FROM_BIN, VORPLEX_GAMES_SHARE_FROM_BIN};

bool is_directory(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The directory holding the running program, from the kernel's link to it.
bool program_dir(char* out, size_t size)
{
    const ssize_t n = readlink("/proc/self/exe", out, size - 1);
    if (n <= 0)
        return false;
    out[n] = '\0';
    char* slash = std::strrchr(out, '/');
    if (!slash)
        return false;
    *slash = '\0';
    return true;
}

}  // namespace

bool install_data_dir(const char* xdg_data_home, const char* home, char* out, size_t size)
{
    int n;
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base directory rules say.
    if (xdg_data_home && xdg_data_home[0] == '/')
        n = std::snprintf(out, size, "%s/%s", xdg_data_home, kGameDir);
    else if (home && home[0] != '\0')
        n = std::snprintf(out, size, "%s/.local/share/%s", home, kGameDir);
    else
        return false;
    return n > 0 && static_cast<size_t>(n) < size;
}

bool install_make_dirs(const char* path)
{
    char partial[kPathMax];
    const size_t len = std::strlen(path);
    if (len == 0 || len >= sizeof partial)
        return false;
    std::memcpy(partial, path, len + 1);
    for (size_t i = 1; i <= len; ++i) {
        if (partial[i] != '/' && partial[i] != '\0')
            continue;
        const char kept = partial[i];
        partial[i] = '\0';
        if (mkdir(partial, 0755) != 0 && errno != EEXIST)
            return false;
        partial[i] = kept;
    }
    return is_directory(path);
}

bool install_find_sounds(const char* program_dir, char* out, size_t size)
{
    for (const char* share : kShareFromBin) {
        const int n = std::snprintf(out, size, "%s/%s/sfx", program_dir, share);
        if (n > 0 && static_cast<size_t>(n) < size && is_directory(out))
            return true;
    }
    return false;
}

void install_paths_setup()
{
    char dir[kPathMax];
    char sounds[kPathMax];
    if (!program_dir(dir, sizeof dir) || !install_find_sounds(dir, sounds, sizeof sounds))
        return;   // not installed: everything stays in the working directory
    sound_set_directory(sounds);

    char data[kPathMax];
    // Without a usable data directory the files stay in the working directory, as when run
    // from the build directory.
    if (!install_data_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), data, sizeof data) ||
        !install_make_dirs(data))
        return;
    if (chdir(data) != 0)
        return;
}
