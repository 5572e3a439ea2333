// Where the files live: the sounds beside the program, or an installed copy's in its share
// directory; the settings, scores and last game in the working directory, or an installed
// copy's in the user's data directory.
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

SoundsFound install_find_sounds(const char* program_dir, char* out, size_t size)
{
    int n = std::snprintf(out, size, "%s/sfx", program_dir);
    if (n > 0 && static_cast<size_t>(n) < size && is_directory(out))
        return SOUNDS_BESIDE_PROGRAM;
    for (const char* share : kShareFromBin) {
        n = std::snprintf(out, size, "%s/%s/sfx", program_dir, share);
        if (n > 0 && static_cast<size_t>(n) < size && is_directory(out))
            return SOUNDS_INSTALLED;
    }
    return SOUNDS_NOT_FOUND;
}

bool install_use_data_dir(const char* xdg_data_home, const char* home, FILE* note)
{
    char data[kPathMax];
    const bool named = install_data_dir(xdg_data_home, home, data, sizeof data);
    if (named && install_make_dirs(data) && chdir(data) == 0)
        return true;
    const int problem = errno;
    char here[kPathMax];
    if (!getcwd(here, sizeof here))
        std::snprintf(here, sizeof here, "the working directory");
    if (named)
        std::fprintf(note, "vorplex: cannot use %s for the game's files (%s); they are kept in %s\n", data,
                     std::strerror(problem), here);
    else
        std::fprintf(note, "vorplex: no data directory (neither XDG_DATA_HOME nor HOME names one); the "
                          "game's files are kept in %s\n",
                     here);
    return false;
}

void install_paths_setup()
{
    char dir[kPathMax];
    char sounds[kPathMax];
    if (!program_dir(dir, sizeof dir))
        return;   // the sounds are looked for in the working directory
    const SoundsFound found = install_find_sounds(dir, sounds, sizeof sounds);
    if (found != SOUNDS_NOT_FOUND)
        sound_set_directory(sounds);
    // A copy run where it lies keeps its files in the working directory.
    if (found == SOUNDS_INSTALLED)
        install_use_data_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), stderr);
}
