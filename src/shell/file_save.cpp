// Writing one of the player's files whole, through a fresh temporary file, a flush and a rename.
#include "shell/file_save.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTempMark[] = ".tmp";   // "<name>.tmp" alone is what earlier versions used
constexpr int kTempTries = 16;         // names taken by a dead copy with our pid are skipped

// Temporary names made by this process so far: two saves of one file never share a name.
std::atomic<unsigned> temp_count{0};

// The directory part of path ("." for a bare name) and the name part.
void split_path(const char* path, char dir[PATH_MAX], const char** name)
{
    const char* slash = std::strrchr(path, '/');
    if (!slash) {
        std::strcpy(dir, ".");
        *name = path;
        return;
    }
    const size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
    std::memcpy(dir, path, length);
    dir[length] = '\0';
    *name = slash + 1;
}

// A leftover temporary file of name: "<name>.tmp", or "<name>.tmp-<pid>-<n>" of a process that
// is gone (a copy still running keeps its own).
bool is_leftover(const char* entry, const char* name)
{
    const size_t n = std::strlen(name);
    if (std::strncmp(entry, name, n) != 0 || std::strncmp(entry + n, kTempMark, sizeof kTempMark - 1) != 0)
        return false;
    const char* rest = entry + n + sizeof kTempMark - 1;
    if (*rest == '\0')
        return true;
    if (*rest != '-')
        return false;
    char* end = nullptr;
    const long pid = std::strtol(rest + 1, &end, 10);
    if (end == rest + 1 || *end != '-' || pid <= 0 || pid == getpid())
        return false;
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes what earlier saves of the file left: links and pipes are unlinked, never followed or
// opened; a directory is left alone (it no longer stands in the way).
void remove_leftovers(const char* dir, const char* name)
{
    DIR* d = opendir(dir);
    if (!d)
        return;
    const int dfd = dirfd(d);
    while (const dirent* e = readdir(d)) {
        struct stat st;
        if (is_leftover(e->d_name, name) && fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(st.st_mode))
            unlinkat(dfd, e->d_name, 0);
    }
    closedir(d);
}

bool is_regular(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Makes the rename in the directory holding path durable; best effort, the rename is done.
void flush_directory(const char* path)
{
    char dir[PATH_MAX];
    const char* name = nullptr;
    split_path(path, dir, &name);
    const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

bool fail_keeping_errno(FileSave* save)
{
    const int saved_errno = errno;
    file_save_abandon(save);
    errno = saved_errno;
    return false;
}

}  // namespace

bool file_save_target(const char* path, char out[PATH_MAX])
{
    struct stat st;
    if (std::strlen(path) >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return false;
    }
    if (lstat(path, &st) != 0) {
        if (errno != ENOENT)
            return false;
        std::strcpy(out, path);
        return true;
    }
    if (S_ISREG(st.st_mode)) {
        std::strcpy(out, path);
        return true;
    }
    if (S_ISLNK(st.st_mode) && realpath(path, out) && is_regular(out))
        return true;
    errno = EISDIR;   // the nearest word for "not a file we may replace"
    return false;
}

bool file_save_begin(FileSave* save, const char* path)
{
    save->fd = -1;
    save->temp[0] = '\0';
    if (!file_save_target(path, save->target))
        return false;
    file_save_tidy(save->target);
    for (int tries = 0; tries < kTempTries; ++tries) {
        const unsigned n = temp_count.fetch_add(1, std::memory_order_relaxed);
        std::snprintf(save->temp, sizeof save->temp, "%s%s-%ld-%u", save->target, kTempMark,
                      static_cast<long>(getpid()), n);
        // O_EXCL: made here and now, never a link followed or a pipe opened; O_NONBLOCK for good
        // measure, a regular file never blocks.
        save->fd = open(save->temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
        if (save->fd >= 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    save->temp[0] = '\0';
    return false;
}

void file_save_tidy(const char* path)
{
    char target[PATH_MAX];
    if (!file_save_target(path, target))
        return;
    char dir[PATH_MAX];
    const char* name = nullptr;
    split_path(target, dir, &name);
    remove_leftovers(dir, name);
}

bool file_save_write(FileSave* save, const void* bytes, size_t size)
{
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = write(save->fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool file_save_commit(FileSave* save)
{
    if (save->fd < 0)
        return false;
    if (fsync(save->fd) != 0)
        return fail_keeping_errno(save);
    const int fd = save->fd;
    save->fd = -1;
    if (close(fd) != 0 || std::rename(save->temp, save->target) != 0) {
        const int saved_errno = errno;
        unlink(save->temp);
        errno = saved_errno;
        return false;
    }
    flush_directory(save->target);
    return true;
}

void file_save_abandon(FileSave* save)
{
    if (save->fd >= 0)
        close(save->fd);
    save->fd = -1;
    if (save->temp[0])
        unlink(save->temp);
    save->temp[0] = '\0';
}

bool file_save(const char* path, const void* bytes, size_t size)
{
    FileSave save;
    if (!file_save_begin(&save, path))
        return false;
    if (!file_save_write(&save, bytes, size))
        return fail_keeping_errno(&save);
    return file_save_commit(&save);
}

DirectoryLock directory_lock(const char* path)
{
    char dir[PATH_MAX];
    const char* name = nullptr;
    split_path(path, dir, &name);
    DirectoryLock lock{open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (lock.fd < 0)
        return lock;
    while (flock(lock.fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(lock.fd);
            lock.fd = -1;
            break;
        }
    }
    return lock;
}

void directory_unlock(DirectoryLock* lock)
{
    if (lock->fd >= 0)
        close(lock->fd);   // closing the last descriptor lets the lock go
    lock->fd = -1;
}
