/*
 * Answers questions about a path and opens it by the path's own bytes. On Windows each function
 * hands the path to QFileInfo or QFile unchanged. Elsewhere the path goes through encodeFileName
 * straight to stat, realpath, opendir and open, so a name holding undecoded bytes reaches the file
 * it came from. withOriginalBytes repairs a path that Qt already decoded lossily by matching each
 * damaged part against its folder's real entries.
 */
#include "FileByName.h"

#include "NativeNames.h"
#include "Separator.h"

#ifdef Q_OS_WIN
#include <QFileInfo>
#else
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef Q_OS_WIN

FileFacts fileFacts(const QString& path) {
    const QFileInfo info(path);
    FileFacts facts;
    facts.exists = info.exists();
    facts.isFile = info.isFile();
    facts.isFolder = info.isDir();
    facts.writable = info.isWritable();
    // A missing path reports size -1, as the POSIX branch does by returning the default facts.
    facts.size = facts.exists ? info.size() : -1;
    facts.modified = info.lastModified();
    facts.permissions = info.permissions();
    return facts;
}

QString canonicalPath(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

QString withOriginalBytes(const QString& path) {
    return path;
}

bool openForReading(QFile& file, const QString& path) {
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
}

#else

namespace {

// Maps the nine owner, group and other bits of a stat mode to Qt flags; set-id and sticky bits are
// dropped.
QFileDevice::Permissions permissionsOf(mode_t mode) {
    QFileDevice::Permissions permissions;
    const struct {
        mode_t bit;
        QFileDevice::Permission permission;
    } bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner},  {S_IWUSR, QFileDevice::WriteOwner},
        {S_IXUSR, QFileDevice::ExeOwner},   {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup}, {S_IXGRP, QFileDevice::ExeGroup},
        {S_IROTH, QFileDevice::ReadOther},  {S_IWOTH, QFileDevice::WriteOther},
        {S_IXOTH, QFileDevice::ExeOther},
    };
    for (const auto& b : bits)
        if (mode & b.bit)
            permissions |= b.permission;
    return permissions;
}

} // namespace

FileFacts fileFacts(const QString& path) {
    FileFacts facts;
    // An empty path yields the default facts (exists false, size -1) without asking the system.
    if (path.isEmpty())
        return facts;
    const QByteArray name = encodeFileName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return facts;
    facts.exists = true;
    facts.isFile = S_ISREG(info.st_mode);
    facts.isFolder = S_ISDIR(info.st_mode);
    // Writability is asked of the system with access(W_OK) rather than read from the mode bits, so
    // ownership and group membership count.
    facts.writable = ::access(name.constData(), W_OK) == 0;
    facts.size = qint64(info.st_size);
    // Seconds become milliseconds and nanoseconds are truncated to whole milliseconds: 5 s and
    // 1,999,999 ns give 5001 ms.
    facts.modified = QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 +
                                                    info.st_mtim.tv_nsec / 1000000);
    facts.permissions = permissionsOf(info.st_mode);
    return facts;
}

QString canonicalPath(const QString& path) {
    if (path.isEmpty())
        return QString();
    // realpath with a null buffer allocates its result, which is released with free once decoded.
    char* resolved = ::realpath(encodeFileName(path).constData(), nullptr);
    if (!resolved)
        return QString();
    const QString canonical = decodeFileName(QByteArray(resolved));
    std::free(resolved);
    return canonical;
}

namespace {

// The one entry of `folder` Qt names `qtName`, by its own bytes; empty for none or several.
QString entryNamed(const QString& folder, const QString& qtName) {
    // Each entry is decoded the lossy way Qt decodes it and compared with the lossy name; the
    // match is returned through decodeFileName so its bytes are kept. Two entries that differ only
    // in undecodable bytes look alike, hence the single-match rule.
    DIR* listing = ::opendir(encodeFileName(folder).constData());
    if (!listing)
        return QString();
    QString found;
    int matches = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (QFile::decodeName(entry->d_name) == qtName) {
            found = decodeFileName(QByteArray(entry->d_name));
            ++matches;
        }
    }
    ::closedir(listing);
    return matches == 1 ? found : QString();
}

} // namespace

QString withOriginalBytes(const QString& path) {
    const QChar separator = separatorChar();
    // Only absolute paths holding U+FFFD are rebuilt; any other path comes back as given.
    if (!path.contains(QChar::ReplacementCharacter) || !path.startsWith(separator))
        return path;
    // An absolute path splits with an empty first part, skipped by starting at 1: "/a/b" gives "",
    // "a", "b" and is rebuilt as "/a/b".
    const QStringList parts = path.split(separator);
    QString restored;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QString part = parts[i];
        if (part.contains(QChar::ReplacementCharacter)) {
            // A damaged part is looked up in the folder rebuilt so far, or in the root when
            // nothing is rebuilt yet; a failed lookup returns the original path.
            part = entryNamed(restored.isEmpty() ? QString(separator) : restored, part);
            if (part.isEmpty())
                return path;
        }
        restored += separator + part;
    }
    return restored;
}

bool openForReading(QFile& file, const QString& path) {
    // Paths without escape units open through QFile by name; others are opened by the system on
    // the encoded bytes, and the descriptor is handed to QFile, which closes it with the file.
    if (!holdsUndecodedBytes(path)) {
        file.setFileName(path);
        return file.open(QIODevice::ReadOnly);
    }
    int fd = -1;
    // The open is retried while a signal interrupts it (EINTR); O_CLOEXEC keeps the descriptor out
    // of child processes.
    do
        fd = ::open(encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

#endif

} // namespace platform
