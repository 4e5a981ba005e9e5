#include "AtomicWrite.h"

#include "NativeNames.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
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

// A file without a name in `folder`, which /proc can link in later: a process killed
// outright leaves nothing behind. -1 where the file system or the system has none.
int openUnnamed(const QByteArray& folder) {
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    return ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#else
    Q_UNUSED(folder);
    return -1;
#endif
}

// Links the file open as `fd` in as `path`. A file already there is replaced in one step:
// the file is linked in under a temporary name first, then renamed over it.
bool linkIn(int fd, const QByteArray& path, const QByteArray& temporaryPattern) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, self, AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray temp = temporaryPattern;
        const int reserved = ::mkostemp(temp.data(), O_CLOEXEC);
        if (reserved < 0)
            return false;
        ::close(reserved);
        ::unlink(temp.constData());
        if (::linkat(AT_FDCWD, self, AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue; // taken meanwhile
            return false;
        }
        if (::rename(temp.constData(), path.constData()) == 0)
            return true;
        const int error = errno;
        ::unlink(temp.constData());
        errno = error;
        return false;
    }
    return false;
}

} // namespace

struct SaveFileByName::Parts {
    QString path;
    int permissions = -1;
    QByteArray temp; // empty once renamed or removed, and for a file without a name
    bool unnamed = false;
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
    int fd = openUnnamed(encodeFileName(folder));
    parts_->unnamed = fd >= 0;
    if (!parts_->unnamed) {
        QByteArray temp = encodeFileName(joinPath(folder, QStringLiteral(".rastrelle-XXXXXX")));
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) {
            parts_->error = lastError();
            return false;
        }
        parts_->temp = temp;
    }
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
    const QString folder = QFileInfo(parts_->path).absolutePath();
    if (parts_->unnamed) {
        const QByteArray pattern =
            encodeFileName(joinPath(folder, QStringLiteral(".rastrelle-XXXXXX")));
        if (!linkIn(file.handle(), encodeFileName(parts_->path), pattern)) {
            parts_->error = lastError();
            return false;
        }
        file.close();
    } else {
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
    }
    // The new name lasts only once the folder is on the disk too.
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
