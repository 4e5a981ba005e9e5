#include "FileSystem.h"

#include "NativeNames.h"
#include "RuntimeError.h"
#include "Separator.h"
#include "SystemErrors.h"

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <utility>

#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>
#include <windows.h>
#else
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// "*" or "*.*": every name matches, no per-name work.
bool matchesEverything(const QString& pattern) {
    return pattern == QLatin1String("*") || pattern == QLatin1String("*.*");
}

// Glob match on case-folded code points: "*" any run, "?" exactly one character.
bool globMatch(const QList<uint>& name, const QList<uint>& pattern) {
    qsizetype n = 0, p = 0;
    qsizetype starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// A prepared pattern for matching many names against it.
class WildcardMatcher {
public:
    explicit WildcardMatcher(const QString& pattern)
        : all_(matchesEverything(pattern)), folded_(pattern.toCaseFolded().toUcs4()) {}
    bool matches(const QString& name) const {
        return all_ || globMatch(name.toCaseFolded().toUcs4(), folded_);
    }

private:
    bool all_;
    QList<uint> folded_;
};

// Case-insensitive order, ties broken by the exact name so the order is total.
void sortNames(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = QString::compare(a, b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

RuntimeError errorFor(int number, const QString& path) {
    return RuntimeError(number, RuntimeError::standardDescription(number), path);
}

} // namespace

bool matchesWildcard(const QString& name, const QString& pattern) {
    return WildcardMatcher(pattern).matches(name);
}

QString undecodableNameReason(const QString& path) {
    if (!path.contains(QChar::ReplacementCharacter))
        return QString();
    return QStringLiteral("the file name is not valid UTF-8, so it cannot be opened by that "
                          "name; rename it (for example with convmv -f latin1 -t utf-8 "
                          "--notest)");
}

QString fileNotFoundText(const QString& path) {
    QString text = RuntimeError::standardDescription(ErrFileNotFound) + QStringLiteral(": ") + path;
    const QString reason = undecodableNameReason(path);
    if (!reason.isEmpty())
        text += QStringLiteral(" (") + reason + QLatin1Char(')');
    return text;
}

#ifndef Q_OS_WIN

namespace {

// The last component of a path, for the "hidden" rule.
bool hasHiddenName(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(separatorChar()) + 1);
    return name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

int attributesOfMode(mode_t mode) {
    int value = 0;
    if (S_ISDIR(mode))
        value |= AttrDirectory;
    else if (S_ISREG(mode))
        value |= AttrArchive;
    if ((mode & S_IWUSR) == 0)
        value |= AttrReadOnly;
    return value;
}

// Error number for a failed lstat/stat of a path: a missing last component is a missing
// file, a missing folder on the way a missing path.
int statErrorNumber(int error, const QByteArray& path) {
    if (error != ENOENT)
        return errorNumberForErrno(error);
    const int cut = path.lastIndexOf(char(separatorChar().unicode()));
    if (cut <= 0)
        return ErrFileNotFound;
    struct stat parent {};
    return ::stat(path.left(cut).constData(), &parent) == 0 && S_ISDIR(parent.st_mode)
               ? ErrFileNotFound
               : ErrPathNotFound;
}

// What a directory entry is, following a symbolic link to its target.
enum class EntryKind { File, Folder, Other };

EntryKind kindOfMode(mode_t mode) {
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    return EntryKind::Other;
}

EntryKind entryKind(int dirFd, const char* name, unsigned char type) {
    switch (type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat info {};
        if (::fstatat(dirFd, name, &info, 0) != 0)
            return EntryKind::Other; // dangling link or vanished entry
        return kindOfMode(info.st_mode);
    }
    default:
        return EntryKind::Other;
    }
}

// The entries of one folder, "." and ".." included.
class DirectoryReader {
public:
    explicit DirectoryReader(const QString& folder) : folder_(folder) {
        const QByteArray encoded = encodeFileName(folder);
        if (encoded.isEmpty() || encoded.contains('\0'))
            throw errorFor(ErrPathNotFound, folder);
        dir_ = ::opendir(encoded.constData());
        if (!dir_)
            throw errorFor(errorNumberForErrno(errno), folder);
    }
    ~DirectoryReader() { ::closedir(dir_); }
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    int fd() const { return ::dirfd(dir_); }

    // The next entry, or nullptr at the end. Raises 75 when the folder cannot be read.
    const dirent* next() {
        errno = 0; // readdir() reports an error only through errno
        const dirent* entry = ::readdir(dir_);
        if (!entry && errno != 0)
            throw errorFor(ErrPathFileAccess, folder_);
        return entry;
    }

private:
    const QString& folder_;
    DIR* dir_ = nullptr;
};

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

int fileAttributes(const QString& path) {
    if (path.isEmpty())
        throw errorFor(ErrInvalidArgument, path);
    // "folder/" and "folder" name the same thing; the root keeps its separator.
    const QString plain = path.size() > 1 ? withoutTrailingSeparator(path) : path;
    const QByteArray encoded = encodeFileName(plain);
    if (encoded.contains('\0'))
        throw errorFor(ErrPathNotFound, path);

    struct stat info {};
    if (::lstat(encoded.constData(), &info) != 0)
        throw errorFor(statErrorNumber(errno, encoded), path);

    int value = 0;
    if (S_ISLNK(info.st_mode)) {
        // A link reports what it points at, plus the reparse-point bit; a dangling link
        // counts as a file.
        struct stat target {};
        value =
            AttrReparsePoint |
            (::stat(encoded.constData(), &target) == 0 && S_ISDIR(target.st_mode) ? AttrDirectory
                                                                                  : AttrArchive);
    } else {
        value = attributesOfMode(info.st_mode);
    }
    if (hasHiddenName(plain))
        value |= AttrHidden;
    return value;
}

QStringList listDirectory(const QString& folder, const QString& pattern, ListKind kind) {
    DirectoryReader reader(folder);
    const WildcardMatcher matcher(pattern);
    const EntryKind wanted = kind == ListKind::Files ? EntryKind::File : EntryKind::Folder;
    QStringList names;
    names.reserve(32); // most folders hold a few entries: one allocation, not five
    while (const dirent* entry = reader.next()) {
        if (isDotOrDotDot(entry->d_name) ||
            entryKind(reader.fd(), entry->d_name, entry->d_type) != wanted)
            continue;
        QString name = decodeFileName(entry->d_name);
        if (matcher.matches(name))
            names.append(std::move(name));
    }
    sortNames(names);
    return names;
}

#else // Q_OS_WIN

int fileAttributes(const QString& path) {
    if (path.isEmpty())
        throw errorFor(ErrInvalidArgument, path);
    const QString native = QDir::toNativeSeparators(path);
    const DWORD value = ::GetFileAttributesW(reinterpret_cast<const wchar_t*>(native.utf16()));
    if (value == INVALID_FILE_ATTRIBUTES) {
        switch (::GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
            throw errorFor(ErrFileNotFound, path);
        case ERROR_ACCESS_DENIED:
            throw errorFor(ErrPermissionDenied, path);
        default:
            throw errorFor(ErrPathNotFound, path);
        }
    }
    // Only the bits the program knows; "normal" (128) and the rest read as nothing.
    return static_cast<int>(value) & (AttrReadOnly | AttrHidden | AttrSystem | AttrDirectory |
                                      AttrArchive | AttrReparsePoint);
}

QStringList listDirectory(const QString& folder, const QString& pattern, ListKind kind) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        throw errorFor(ErrPathNotFound, folder);
    if (!info.isReadable())
        throw errorFor(ErrPermissionDenied, folder);
    QDir dir(folder);
    const QDir::Filters filters = (kind == ListKind::Files ? QDir::Files : QDir::Dirs) |
                                  QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const WildcardMatcher matcher(pattern);
    QStringList names;
    for (const QString& name : dir.entryList(filters, QDir::Unsorted)) {
        if (matcher.matches(name))
            names.append(name);
    }
    sortNames(names);
    return names;
}

#endif

} // namespace platform

namespace platform {

int longestFileName(const QString& folder) {
    constexpr int kUsualLimit = 255;
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return kUsualLimit;
#else
    const long limit = ::pathconf(encodeFileName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? int(std::min<long>(limit, 4096)) : kUsualLimit;
#endif
}

} // namespace platform
