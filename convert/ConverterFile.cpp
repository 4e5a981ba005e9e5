#include "ConverterFile.h"

#include "Environment.h"
#include "PathUtils.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kConverterResource = QStringLiteral(":/CUSTOM/101");
const QString kConverterName = QStringLiteral("nconvert.exe");

[[noreturn]] void refuse(const QString& path) {
    throw platform::RuntimeError(
        platform::ErrPermissionDenied,
        QStringLiteral("The converter ") + path +
            QStringLiteral(" is not owned by you or can be changed by others; it was not "
                           "started."));
}

} // namespace

QByteArray LoadConverterResource() {
    QFile resource(kConverterResource);
    QByteArray bytes;
    if (resource.open(QIODevice::ReadOnly))
        bytes = resource.readAll();
    if (bytes.isEmpty())
        throw platform::RuntimeError(
            platform::ErrInvalidArgument,
            QStringLiteral("The PCX converter is missing from this program (resource ") +
                kConverterResource + QStringLiteral("). Please reinstall the program."));
    return bytes;
}

QString ConverterPath() {
    return platform::tempFolder() + platform::separator() + kConverterName;
}

void EnsureConverterFile(const QByteArray& bytes) {
    const QString path = ConverterPath();
    if (FileExists(path))
        return;
    // An empty file would be kept and "used unchanged" by every later run.
    if (bytes.isEmpty())
        throw platform::RuntimeError(platform::ErrInvalidArgument,
                                     QStringLiteral("There is no converter to write to ") + path);
    // TEMP may name a folder that does not exist yet.
    QDir().mkpath(platform::tempFolder());
    // Written under a temporary name and renamed into place, so that another copy of the
    // program never starts a half-written converter.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::RuntimeError(platform::ErrPathFileAccess,
                                     QStringLiteral("Cannot write the converter to ") + path +
                                         QStringLiteral(": ") + file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw platform::RuntimeError(platform::ErrPathFileAccess,
                                     QStringLiteral("Cannot write the converter to ") + path +
                                         QStringLiteral(": ") + file.errorString());
}

void CheckConverterIsSafeToRun(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray file = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        refuse(path);
    // Whoever may change the folder may swap the file between this check and its start.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat folderInfo {};
    if (::stat(folder.constData(), &folderInfo) != 0)
        refuse(path);
    const bool othersMayChange =
        (folderInfo.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (folderInfo.st_mode & S_ISVTX) == 0;
    if ((folderInfo.st_uid != ::getuid() && folderInfo.st_uid != 0) || othersMayChange)
        refuse(path);
    if ((info.st_mode & S_IXUSR) == 0 && ::chmod(file.constData(), info.st_mode | S_IXUSR) != 0)
        refuse(path);
#else
    if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
        refuse(path);
#endif
}
