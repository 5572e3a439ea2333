// Fault injection for the end-to-end tests, loaded into the game with LD_PRELOAD: makes the
// library refuse what a hostile machine would refuse, stops the program at a chosen point of
// writing one of the player's files so that a test can kill it exactly there, or makes that
// write fail as on a full disk. With none of its variables set every call passes through
// unchanged.
//
//   VORPLEX_FAULT_GFX_OK=N       the first N graphics modes are set; every later one fails
//   VORPLEX_FAULT_GFX_WIDTH=W    every mode W pixels wide fails
//   VORPLEX_FAULT_GFX_FULL=1     every full-screen mode fails
//   VORPLEX_FAULT_REFUSE=a,b     these installers fail without doing anything: install_keyboard,
//                                install_joystick, install_sound, install_timer
//   VORPLEX_FAULT_FILE=name      the player's file whose writing the next two act on:
//                                scores.save (the default), vorplex.cfg or last.vrec; its
//                                temporary files are named "<name>.tmp..." beside it
//   VORPLEX_FAULT_STOP=open|write|rename   stop for good when the temporary file has been
//                                created (empty), half written, or is about to replace the old
//                                file; VORPLEX_FAULT_MARK names a file made when it stops
//   VORPLEX_FAULT_FULL=1         every write to the temporary file fails with ENOSPC
//
// A refused mode first closes the current one, as a driver that fails does, so the program
// sees the state a real failure leaves behind.
#undef _FORTIFY_SOURCE   // the fortified open() is an inline wrapper that cannot be replaced

#include <allegro.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kDefaultFile[] = "scores.save";
constexpr char kTempMark[] = ".tmp";

int gfx_calls = 0;      // modes asked for so far (text mode not counted)
int temp_fd = -1;       // the watched temporary file while it is open for writing

template <typename Fn>
Fn real(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

const char* env(const char* name)
{
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

bool stop_at(const char* point)
{
    const char* stop = env("VORPLEX_FAULT_STOP");
    return stop && std::strcmp(stop, point) == 0;
}

bool refused(const char* installer)
{
    const char* list = env("VORPLEX_FAULT_REFUSE");
    if (!list)
        return false;
    const size_t n = std::strlen(installer);
    for (const char* p = list; (p = std::strstr(p, installer)) != nullptr; p += n) {
        const bool starts = p == list || p[-1] == ',';
        const bool ends = p[n] == '\0' || p[n] == ',';
        if (starts && ends)
            return true;
    }
    return false;
}

const char* watched_file()
{
    const char* file = env("VORPLEX_FAULT_FILE");
    return file ? file : kDefaultFile;
}

const char* base_name(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// A temporary file of the watched file: its name (after the last slash) starts "<file>.tmp".
bool is_temp_file(const char* path)
{
    const char* file = watched_file();
    const char* name = base_name(path);
    const size_t n = std::strlen(file);
    return std::strncmp(name, file, n) == 0 && std::strncmp(name + n, kTempMark, sizeof kTempMark - 1) == 0;
}

// The watched file itself, opened to be written in place: the faults act there too, so that a
// write that truncates the player's file shows what a kill or a full disk does to it.
bool is_written_in_place(const char* path, int flags)
{
    return (flags & O_TRUNC) && std::strcmp(base_name(path), watched_file()) == 0;
}

// Tells the test where the program stands, then waits to be killed.
[[noreturn]] void stop_here()
{
    if (const char* mark = env("VORPLEX_FAULT_MARK")) {
        const int fd = real<int (*)(const char*, int, ...)>("open")(mark, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            close(fd);
    }
    for (;;)
        pause();
}

// The game's message box runs another program: it must not inherit the faults.
__attribute__((constructor)) void keep_to_this_process() { unsetenv("LD_PRELOAD"); }

}  // namespace

extern "C" {

int set_gfx_mode(int card, int w, int h, int v_w, int v_h)
{
    using Fn = int (*)(int, int, int, int, int);
    static const Fn set_mode = real<Fn>("set_gfx_mode");
    if (card == GFX_TEXT)
        return set_mode(card, w, h, v_w, v_h);
    gfx_calls += 1;
    const char* ok = env("VORPLEX_FAULT_GFX_OK");
    const char* width = env("VORPLEX_FAULT_GFX_WIDTH");
    const bool full_screen = card == GFX_AUTODETECT || card == GFX_AUTODETECT_FULLSCREEN;
    const bool refuse = (ok && gfx_calls > std::atoi(ok)) || (width && w == std::atoi(width)) ||
                        (full_screen && env("VORPLEX_FAULT_GFX_FULL"));
    if (!refuse)
        return set_mode(card, w, h, v_w, v_h);
    set_mode(GFX_TEXT, 0, 0, 0, 0);
    return -1;
}

int install_keyboard()
{
    return refused("install_keyboard") ? -1 : real<int (*)()>("install_keyboard")();
}

int install_joystick(int type)
{
    return refused("install_joystick") ? -1 : real<int (*)(int)>("install_joystick")(type);
}

int install_sound(int digi, int midi, const char* cfg_path)
{
    return refused("install_sound") ? -1 : real<int (*)(int, int, const char*)>("install_sound")(digi, midi, cfg_path);
}

int install_timer()
{
    return refused("install_timer") ? -1 : real<int (*)()>("install_timer")();
}

int open(const char* path, int flags, ...)
{
    using Fn = int (*)(const char*, int, ...);
    static const Fn open_file = real<Fn>("open");
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    const int fd = open_file(path, flags, mode);
    if (fd >= 0 && (flags & O_ACCMODE) != O_RDONLY && (is_temp_file(path) || is_written_in_place(path, flags))) {
        temp_fd = fd;
        if (stop_at("open"))
            stop_here();
    }
    return fd;
}

ssize_t write(int fd, const void* data, size_t n)
{
    using Fn = ssize_t (*)(int, const void*, size_t);
    static const Fn write_file = real<Fn>("write");
    if (fd == temp_fd && fd >= 0 && stop_at("write")) {
        write_file(fd, data, n / 2);
        stop_here();
    }
    if (fd == temp_fd && fd >= 0 && env("VORPLEX_FAULT_FULL")) {
        errno = ENOSPC;
        return -1;
    }
    return write_file(fd, data, n);
}

int close(int fd)
{
    if (fd == temp_fd)
        temp_fd = -1;
    return real<int (*)(int)>("close")(fd);
}

int rename(const char* from, const char* to)
{
    using Fn = int (*)(const char*, const char*);
    if (is_temp_file(from) && stop_at("rename"))
        stop_here();
    return real<Fn>("rename")(from, to);
}

}  // extern "C"
