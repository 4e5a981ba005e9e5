#include "ResumeCheck.h"

#include "NativeNames.h"

#include <QFile>

#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
qint64 nanoseconds(const struct timespec& time) {
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}
#endif

// The modification time of a regular file in nanoseconds, and its size; -1 when it is no
// regular file or cannot be looked at.
qint64 modified(const QString& path, qint64* size = nullptr) {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(platform::encodeFileName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    if (size)
        *size = info.st_size;
    return nanoseconds(info.st_mtim);
#else
    QFileInfo file(path);
    if (!file.isFile())
        return -1;
    if (size)
        *size = file.size();
    return file.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
}

} // namespace

ResumeCheck::ResumeCheck(const QString& source, PcxKind kind)
    : kind_(std::move(kind)), sourceTime_(modified(source)) {}

bool ResumeCheck::readIfCurrent(const QString& path,
                                const std::function<bool(QByteArrayView)>& check) const {
    qint64 size = 0;
    const qint64 time = modified(path, &size);
    if (!sourceKnown() || time < sourceTime_)
        return false;
#ifdef Q_OS_UNIX
    if (size == 0)
        return check(QByteArrayView());
    const int fd = ::open(platform::encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A file of a usual size is read into one buffer kept for the next: a mapping costs a
    // page fault per 4 KB, which took 2.5 times as long as the copy (0.45 ms against 0.18 ms
    // for a 400 KB page). A larger one (a long DCX file) is mapped, not copied.
    constexpr qint64 kLargestRead = 16 << 20;
    if (size <= kLargestRead) {
        thread_local std::vector<char> buffer;
        buffer.resize(size_t(size) + 1); // one byte more: a file grown since shows
        qint64 read = 0;
        while (read <= size) {
            const ssize_t got = ::pread(fd, buffer.data() + read, size_t(size + 1 - read), read);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            read += got;
        }
        ::close(fd);
        return read == size && check(QByteArrayView(buffer.data(), size));
    }
    void* bytes = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (bytes == MAP_FAILED)
        return false;
    const bool passed = check(QByteArrayView(static_cast<const char*>(bytes), size));
    ::munmap(bytes, size_t(size));
    return passed;
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return bytes.size() == size && check(bytes);
#endif
}

bool ResumeCheck::pcxDone(const QString& path) const {
    return readIfCurrent(path, [this](QByteArrayView bytes) { return isWholePcx(bytes, kind_); });
}

bool ResumeCheck::dcxDone(const QString& path, int pages) const {
    return readIfCurrent(path, [this, pages](QByteArrayView bytes) {
        return isWholeDcx(bytes, pages, kind_);
    });
}
