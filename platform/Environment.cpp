/*
 * Says where temporary files and the program's own files live. tempFolder prefers the TEMP
 * variable; on Unix without it, privateTempFolder builds a per-user folder and checks it with
 * checkPrivateToUser. applicationFolder returns a folder set through setApplicationFolder, kept in
 * a function-local static, or else the executable's folder.
 */
#include "Environment.h"

#include "NativeNames.h"
#include "Privacy.h"
#include "Separator.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace platform {

namespace {

QString& applicationFolderOverride() {
    static QString folder;
    return folder;
}

#ifdef Q_OS_UNIX
// A folder only this user can enter, created on first use.
QString privateTempFolder() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder;
    // A runtime folder that is named but missing falls back to the cache location, as an unset one
    // does.
    if (!base.isEmpty() && QDir(base).exists()) {
        folder = joinPath(base, QStringLiteral("rastrelle"));
    } else {
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (base.isEmpty())
            base = joinPath(QDir::homePath(), QStringLiteral(".cache"));
        folder = joinPath(base, QStringLiteral("rastrelle-temp"));
    }
    folder = QDir::toNativeSeparators(folder);
    // mkdir makes only the last level, so the parents come first; an existing folder goes on to
    // the privacy check.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QByteArray name = encodeFileName(folder);
    ::mkdir(name.constData(), 0700);
    checkPrivateToUser(folder, PrivacyKind::Folder,
                       QStringLiteral("it cannot serve as your temporary folder"));
    // No one else may change it; no one else need read it either.
    struct stat info {};
    // Clears any group or other bits on a folder that passed the check: 0750 becomes 0700.
    if (::stat(name.constData(), &info) == 0 && (info.st_mode & 077) != 0)
        ::chmod(name.constData(), 0700);
    return folder;
}
#endif

} // namespace

QString tempFolder() {
    const QString temp = qEnvironmentVariable("TEMP");
    if (!temp.isEmpty())
        return temp;
#ifdef Q_OS_UNIX
    return privateTempFolder();
#else
    return QDir::toNativeSeparators(QDir::tempPath());
#endif
}

QString applicationFolder() {
    if (!applicationFolderOverride().isEmpty())
        return applicationFolderOverride();
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

void setApplicationFolder(const QString& folder) {
    applicationFolderOverride() = folder;
}

} // namespace platform
