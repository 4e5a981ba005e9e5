#include "Environment.h"

#include "RuntimeError.h"
#include "Separator.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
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
    if (!base.isEmpty() && QDir(base).exists()) {
        folder = joinPath(base, QStringLiteral("rastrelle"));
    } else {
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (base.isEmpty())
            base = joinPath(QDir::homePath(), QStringLiteral(".cache"));
        folder = joinPath(base, QStringLiteral("rastrelle-temp"));
    }
    folder = QDir::toNativeSeparators(folder);
    QDir().mkpath(QFileInfo(folder).absolutePath());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid())
        throw RuntimeError(ErrPathFileAccess,
                           QStringLiteral("No private temporary folder could be had: ") + folder);
    if ((info.st_mode & 077) != 0)
        ::chmod(QFile::encodeName(folder).constData(), 0700);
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
