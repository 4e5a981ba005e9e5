// An output file that appears under its final name only when complete:
// written as a file without a name in the target's folder (O_TMPFILE) and
// linked in at the end, so that a process killed outright leaves nothing
// behind; where the file system has no such files, as a temporary beside the
// target, moved into place at the end. The temporary has a short name of its
// own (".nc-" and six characters), so any name the target may have leaves
// room for it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "failure.h"

struct AtomicFile {
    const char* path = nullptr;
    char* temp_path = nullptr; // none for a file without a name
    int fd = -1;
};

// Creates the temporary file; fails through `failure`.
void atomic_file_open(AtomicFile& file, const char* path, Failure& failure);

// Writes all `size` bytes to `fd` (the output file's); fails through `failure` as a
// write failure, naming `path`.
void write_all(int fd, const uint8_t* data, size_t size, const char* path, Failure& failure);

// Closes the temporary, gives it normal permissions and moves it to the
// target name, replacing any file there.
void atomic_file_commit(AtomicFile& file, Failure& failure);

// True when the file open as `fd` can take the name `path` as well: a regular file of one
// name (the output would otherwise change with the others) on the file system of `path`'s
// folder. Checked before the file is read, so that one that cannot is read once only.
bool atomic_file_can_link(int fd, const char* path);

// Gives the complete file open as `fd` the name `path` too, replacing any file there, with
// the permissions an output gets: for an input that already is the output, and that
// atomic_file_can_link allowed. False when the system cannot link it there (no /proc, ...),
// with nothing changed but the permissions. The name is taken as atomic_file_commit takes
// it.
bool atomic_file_link(int fd, const char* path);

// Removes the temporary if it is still there; safe to call at any time.
void atomic_file_discard(AtomicFile& file);

// In a batch of conversions: a stop signal (SIGINT, SIGTERM, ...) that comes once an output
// has its name is held, not ignored, until atomic_file_release_held_stops(), which then
// delivers it; with no page under way a stop ends the process at once.
void atomic_file_hold_stops_after_commit(bool hold);
void atomic_file_release_held_stops();
