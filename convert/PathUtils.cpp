#include "PathUtils.h"

#include "EventPump.h"
#include "FileSystem.h"
#include "NativeNames.h"
#include "RuntimeError.h"
#include "Separator.h"
#include "SystemErrors.h"

#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QDateTime>
#include <QFileInfo>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using platform::RuntimeError;

namespace {

RuntimeError errorFor(int number, const QString& path) {
    return RuntimeError(number, RuntimeError::standardDescription(number), path);
}

bool hasWildcards(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The files a delete pattern names: the matching files of its folder for a wildcard name,
// the one file for a plain path. Raises 53 when there is none, 76 for a missing folder.
QStringList filesMatching(const QString& pattern) {
    const QString name = GetFileName(pattern);
    if (!hasWildcards(name)) {
        if (!IsExistingFile(pattern))
            throw errorFor(platform::ErrFileNotFound, pattern);
        return {pattern};
    }
    const QString folder = GetFolderPath(pattern);
    const QString listed = folder.isEmpty() ? QStringLiteral(".") : folder;
    QStringList paths;
    for (const QString& match : platform::listDirectory(listed, name, platform::ListKind::Files))
        paths.append(folder + match);
    if (paths.isEmpty())
        throw errorFor(platform::ErrFileNotFound, pattern);
    return paths;
}

#ifndef Q_OS_WIN
QByteArray encoded(const QString& path) {
    return platform::encodeFileName(path);
}

// stat() of a path the way the helpers below need it; false for anything malformed.
bool statPath(const QString& path, struct stat& info) {
    const QByteArray bytes = encoded(path);
    return !bytes.isEmpty() && !bytes.contains('\0') && ::stat(bytes.constData(), &info) == 0;
}
#endif

// Removes one file; false when the file system refused.
bool removeFile(const QString& path) {
#ifdef Q_OS_WIN
    return QFile::remove(path);
#else
    return ::unlink(encoded(path).constData()) == 0;
#endif
}

void makeWritable(const QString& path) {
#ifdef Q_OS_WIN
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
#else
    // Only the file itself, never the target of a link.
    struct stat info {};
    const QByteArray bytes = encoded(path);
    if (::lstat(bytes.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & S_IWUSR) == 0)
        ::chmod(bytes.constData(), (info.st_mode & 07777) | S_IWUSR);
#endif
}

// The plain delete: refuses read-only files (75) and stops at the first failure, so that
// the forcing attempt deals with what is left. POSIX would unlink a read-only file in a
// writable folder directly; refusing it here keeps the two attempts alike on every system.
void plainDelete(const QString& pattern) {
    for (const QString& path : filesMatching(pattern)) {
        if (platform::fileAttributes(path) & platform::AttrReadOnly)
            throw errorFor(platform::ErrPathFileAccess, path);
        if (!removeFile(path))
            throw errorFor(platform::ErrPathFileAccess, path);
    }
}

// Creates the file and writes all bytes; raises on failure, removing a partial file.
void writeNewFile(const QByteArray& bytes, const QString& path) {
#ifdef Q_OS_WIN
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const bool folderMissing =
            !FolderExists(GetFolderPath(path)) && !GetFolderPath(path).isEmpty();
        throw errorFor(folderMissing ? platform::ErrPathNotFound : platform::ErrPermissionDenied,
                       path);
    }
    if (file.write(bytes) != bytes.size()) {
        file.close();
        file.remove();
        throw errorFor(platform::ErrPathFileAccess, path);
    }
#else
    const QByteArray name = encoded(path);
    if (name.isEmpty() || name.contains('\0'))
        throw errorFor(platform::ErrPathFileAccess, path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw errorFor(platform::errorNumberForErrno(errno), path);
    qsizetype done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            ok = false;
            break;
        }
        done += written;
    }
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        ::unlink(name.constData());
        throw errorFor(platform::ErrPathFileAccess, path);
    }
#endif
}

} // namespace

bool FileExists(const QString& path) {
    if (path.isEmpty())
        return false;
#ifdef Q_OS_WIN
    return QFileInfo(path).lastModified().isValid();
#else
    struct stat info {};
    return statPath(path, info);
#endif
}

