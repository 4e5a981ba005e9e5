#include "WorkArea.h"

#include "Environment.h"
#include "NativeNames.h"
#include "Privacy.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

#ifdef Q_OS_UNIX
[[noreturn]] void refuseTemp(int number, const QString& temp, const QString& namedBy,
                             const QString& problem) {
    throw RuntimeError(number, QStringLiteral("The temporary folder ") + temp +
                                   QStringLiteral(" (") + namedBy + QStringLiteral(") ") + problem +
                                   QLatin1Char('.'));
}

// The working files' folder in `temp`, which `namedBy` names ("named by TEMP").
QString workFolderIn(const QString& temp, const QString& namedBy) {
    const QByteArray name = encodeFileName(temp);
    struct stat info {};
    // TEMP itself is the user's own choice: a symbolic link there is followed.
    if (::stat(name.constData(), &info) != 0)
        refuseTemp(ErrPathNotFound, temp, namedBy, QStringLiteral("does not exist"));
    if (!S_ISDIR(info.st_mode))
        refuseTemp(ErrPathNotFound, temp, namedBy, QStringLiteral("is not a folder"));
    if (::access(name.constData(), W_OK | X_OK) != 0)
        refuseTemp(ErrPermissionDenied, temp, namedBy, QStringLiteral("cannot be written to"));

    // This user's alone: used as it is. Shared: a private folder in it is safe only if no
    // one else may rename it away and put another in its place.
    switch (folderGuardOf(info.st_uid, info.st_mode)) {
    case FolderGuard::Private:
        return temp + separator();
    case FolderGuard::OwnedByAnother:
        refuseTemp(ErrPermissionDenied, temp, namedBy,
                   QStringLiteral("belongs to another user (user id %1), who could replace "
                                  "anything in it; set TEMP to a folder of your own")
                       .arg(info.st_uid));
    case FolderGuard::OpenToOthers:
        refuseTemp(ErrPermissionDenied, temp, namedBy,
                   QStringLiteral("can be changed by other users and is not sticky, so they could "
                                  "replace anything in it; set TEMP to a folder of your own"));
    case FolderGuard::Guarded:
        break;
    }
    const uid_t user = ::geteuid();
    const QString folder = withTrailingSeparator(temp) + QStringLiteral("rastrelle-%1").arg(user);
    // Made only this user's from the start; an existing entry of that name is checked,
    // never followed or changed.
    if (::mkdir(encodeFileName(folder).constData(), 0700) != 0 && errno != EEXIST)
        refuseTemp(ErrPermissionDenied, temp, namedBy,
                   QStringLiteral("does not let you create %1").arg(folder));
    checkPrivateToUser(folder, PrivacyKind::Folder,
                       QStringLiteral("nothing of this program's is kept there"));
    return folder + separator();
}
#endif

} // namespace

QString userWorkFolder() {
    const QString temp = qEnvironmentVariable("TEMP");
#ifdef Q_OS_UNIX
    // TEMP is this program's own setting: what it names is used, or refused with the reason.
    if (!temp.isEmpty())
        return workFolderIn(temp, QStringLiteral("named by TEMP"));
    // Otherwise the first of these that can be used; when none can, one error says why
    // not for each.
    QStringList problems;
    const QString tmpdir = qEnvironmentVariable("TMPDIR");
    if (!tmpdir.isEmpty()) {
        try {
            return workFolderIn(tmpdir, QStringLiteral("named by TMPDIR"));
        } catch (const RuntimeError& error) {
            problems << error.description();
        }
    }
    try {
        return withTrailingSeparator(tempFolder()); // this user's runtime or cache folder
    } catch (const RuntimeError& error) {
        problems << error.description();
    }
    const QString system = QString::fromLocal8Bit(P_tmpdir);
    try {
        return workFolderIn(system, QStringLiteral("the system's"));
    } catch (const RuntimeError& error) {
        problems << error.description();
    }
    for (QString& problem : problems)
        if (problem.endsWith(QLatin1Char('.')))
            problem.chop(1);
    throw RuntimeError(ErrPathNotFound,
                       QStringLiteral("No folder for working files can be used: ") +
                           problems.join(QStringLiteral("; ")) +
                           QStringLiteral(". Set TEMP to a folder of your own."));
#else
    return (temp.isEmpty() ? tempFolder() : temp) + separator();
#endif
}

} // namespace platform
