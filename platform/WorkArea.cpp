#include "WorkArea.h"

#include "Environment.h"
#include "Privacy.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

[[noreturn]] void refuseTemp(int number, const QString& temp, const QString& problem) {
    throw RuntimeError(number, QStringLiteral("The temporary folder ") + temp +
                                   QStringLiteral(" (named by TEMP) ") + problem +
                                   QLatin1Char('.'));
}

} // namespace

QString userWorkFolder() {
    const QString temp = tempFolder();
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(temp);
    struct stat info {};
    // TEMP itself is the user's own choice: a symbolic link there is followed.
    if (::stat(name.constData(), &info) != 0)
        refuseTemp(ErrPathNotFound, temp, QStringLiteral("does not exist"));
    if (!S_ISDIR(info.st_mode))
        refuseTemp(ErrPathNotFound, temp, QStringLiteral("is not a folder"));
    if (::access(name.constData(), W_OK | X_OK) != 0)
        refuseTemp(ErrPermissionDenied, temp, QStringLiteral("cannot be written to"));

    const uid_t user = ::geteuid();
    const bool othersMayWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (info.st_uid == user && !othersMayWrite)
        return temp + separator();

    // Shared. A private folder in it is safe only if no one else may rename it away and
    // put another in its place: the owner of the temporary folder always could, anyone
    // who may write to it could unless it is sticky.
    if (info.st_uid != user && info.st_uid != 0)
        refuseTemp(ErrPermissionDenied, temp,
                   QStringLiteral("belongs to another user (user id %1), who could replace "
                                  "anything in it; set TEMP to a folder of your own")
                       .arg(info.st_uid));
    if (othersMayWrite && (info.st_mode & S_ISVTX) == 0)
        refuseTemp(ErrPermissionDenied, temp,
                   QStringLiteral("can be changed by other users and is not sticky, so they could "
                                  "replace anything in it; set TEMP to a folder of your own"));
    const QString folder = withTrailingSeparator(temp) + QStringLiteral("rastrelle-%1").arg(user);
    // Made only this user's from the start; an existing entry of that name is checked,
    // never followed or changed.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        refuseTemp(ErrPermissionDenied, temp,
                   QStringLiteral("does not let you create %1").arg(folder));
    checkPrivateToUser(folder, PrivacyKind::Folder,
                       QStringLiteral("nothing of this program's is kept there"));
    return folder + separator();
#else
    return temp + separator();
#endif
}

} // namespace platform
