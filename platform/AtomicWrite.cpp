#include "AtomicWrite.h"
#include "NativeNames.h"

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
    QByteArray temp = encodeFileName(joinPath(folder, QStringLiteral(".rastrelle-XXXXXX")));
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
    if (::rename(temp.constData(), encodeFileName(path).constData()) != 0) {
        const QString why = lastError();
        ::unlink(temp.constData());
        failed(path, why);
    }
    // The new name lasts only once the folder is on the disk too.
    const int folderFd =
        ::open(encodeFileName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

#ifdef Q_OS_UNIX

struct SaveFileByName::Parts {
    QString path;
    QByteArray temp; // empty once renamed or removed
    QFile file;
    QString error;
};

SaveFileByName::SaveFileByName(const QString& path) : parts_(std::make_unique<Parts>()) {
    parts_->path = path;
}

SaveFileByName::~SaveFileByName() {
    parts_->file.close();
    if (!parts_->temp.isEmpty())
        ::unlink(parts_->temp.constData());
}

bool SaveFileByName::open() {
    const QString folder = QFileInfo(parts_->path).absolutePath();
    QByteArray temp = encodeFileName(joinPath(folder, QStringLiteral(".rastrelle-XXXXXX")));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        parts_->error = lastError();
        return false;
    }
    parts_->temp = temp;
    // The modes a new file gets here (mkostemp makes it private).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (!parts_->file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        parts_->error = parts_->file.errorString();
        return false;
    }
    return true;
}

QFileDevice& SaveFileByName::device() {
    return parts_->file;
}

bool SaveFileByName::commit() {
    QFile& file = parts_->file;
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        parts_->error = file.error() != QFileDevice::NoError ? file.errorString() : lastError();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        parts_->error = file.errorString();
        return false;
    }
    if (::rename(parts_->temp.constData(), encodeFileName(parts_->path).constData()) != 0) {
        parts_->error = lastError();
        return false;
    }
    parts_->temp.clear();
    return true;
}

QString SaveFileByName::errorString() const {
    return parts_->error.isEmpty() ? parts_->file.errorString() : parts_->error;
}

#else

struct SaveFileByName::Parts {
    explicit Parts(const QString& path) : file(path) {}
    QSaveFile file;
};

SaveFileByName::SaveFileByName(const QString& path) : parts_(std::make_unique<Parts>(path)) {}
SaveFileByName::~SaveFileByName() = default;

bool SaveFileByName::open() {
    return parts_->file.open(QIODevice::WriteOnly);
}

QFileDevice& SaveFileByName::device() {
    return parts_->file;
}

bool SaveFileByName::commit() {
    return parts_->file.commit();
}

QString SaveFileByName::errorString() const {
    return parts_->file.errorString();
}

#endif

} // namespace platform
