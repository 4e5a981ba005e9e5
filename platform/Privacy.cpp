/*
 * Checks that a file or folder belongs to the current user and is closed to others before it is
 * used. A failed check raises RuntimeError with a sentence naming the path, the problem and the
 * caller's consequence. On Unix the entry is read with lstat so links are refused rather than
 * followed, then its owner and group or other write bits are checked. For a file, the folder
 * holding it is also judged by folderGuardOf. Elsewhere only existence, links and kind are
 * checked.
 */
#include "Privacy.h"

#include "NativeNames.h"
#include "RuntimeError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// Builds "The file PATH problem; consequence." and throws it; an empty consequence drops the part
// after the semicolon. Being noreturn, every refusal ends the check.
[[noreturn]] void refuse(int number, PrivacyKind kind, const QString& path, const QString& problem,
                         const QString& consequence) {
    const QString what =
        kind == PrivacyKind::Folder ? QStringLiteral("The folder ") : QStringLiteral("The file ");
    QString text = what + path + QLatin1Char(' ') + problem;
    if (!consequence.isEmpty())
        text += QStringLiteral("; ") + consequence;
    throw RuntimeError(number, text + QLatin1Char('.'));
}

#ifdef Q_OS_UNIX
QString ownerText(uid_t owner) {
    return QStringLiteral("belongs to another user (user id %1)").arg(owner);
}
#endif

} // namespace

void checkPrivateToUser(const QString& path, PrivacyKind kind, const QString& consequence) {
    const bool folder = kind == PrivacyKind::Folder;
#ifdef Q_OS_UNIX
    const QByteArray name = encodeFileName(path);
    struct stat info {};
    // A missing entry, or a non-folder on the way, raises ErrPathNotFound for a folder and
    // ErrFileNotFound for a file; any other lstat failure is a permission refusal carrying the
    // system's message.
    if (::lstat(name.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            refuse(folder ? ErrPathNotFound : ErrFileNotFound, kind, path,
                   QStringLiteral("does not exist"), consequence);
        refuse(ErrPermissionDenied, kind, path,
               QStringLiteral("cannot be examined (%1)")
                   .arg(QString::fromLocal8Bit(std::strerror(errno))),
               consequence);
    }
    // lstat does not follow links, so a link is seen as itself here and refused.
    if (S_ISLNK(info.st_mode))
        refuse(ErrPermissionDenied, kind, path,
               QStringLiteral("is a symbolic link, which is never followed"), consequence);
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        refuse(ErrPermissionDenied, kind, path,
               folder ? QStringLiteral("is not a folder") : QStringLiteral("is not a regular file"),
               consequence);
    // Ownership is compared with the effective user id, the identity the process acts as.
    if (info.st_uid != ::geteuid())
        refuse(ErrPermissionDenied, kind, path, ownerText(info.st_uid), consequence);
    // Either group or other write bit refuses: mode 0620 fails, while 0600 and 0644 pass.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        refuse(
            ErrPermissionDenied, kind, path,
            QStringLiteral("can be changed by other users (its group or others may write to it)"),
            consequence);
    if (folder)
        return;
    // Whoever may change the folder may swap the file between a check and its use.
    const QString holder = QFileInfo(path).absolutePath();
    struct stat holderInfo {};
    if (::stat(encodeFileName(holder).constData(), &holderInfo) != 0)
        refuse(ErrPermissionDenied, kind, path,
               QStringLiteral("is in a folder that cannot be examined"), consequence);
    // No break is needed after refuse, since it never returns; only Private and Guarded folders
    // let the check pass.
    switch (folderGuardOf(holderInfo.st_uid, holderInfo.st_mode)) {
    case FolderGuard::OwnedByAnother:
        refuse(ErrPermissionDenied, kind, path,
               QStringLiteral("is in the folder %1, which ").arg(holder) +
                   ownerText(holderInfo.st_uid),
               consequence);
    case FolderGuard::OpenToOthers:
        refuse(ErrPermissionDenied, kind, path,
               QStringLiteral("is in the folder %1, where other users could replace it (they may "
                              "write to it and it is not sticky)")
                   .arg(holder),
               consequence);
    case FolderGuard::Private:
    case FolderGuard::Guarded:
        break;
    }
#else
    const QFileInfo info(path);
    // A dangling link does not exist by QFileInfo's reckoning but is still a link, so it reaches
    // the link refusal instead of reading as missing.
    if (!info.exists() && !info.isSymLink())
        refuse(folder ? ErrPathNotFound : ErrFileNotFound, kind, path,
               QStringLiteral("does not exist"), consequence);
    if (info.isSymLink())
        refuse(ErrPermissionDenied, kind, path,
               QStringLiteral("is a symbolic link, which is never followed"), consequence);
    if (folder ? !info.isDir() : !info.isFile())
        refuse(ErrPermissionDenied, kind, path,
               folder ? QStringLiteral("is not a folder") : QStringLiteral("is not a regular file"),
               consequence);
#endif
}

#ifdef Q_OS_UNIX
// Owned by the user with no group or other write bit: Private. Owned by anyone but the user or
// root: OwnedByAnother. Writable by others without the sticky bit: OpenToOthers, as a user-owned
// 0775 folder is. Otherwise Guarded, as root-owned 1777 and 0755 folders are.
FolderGuard folderGuardOf(unsigned owner, unsigned mode) {
    const uid_t user = ::geteuid();
    const bool othersMayWrite = (mode & (S_IWGRP | S_IWOTH)) != 0;
    if (owner == user && !othersMayWrite)
        return FolderGuard::Private;
    if (owner != user && owner != 0)
        return FolderGuard::OwnedByAnother;
    if (othersMayWrite && (mode & S_ISVTX) == 0)
        return FolderGuard::OpenToOthers;
    return FolderGuard::Guarded;
}
#endif

} // namespace platform
