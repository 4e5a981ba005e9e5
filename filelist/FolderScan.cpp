#include "FolderScan.h"

#include "ErrorTrap.h"
#include "EventPump.h"
#include "FileSystem.h"
#include "PathUtils.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <QHash>
#include <QtGlobal>

#include <exception>

namespace {

const QString& scanTag() {
    static const QString tag =
        QStringLiteral("in TolvarTitle2021/08/31.AddFolder.GetSubDirectories2016 ");
    return tag;
}

// Paths of this length or longer are not descended into.
constexpr qsizetype kMaxPath = 260;

// Folders with these attribute values (hidden system folders and junctions) are skipped.
constexpr int kHiddenSystemFolder = 22;
constexpr int kHiddenSystemJunction = 1046;

// Hidden plain files ("archive + hidden") are not collected.
constexpr int kHiddenFile = 34;

bool scanAllowed(int attributes) {
    return attributes != kHiddenSystemFolder && attributes != kHiddenSystemJunction;
}

// A root folder has no name of its own, so its attributes are never asked for.
bool isRootFolder(const QString& entry) {
#ifdef Q_OS_WIN
    return entry.size() == 3 && entry[0].isLetter() && entry[1] == QLatin1Char(':') &&
           entry[2] == platform::separatorChar();
#else
    return entry == platform::separator();
#endif
}

bool isCollectableName(const QString& name) {
    return name.size() < kMaxPath && !HasUnsupportedCharacters(name) &&
           !name.contains(QLatin1Char('?')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// The breadth-first folder collection of one GetSubDirectories2016 call.
//
// Every subfolder is looked at once, when its parent is listed (its attribute value tells
// links apart); the later existence and attribute checks of the same entry use that look
// instead of asking the file system again. The tree may change during a scan either way;
// a folder gone by the time it is listed is dropped as a listing failure.
class SubfolderScan {
public:
    explicit SubfolderScan(platform::ErrorBoxSink& errors) : errors_(errors) {}

    void scan(QStringList& collection, bool recurse);

private:
    bool exists(const QString& entry) const;
    int attributes(platform::ErrorTrap& trap, int number, const QString& entry) const;
    void appendSubfolders(const QString& entry, QStringList& level, QStringList& collection);

    platform::ErrorBoxSink& errors_;
    QHash<QString, int> looked_; // entry -> attribute value seen when its parent was listed
};

bool SubfolderScan::exists(const QString& entry) const {
    const auto look = looked_.constFind(entry);
    return look != looked_.cend() ? (*look & platform::AttrDirectory) != 0 : FolderExists(entry);
}

// The entry's attribute value for the scan check; a root has no name to ask about and
// always passes.
int SubfolderScan::attributes(platform::ErrorTrap& trap, int number, const QString& entry) const {
    if (isRootFolder(entry))
        return 0;
    const auto look = looked_.constFind(entry);
    if (look != looked_.cend())
        return *look;
    int value = 0;
    trap.step(number,
              [&] { value = platform::fileAttributes(platform::withoutTrailingSeparator(entry)); });
    return value;
}

// Appends the collectable subfolders of one folder to the level. When the listing fails,
// the rest of this folder's subfolders are skipped, and a folder that is gone or cannot be
// read is removed from the collection.
void SubfolderScan::appendSubfolders(const QString& entry, QStringList& level,
                                     QStringList& collection) {
    const QChar sep = platform::separatorChar();
    int errorNumber = 0;
    try {
        const QStringList names =
            platform::listDirectory(entry, QStringLiteral("*"), platform::ListKind::Folders);
        for (const QString& name : names) {
            platform::processPendingEvents();
            if (!isCollectableName(name))
                continue;
            const QString path = entry + name;
            const int value = platform::fileAttributes(path);
            // Links are never followed: a link cycle could otherwise not end.
            if (value & platform::AttrReparsePoint)
                continue;
            level.append(path + sep);
            looked_.insert(level.last(), value);
        }
        return;
    } catch (const platform::RuntimeError& error) {
        errorNumber = error.number();
    } catch (const std::exception&) {
        errorNumber = -1;
    }
    if (errorNumber == platform::ErrPermissionDenied || errorNumber == platform::ErrPathNotFound)
        collection.removeOne(entry);
}

void SubfolderScan::scan(QStringList& collection, bool recurse) {
    platform::ErrorTrap trap(scanTag(), errors_);

    QStringList level;
    const QStringList given = collection; // removals below must not disturb the walk
    for (const QString& entry : given) {
        if (!trap.test(100, [&] { return exists(entry) && entry.size() < kMaxPath; }))
            continue;
        const int value = attributes(trap, 102, entry);
        trap.step(104, [] { platform::processPendingEvents(); });
        if (!trap.test(106, [&] { return isRootFolder(entry) || scanAllowed(value); }))
            continue;
        appendSubfolders(entry, level, collection);
    }

    // One call per tree level, so the depth is bounded by the path length limit.
    const qsizetype ownEntries = level.size();
    if (recurse && !level.isEmpty())
        scan(level, true);

    for (qsizetype i = 0; i < level.size(); ++i) {
        const QString& entry = level[i];
        // Entries past this level's own were appended by the deeper call, which checked
        // them exactly as below.
        if (i >= ownEntries) {
            collection.append(entry);
            continue;
        }
        if (!trap.test(120, [&] { return exists(entry); }))
            continue;
        if (!looked_.contains(entry)) // a look at the file system lets events run
            trap.step(122, [] { platform::processPendingEvents(); });
        const int value = attributes(trap, 124, entry);
        if (trap.test(126, [&] { return isRootFolder(entry) || scanAllowed(value); }))
            trap.step(128, [&] { collection.append(entry); });
    }
}

// Only a name beginning with "." carries the hidden attribute on POSIX, so the others need
// no look at their attributes; on Windows any file may be hidden.
bool mayBeHiddenFile(const QString& name) {
#ifdef Q_OS_WIN
    Q_UNUSED(name);
    return true;
#else
    return name.startsWith(QLatin1Char('.'));
#endif
}

// A file gone since it was listed counts as hidden: it is not collected either.
bool isHiddenFile(const QString& path) {
    try {
        return platform::fileAttributes(path) == kHiddenFile;
    } catch (const std::exception&) {
        return true;
    }
}

} // namespace

bool HasUnsupportedCharacters(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i; // a character beyond the basic plane: supported
            continue;
        }
        const char16_t code =
            c.isSurrogate() || c == QChar::ReplacementCharacter ? u'?' : c.unicode();
        if (code < 32 || (code >= 127 && code <= 159) || code == u'?')
            return true;
    }
    return false;
}

void GetSubDirectories2016(QStringList& collection, bool recurse, platform::ErrorBoxSink& errors) {
    SubfolderScan(errors).scan(collection, recurse);
}

QStringList CollectFilesOfFolders(const QStringList& folders, const QString& pattern) {
    const QChar sep = platform::separatorChar();
    QStringList paths;
    for (const QString& entry : folders) {
        const QString folder = platform::withoutTrailingSeparator(entry);
        // ListFiles gives only names IsExistingFile has just confirmed for this very path
        // (folder + separator + name), so they are not asked again.
        const FileNameArray names = ListFiles(folder, pattern);
        for (const QString& name : names) {
            if (name.startsWith(QLatin1Char('~')))
                continue;
            const QString path = folder + sep + name;
            if (mayBeHiddenFile(name) && isHiddenFile(path))
                continue;
            paths.append(CollapseBackslashes(path));
        }
        platform::processPendingEvents();
    }
    return paths;
}