bool FolderExists(const QString& path) {
    if (path.isEmpty())
        return false;
    const QString plain = path.size() > 1 ? platform::withoutTrailingSeparator(path) : path;
#ifdef Q_OS_WIN
    return QFileInfo(plain).isDir();
#else
    struct stat info {};
    return statPath(plain, info) && S_ISDIR(info.st_mode);
#endif
}

void DeleteFiles(const QString& pattern) {
    platform::processPendingEvents();
    try {
        plainDelete(pattern);
        return;
    } catch (const std::exception&) {
    }
    try {
        ForceDeleteFiles(pattern);
    } catch (const std::exception&) {
    }
}

void ForceDeleteFiles(const QString& pattern) {
    QString failed;
    for (const QString& path : filesMatching(pattern)) {
        makeWritable(path);
        if (!removeFile(path) && failed.isEmpty())
            failed = path;
    }
    if (!failed.isEmpty())
        throw errorFor(platform::ErrPermissionDenied, failed);
}

void WriteFileIfMissing(const QByteArray& bytes, const QString& path) {
    platform::processPendingEvents();
    if (FileExists(path))
        return;
    writeNewFile(bytes, path);
}

QString GetFileName(const QString& path) {
    return path.mid(path.lastIndexOf(platform::separatorChar()) + 1);
}

QString GetFolderPath(const QString& path) {
    return path.left(path.lastIndexOf(platform::separatorChar()) + 1);
}

namespace {

// One left-to-right pass: each doubled separator becomes one; the output is not rescanned.
QString collapseDoubled(QStringView text) {
    const QChar sep = platform::separatorChar();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text[i]);
        if (text[i] == sep && i + 1 < text.size() && text[i + 1] == sep)
            ++i;
    }
    return result;
}

} // namespace

QString CollapseBackslashes(const QString& path) {
    const QChar sep = platform::separatorChar();
    // The common case, nothing to collapse: the same text, shared rather than rebuilt.
    const QChar doubled[2] = {sep, sep};
#ifdef Q_OS_WIN
    const bool unchanged = !path.startsWith(sep); // a leading one becomes two
#else
    const bool unchanged = true;
#endif
    if (unchanged && !path.contains(QStringView(doubled, 2)))
        return path;
    if (!path.startsWith(sep))
        return collapseDoubled(path);
    qsizetype rest = 1;
    while (rest < path.size() && path[rest] == sep)
        ++rest;
#ifdef Q_OS_WIN
    const QString lead = QString(2, sep); // network paths keep their two separators
#else
    const QString lead = QString(sep);
#endif
    return lead + collapseDoubled(QStringView(path).mid(rest));
}

FileNameArray ListFiles(const QString& folder, const QString& pattern) {
    const QString base = platform::withTrailingSeparator(folder);
    QStringList names;
    try {
        names = platform::listDirectory(base, pattern, platform::ListKind::Files);
    } catch (const RuntimeError&) {
        return {};
    }
#ifdef Q_OS_WIN
    FileNameArray existing;
    existing.reserve(names.size());
    for (const QString& name : names) {
        if (IsExistingFile(base + name))
            existing.append(name);
    }
    return existing;
#else
    // The listing has just found each name to be a regular file, which is all that
    // IsExistingFile asks here; a second look would cost a path walk per file.
    return names;
#endif
}

// A regular file is "existing" when stat() finds it: a file this user may not read is
// still there (and is reported later, when it is opened), and nothing is opened here, so a
// fifo or a device is never touched.
bool IsExistingFile(const QString& path) {
    if (path.isEmpty())
        return false;
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    return info.exists() && info.isFile();
#else
    struct stat info {};
    return statPath(path, info) && S_ISREG(info.st_mode);
#endif
}

QString documentBaseName(const QString& source) {
    const QString name = GetFileName(source);
    const int dot = int(name.indexOf(QLatin1Char('.')));
    return dot < 0 ? name : name.left(dot);
}
