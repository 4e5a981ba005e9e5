#include "atomic_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary to remove if the process is told to stop.
volatile std::sig_atomic_t g_armed = 0;
const char* g_temp_path = nullptr;
// In a batch: a stop signal that came once the output had its name, delivered when the
// page has been answered (0: none).
bool g_hold_stops = false;
volatile std::sig_atomic_t g_held_stop = 0;

const int kSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM};

// This program runs on POSIX systems only.
constexpr char kSeparator = '/';
constexpr char kTempName[] = ".nc-XXXXXX";

void remove_on_signal(int signal) {
    if (g_armed)
        ::unlink(g_temp_path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void hold_stop(int signal) {
    g_held_stop = signal;
}

void set_handlers(void (*handler)(int)) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
    // Past a file size limit, let write() fail (and the temporary be removed)
    // instead of the process being killed.
    std::signal(SIGXFSZ, SIG_IGN);
}

// The length of the folder part of `path`, separator included; 0 for a bare name.
size_t folder_length(const char* path) {
    const char* slash = std::strrchr(path, kSeparator);
    return slash ? size_t(slash - path) + 1 : 0;
}

mode_t default_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A file without a name in the folder of `path`, which /proc can link in later; -1 where
// the file system or the system has none.
int open_unnamed(const char* path, size_t folder) {
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    char* name = static_cast<char*>(std::malloc(folder + 2));
    if (!name)
        return -1;
    std::memcpy(name, path, folder);
    std::strcpy(name + folder, "."); // the folder itself, or the working one
    const int fd = ::open(name, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    std::free(name);
    return fd;
#else
    (void)path;
    (void)folder;
    return -1;
#endif
}

// Gives the file open as `fd` the name `path`, replacing a file there (readers see no file
// for a moment, but never a partial one).
bool link_in(int fd, const char* path) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    ::unlink(path);
    return ::linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0;
}

} // namespace

void atomic_file_open(AtomicFile& file, const char* path, Failure& failure) {
    file.path = path;
    const size_t folder = folder_length(path);
    file.fd = open_unnamed(path, folder);
    if (file.fd >= 0) {
        // Nothing to remove on a stop: the file goes with the process.
        set_handlers(SIG_DFL);
        return;
    }
    const size_t name = sizeof kTempName; // with its terminating zero
    file.temp_path = static_cast<char*>(std::malloc(folder + name));
    if (!file.temp_path)
        fail(failure, "%s: out of memory", path);
    std::memcpy(file.temp_path, path, folder);
    std::memcpy(file.temp_path + folder, kTempName, name);

    g_temp_path = file.temp_path;
    set_handlers(remove_on_signal);
    file.fd = ::mkostemp(file.temp_path, O_CLOEXEC);
    if (file.fd < 0)
        fail_writing(failure, "%s: cannot create output file: %s", path, std::strerror(errno));
    g_armed = 1;
}

void write_all(int fd, const uint8_t* data, size_t size, const char* path, Failure& failure) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail_writing(failure, "%s: cannot write: %s", path,
                         written < 0 ? std::strerror(errno) : "no space left");
        data += written;
        size -= size_t(written);
    }
}

namespace {

// Runs `take` (which gives the output its name) with stop signals held, so that the
// outcome is one of two: the file is complete under its name (and the conversion done: a
// signal then changes nothing, the exit status included), or it is not there. True when
// `take` succeeded; errno is then left as `take` left it.
template <typename Take> bool take_name(Take take) {
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int signal : kSignals)
        sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    const bool taken = take();
    const int error = errno;
    if (taken) {
        g_armed = 0;
        // On its own the converter is done: a stop changes nothing, its exit status
        // included. In a batch the stop waits until the page is answered.
        set_handlers(g_hold_stops ? hold_stop : SIG_IGN);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return taken;
}

} // namespace

void atomic_file_commit(AtomicFile& file, Failure& failure) {
    if (::fchmod(file.fd, default_file_mode()) != 0)
        fail_writing(failure, "%s: cannot set permissions: %s", file.path, std::strerror(errno));
    if (!file.temp_path) {
        const bool linked = take_name([&] { return link_in(file.fd, file.path); });
        const int error = errno;
        ::close(file.fd);
        file.fd = -1;
        if (!linked)
            fail_writing(failure, "%s: cannot replace: %s", file.path, std::strerror(error));
        return;
    }
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0)
        fail_writing(failure, "%s: cannot write: %s", file.path, std::strerror(errno));
    const bool renamed = take_name([&] {
        // Removing an old file first is much cheaper than renaming over it: ext4
        // then starts writing the new file's data out at once (auto_da_alloc).
        // Readers see no file for a moment, but never a partial one.
        ::unlink(file.path);
        return ::rename(file.temp_path, file.path) == 0;
    });
    if (!renamed)
        fail_writing(failure, "%s: cannot replace: %s", file.path, std::strerror(errno));
    std::free(file.temp_path);
    file.temp_path = nullptr;
}

bool atomic_file_can_link(int fd, const char* path) {
    // A file with other names stays theirs alone: the output would change with it.
    struct stat file, folder;
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || file.st_nlink != 1)
        return false;
    const size_t length = folder_length(path);
    char* name = static_cast<char*>(std::malloc(length + 2));
    if (!name)
        return false;
    std::memcpy(name, path, length);
    std::strcpy(name + length, "."); // the folder itself, or the working folder
    const bool same = ::stat(name, &folder) == 0 && folder.st_dev == file.st_dev;
    std::free(name);
    return same;
}

bool atomic_file_link(int fd, const char* path) {
    if (::fchmod(fd, default_file_mode()) != 0)
        return false;
    // The open file itself, by its descriptor: the very file read, whatever its name now.
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    const auto link = [&] {
        return ::linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0;
    };
    if (take_name(link))
        return true;
    if (errno != EEXIST)
        return false;
    return take_name([&] {
        ::unlink(path);
        return link();
    });
}

void atomic_file_discard(AtomicFile& file) {
    if (file.fd >= 0) {
        ::close(file.fd);
        file.fd = -1;
    }
    if (g_armed && file.temp_path)
        ::unlink(file.temp_path);
    g_armed = 0;
    std::free(file.temp_path);
    file.temp_path = nullptr;
}

void atomic_file_hold_stops_after_commit(bool hold) {
    g_hold_stops = hold;
}

void atomic_file_release_held_stops() {
    const int signal = g_held_stop;
    if (signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    set_handlers(SIG_DFL);
}
