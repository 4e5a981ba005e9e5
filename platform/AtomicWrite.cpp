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

void writeFileAtomically(const QString& path, const QByteArray& bytes, int permissions) {
    SaveFileByName file(path, permissions);
    if (!file.open() || file.device().write(bytes) != bytes.size() || !file.commit())
        throw RuntimeError(ErrPathFileAccess, QStringLiteral("Cannot write ") + path +
                                                  QStringLiteral(": ") + file.errorString());
}

#ifdef Q_OS_UNIX

namespace {

QString lastError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

struct SaveFileByName::Parts {
    QString path;
    int permissions = -1;
    QByteArray temp; // empty once renamed or removed
    QFile file;
    QString error;
};

SaveFileByName::SaveFileByName(const QString& path, int permissions)
    : parts_(std::make_unique<Parts>()) {
    parts_->path = path;
    parts_->permissions = permissions;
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
    mode_t mode = mode_t(parts_->permissions);
    if (parts_->permissions < 0) {
        // The modes a new file gets here (mkostemp makes it private).
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        parts_->error = lastError();
        ::close(fd);
        return false;
    }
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
    // The new name lasts only once the folder is on the disk too.
    const QString folder = QFileInfo(parts_->path).absolutePath();
    const int folderFd =
        ::open(encodeFileName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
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

// No such modes here: the permissions are left to the system.
SaveFileByName::SaveFileByName(const QString& path, int /*permissions*/)
    : parts_(std::make_unique<Parts>(path)) {}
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
