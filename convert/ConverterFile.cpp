/*
 * Unpacks the PCX converter built into the program as a resource, places it as a file in the
 * user's work folder, and vets that file before it is started. LoadConverterResource yields the
 * bytes. EnsureConverterFile compares them with what lies at ConverterPath() and rewrites the file
 * only when it differs or is not owner-only. CheckConverterIsSafeToRun is the last step before
 * launch. Anything of another user's, or a folder, is refused rather than touched, and every
 * refusal is raised as a platform::RuntimeError.
 */
#include "ConverterFile.h"

#include "AtomicWrite.h"
#include "NativeNames.h"
#include "Privacy.h"
#include "RuntimeError.h"
#include "WorkArea.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>

#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kConverterResource = QStringLiteral(":/CUSTOM/101");
const QString kConverterName = QStringLiteral("nconvert.exe");
constexpr int kConverterMode = 0700;

// Raises ErrPermissionDenied with the problem in its message and never returns, so callers need no
// code after it.
[[noreturn]] void leftAlone(const QString& path, const QString& problem) {
    throw platform::RuntimeError(platform::ErrPermissionDenied,
                                 QStringLiteral("The converter ") + path + QLatin1Char(' ') +
                                     problem + QStringLiteral("; it was left as it is."));
}

#ifdef Q_OS_UNIX
// True when the regular file at the path (never a link followed) holds exactly `bytes`.
bool holds(const QByteArray& path, const QByteArray& bytes) {
    // With O_NOFOLLOW the open fails on a symbolic link, so a link never counts as holding the
    // bytes and gets replaced; fstat then reads the opened file, not the path again.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    QFile file;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == bytes.size() &&
                file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    // The && chain stops before file.open when fstat fails or the type or size differ, so the
    // descriptor has no owner yet and is closed here; once QFile holds it, AutoCloseHandle closes
    // it.
    if (!file.isOpen()) {
        ::close(fd);
        return false;
    }
    // Compared where the file lies (checked at every run): no copy of a megabyte or two.
    if (same && !bytes.isEmpty()) {
        // If mapping fails the whole file is read and compared instead; with empty bytes the size
        // check alone decides.
        const uchar* mapped = file.map(0, bytes.size());
        same = mapped ? std::memcmp(mapped, bytes.constData(), size_t(bytes.size())) == 0
                      : file.readAll() == bytes;
    }
    return same;
}
#endif

} // namespace

QByteArray LoadConverterResource() {
    const QResource resource(kConverterResource);
    QByteArray bytes;
    // Stored as it is, the resource is used where it lies in the program, for as long as
    // the program runs.
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                        qsizetype(resource.size()));
    else if (resource.isValid())
        bytes = resource.uncompressedData();
    // An invalid resource and one that unpacks to nothing both end here as ErrInvalidArgument.
    if (bytes.isEmpty())
        throw platform::RuntimeError(
            platform::ErrInvalidArgument,
            QStringLiteral("The PCX converter is missing from this program (resource ") +
                kConverterResource + QStringLiteral("). Please reinstall the program."));
    return bytes;
}

QString ConverterPath() {
    return platform::userWorkFolder() + kConverterName;
}

void EnsureConverterFile(const QByteArray& bytes) {
    // An empty file would be kept and "used unchanged" by every later run.
    if (bytes.isEmpty())
        throw platform::RuntimeError(platform::ErrInvalidArgument,
                                     QStringLiteral("There is no converter to write to ") +
                                         ConverterPath());
    const QString path = ConverterPath();
#ifdef Q_OS_UNIX
    const QByteArray name = platform::encodeFileName(path);
    struct stat info {};
    // lstat judges a link at the path as the link itself; when nothing is there yet, the file is
    // simply written.
    if (::lstat(name.constData(), &info) == 0) {
        // Someone else's file or link is not ours to replace or follow.
        if (info.st_uid != ::geteuid())
            leftAlone(path,
                      QStringLiteral("belongs to another user (user id %1)%2")
                          .arg(info.st_uid)
                          .arg(S_ISLNK(info.st_mode) ? QStringLiteral(" and is a symbolic link")
                                                     : QString()));
        if (S_ISDIR(info.st_mode))
            leftAlone(path, QStringLiteral("is a folder"));
        // Kept only as a regular file whose permission bits are exactly 0700 and whose contents
        // match; a 0755 file with the right bytes is still rewritten.
        const bool safe = S_ISREG(info.st_mode) && (info.st_mode & 07777) == kConverterMode;
        if (safe && holds(name, bytes))
            return;
    }
#else
    if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
            return;
    }
#endif
    // Reached for a missing, different, wrongly moded or linked file of this user's.
    platform::writeFileAtomically(path, bytes, kConverterMode);
}

void CheckConverterIsSafeToRun(const QString& path) {
    platform::checkPrivateToUser(path, platform::PrivacyKind::File,
                                 QStringLiteral("it was not started"));
#ifdef Q_OS_UNIX
    const QByteArray file = platform::encodeFileName(path);
    struct stat info {};
    // Only the owner's execute bit is added to the current mode; a file its owner may already run
    // is left alone, and a failed chmod stops the start.
    if (::lstat(file.constData(), &info) == 0 && (info.st_mode & S_IXUSR) == 0 &&
        ::chmod(file.constData(), info.st_mode | S_IXUSR) != 0)
        throw platform::RuntimeError(platform::ErrPermissionDenied,
                                     QStringLiteral("The converter ") + path +
                                         QStringLiteral(" cannot be made runnable; it was not "
                                                        "started."));
#endif
}
