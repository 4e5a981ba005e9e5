#include "FolderScan.h"

#include "ErrorTrap.h"
#include "EventPump.h"
#include "FileSystem.h"
#include "PathUtils.h"
#include "RuntimeError.h"
#include "Separator.h"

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
// links apart and is kept beside the entry); the later existence and attribute checks of
// that entry use this look instead of asking the file system again. The tree may change
// during a scan either way; a folder gone by the time it is listed is dropped as a listing
// failure.
class SubfolderScan {
public:
    explicit SubfolderScan(platform::ErrorBoxSink& errors) : errors_(errors) {}

    // Scans the collection's folders and, when recurse, the levels beneath, appending what
    // it finds. `looks` holds each entry's attribute value as its parent's listing saw it
    // (side by side with the collection), or is null when nobody has looked yet. Returns
    // how many of the given entries remain: they come first, the appended ones after.
    qsizetype scan(QStringList& collection, QList<int>* looks, bool recurse);

private:
    int appendSubfolders(const QString& entry, QStringList& level, QList<int>& levelLooks);

    platform::ErrorBoxSink& errors_;
};

bool folderExists(const QString& entry, const int* look) {
    return look ? (*look & platform::AttrDirectory) != 0 : FolderExists(entry);
}

// The entry's attribute value for the scan check; a root has no name to ask about and
// always passes.
int folderAttributes(platform::ErrorTrap& trap, int number, const QString& entry, const int* look) {
    if (isRootFolder(entry))
        return 0;
    if (look)
        return *look;
    int value = 0;
    trap.step(number,
              [&] { value = platform::fileAttributes(platform::withoutTrailingSeparator(entry)); });
    return value;
}

// Appends the collectable subfolders of one folder to the level. Returns 0, or the error
// number of a failed listing (the rest of this folder's subfolders are then skipped).
int SubfolderScan::appendSubfolders(const QString& entry, QStringList& level,
                                    QList<int>& levelLooks) {
    const QChar sep = platform::separatorChar();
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
            levelLooks.append(value);
        }
        return 0;
    } catch (const platform::RuntimeError& error) {
        return error.number();
    } catch (const std::exception&) {
        return -1;
    }
}

qsizetype SubfolderScan::scan(QStringList& collection, QList<int>* looks, bool recurse) {
    platform::ErrorTrap trap(scanTag(), errors_);

    // Folders that are gone or cannot be read leave the collection (the first entry of the
    // same text, as removing by text would), once the level has been listed.
    QList<bool> removed;
    auto remove = [&](const QString& entry) {
        removed.resize(collection.size());
        for (qsizetype k = 0; k < collection.size(); ++k) {
            if (!removed[k] && collection[k] == entry) {
                removed[k] = true;
                return;
            }
        }
    };

    QStringList level;
    QList<int> levelLooks;
    for (qsizetype j = 0; j < collection.size(); ++j) {
        const QString& entry = collection.at(j);
        const int* look = looks ? &looks->at(j) : nullptr;
        if (!trap.test(100, [&] { return folderExists(entry, look) && entry.size() < kMaxPath; }))
            continue;
        const int value = folderAttributes(trap, 102, entry, look);
        trap.step(104, [] { platform::processPendingEvents(); });
        if (!trap.test(106, [&] { return isRootFolder(entry) || scanAllowed(value); }))
            continue;
        const int error = appendSubfolders(entry, level, levelLooks);
        if (error == platform::ErrPermissionDenied || error == platform::ErrPathNotFound)
            remove(entry);
    }
    if (removed.contains(true)) {
        QStringList kept;
        QList<int> keptLooks;
        for (qsizetype k = 0; k < collection.size(); ++k) {
            if (removed[k])
                continue;
            kept.append(collection[k]);
            if (looks)
                keptLooks.append(looks->at(k));
        }
        collection = kept;
        if (looks)
            *looks = keptLooks;
    }
    const qsizetype remaining = collection.size();

    // One call per tree level, so the depth is bounded by the path length limit.
    const qsizetype ownEntries =
        recurse && !level.isEmpty() ? scan(level, &levelLooks, true) : level.size();

    for (qsizetype i = 0; i < level.size(); ++i) {
        const QString& entry = level[i];
        // Entries past this level's own were appended by the deeper call, which checked
        // them exactly as below.
        if (i >= ownEntries) {
            collection.append(entry);
            continue;
        }
        const int* look = &levelLooks.at(i);
        if (!trap.test(120, [&] { return folderExists(entry, look); }))
            continue;
        const int value = folderAttributes(trap, 124, entry, look);
        if (trap.test(126, [&] { return isRootFolder(entry) || scanAllowed(value); }))
            trap.step(128, [&] { collection.append(entry); });
    }
    return remaining;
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
    SubfolderScan(errors).scan(collection, nullptr, recurse);
}

QStringList CollectFilesOfFolders(const QStringList& folders, const QString& pattern) {
    const QChar sep = platform::separatorChar();
    QStringList paths;
    for (const QString& entry : folders) {
        const QString folder = platform::withoutTrailingSeparator(entry);
        // ListFiles gives only names IsExistingFile has just confirmed in this folder, so
        // they are not asked again.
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
