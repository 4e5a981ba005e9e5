#include "AtomicWrite.h"

#include "RuntimeError.h"
#include "Separator.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

[[noreturn]] void failed(const QString& path, const QString& why) {
    throw RuntimeError(ErrPathFileAccess,
                       QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + why);
}

#ifdef Q_OS_UNIX
QString lastError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        left -= written;
    }
    return true;
}
#endif

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& bytes, int permissions) {
#ifdef Q_OS_UNIX
    const QString folder = QFileInfo(path).absolutePath();
    QByteArray temp = QFile::encodeName(joinPath(folder, QStringLiteral(".rastrelle-XXXXXX")));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        failed(path, lastError());
    const auto discard = [&](const QString& why) {
        ::close(fd);
        ::unlink(temp.constData());
        failed(path, why);
    };
    if (::fchmod(fd, mode_t(permissions)) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0)
        discard(lastError());
    if (::close(fd) != 0) {
        ::unlink(temp.constData());
        failed(path, lastError());
    }
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString why = lastError();
        ::unlink(temp.constData());
        failed(path, why);
    }
    // The new name lasts only once the folder is on the disk too.
    const int folderFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
#else
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        failed(path, file.errorString());
    Q_UNUSED(permissions); // no such modes here
    if (file.write(bytes) != bytes.size() || !file.commit())
        failed(path, file.errorString());
#endif
}

} // namespace platform
