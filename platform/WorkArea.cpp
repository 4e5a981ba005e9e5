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

    // This user's alone: used as it is. Shared: a private folder in it is safe only if no
    // one else may rename it away and put another in its place.
    switch (folderGuardOf(info.st_uid, info.st_mode)) {
    case FolderGuard::Private:
        return temp + separator();
    case FolderGuard::OwnedByAnother:
        refuseTemp(ErrPermissionDenied, temp,
                   QStringLiteral("belongs to another user (user id %1), who could replace "
                                  "anything in it; set TEMP to a folder of your own")
                       .arg(info.st_uid));
    case FolderGuard::OpenToOthers:
        refuseTemp(ErrPermissionDenied, temp,
                   QStringLiteral("can be changed by other users and is not sticky, so they could "
                                  "replace anything in it; set TEMP to a folder of your own"));
    case FolderGuard::Guarded:
        break;
    }
    const uid_t user = ::geteuid();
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
