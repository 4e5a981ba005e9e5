#include "CopyFolder.h"

#include "FileByName.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

using platform::RuntimeError;

namespace {

[[noreturn]] void raiseAccessError(const QString& what, const QString& path) {
    throw RuntimeError(platform::ErrPathFileAccess,
                       RuntimeError::standardDescription(platform::ErrPathFileAccess) +
                           QStringLiteral(": ") + what + QStringLiteral(" ") + path);
}

void copyTree(const QString& source, const QString& destination) {
    if (!QFileInfo(destination).isDir() && !QDir().mkpath(destination))
        raiseAccessError(QStringLiteral("cannot create the folder"), destination);
    const QDir folder(source);
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = platform::joinPath(destination, entry.fileName());
        if (entry.isDir()) {
            if (!entry.isSymLink())
                copyTree(entry.filePath(), target);
        } else {
            CopyFileReplacing(entry.filePath(), target);
        }
    }
}

// Copies the bytes into a new file, without flushing them to the disk: the copies are
// working files of one run (QFile::copy syncs each one, which stalls every document on the
// file system's journal). A failed copy leaves no file.
bool copyBytes(const QString& source, const QString& destination) {
    QFile in;
    QFile out(destination);
    if (!platform::openForReading(in, source))
        return false;
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return false;
    bool copied = true;
    bool byKernel = false;
#ifdef Q_OS_LINUX
    // In the kernel, file to file: no buffer to fill and empty again. A file system that
    // cannot copy so (it fails before any byte) has the bytes copied below.
    qint64 moved = 0;
    ssize_t got;
    while ((got = ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr,
                                    std::size_t(1) << 30, 0)) > 0)
        moved += got;
    byKernel = got == 0 || moved > 0;
    copied = got == 0 || moved == 0;
#endif
    constexpr qint64 kChunk = qint64(1) << 16;
    char buffer[kChunk];
    for (qint64 read = 1; !byKernel && copied && read > 0;) {
        read = in.read(buffer, kChunk);
        copied = read >= 0 && (read == 0 || out.write(buffer, read) == read);
    }
    out.close();
    if (!copied || out.error() != QFileDevice::NoError) {
        out.remove();
        return false;
    }
    return true;
}

} // namespace

void CopyFolder(const QString& source, const QString& destination) {
    if (!QFileInfo(source).isDir())
        throw RuntimeError::standard(platform::ErrPathNotFound, source);
    copyTree(source, destination);
}

void CopyFileReplacing(const QString& source, const QString& destination) {
    const platform::FileFacts original = platform::fileFacts(source);
    if (!original.isFile)
        throw RuntimeError(platform::ErrFileNotFound, platform::fileNotFoundText(source));
    const QFileInfo existing(destination);
    if ((existing.exists() || existing.isSymLink()) && !QFile::remove(destination))
        raiseAccessError(QStringLiteral("cannot replace"), destination);
    if (!copyBytes(source, destination))
        raiseAccessError(QStringLiteral("cannot copy ") + source + QStringLiteral(" to"),
                         destination);
    // The *User flags say what this process may do (root may write anything); only the
    // owner, group and other bits are the file's own.
    const QFileDevice::Permissions effective =
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    QFile::setPermissions(destination, original.permissions & ~effective);
}
