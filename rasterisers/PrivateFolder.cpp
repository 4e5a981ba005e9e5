#include "PrivateFolder.h"

#include "RuntimeError.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

[[noreturn]] void refuse(const QString& what, const QString& path) {
    throw platform::RuntimeError(platform::ErrPermissionDenied,
                                 what + QStringLiteral(" ") + path +
                                     QStringLiteral(" is not yours alone (other users could "
                                                    "change it); nothing in it was run."));
}

} // namespace

void EnsurePrivateFolder(const QString& folder) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(folder);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (::mkdir(name.constData(), 0700) != 0 || ::lstat(name.constData(), &info) != 0)
            throw platform::RuntimeError::standard(platform::ErrPathNotFound);
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 022) != 0)
        refuse(QStringLiteral("The working folder"), folder);
#else
    Q_UNUSED(folder);
#endif
}
