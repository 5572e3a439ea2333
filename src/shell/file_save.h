// Writing one of the player's files whole: the new content goes into a fresh temporary file
// beside it, reaches the disk, and is renamed over the old one, so that a kill, a full disk or a
// power cut at any moment leaves the old file or the new one, never a mix or nothing.
#pragma once
#include <climits>
#include <cstddef>

// Where a save of path goes: path itself, or the regular file a link of that name points to
// (the link stays a link). False when the name holds something that is not a file we may
// replace (a directory, a pipe, a device, a broken link): the save then leaves it alone.
bool file_save_target(const char* path, char out[PATH_MAX]);

// One save under way: the temporary file, open for writing, and the file it will replace.
struct FileSave {
    int fd;                        // -1 once committed or abandoned
    char target[PATH_MAX];
    char temp[PATH_MAX + 32];
};

// Starts a save of path: a temporary file whose name no other process uses
// ("<target>.tmp-<pid>-<n>"), made with O_CREAT|O_EXCL so that nothing already at that name,
// link, pipe or anything else, is ever opened or followed. Leftovers of earlier saves of the
// same file that were cut short (a regular file, link or pipe at "<target>.tmp", or a
// "<target>.tmp-<pid>-<n>" whose process is gone) are removed first. False, with nothing made,
// when the target is not a file we may replace or the temporary file cannot be made.
bool file_save_begin(FileSave* save, const char* path);
// Removes the leftovers of earlier saves of path, as file_save_begin does: at start-up, so that
// a copy killed mid-save leaves nothing behind for long even when nothing is saved again.
void file_save_tidy(const char* path);
// Appends bytes to the temporary file; false on a short or failed write.
bool file_save_write(FileSave* save, const void* bytes, size_t size);
// Flushes the temporary file to the disk, renames it over the target and flushes the directory.
// False when any step but the last fails; the temporary file is then gone and the old file whole.
bool file_save_commit(FileSave* save);
// Gives the save up: the temporary file goes, the old file stays.
void file_save_abandon(FileSave* save);

// The whole of a save in one call: begin, one write, commit. errno tells why it failed.
bool file_save(const char* path, const void* bytes, size_t size);

// Holds an advisory lock (flock) on the directory holding path while a read-merge-write of a
// file shared by copies of the game runs, so that two copies never interleave theirs. The lock
// goes when the holder is released or the process ends. fd is -1 when no lock could be taken
// (the save then goes on unlocked rather than not at all).
struct DirectoryLock {
    int fd;
};
DirectoryLock directory_lock(const char* path);
void directory_unlock(DirectoryLock* lock);
