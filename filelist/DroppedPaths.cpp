/*
 * Expands dropped paths into file-list rows. Anything FolderExists rejects is kept as given, and
 * each folder is replaced by the files of its tree that match a pattern. The two public functions
 * differ only in that pattern.
 */
#include "DroppedPaths.h"

#include "FolderScan.h"
#include "PathUtils.h"
#include "Separator.h"

namespace {

QStringList expandPaths(const QStringList& paths, const QString& folderPattern,
                        platform::ErrorBoxSink& errors) {
    QStringList rows;
    for (const QString& path : paths) {
        // A path that does not exist is kept as given as well, since only folders are expanded.
        if (!FolderExists(path)) {
            rows << path;
            continue;
        }
        QStringList folders{path + platform::separator()};
        GetSubDirectories2016(folders, true, errors);
        rows << CollectFilesOfFolders(folders, folderPattern);
    }
    return rows;
}

} // namespace

QStringList ExpandDroppedPaths(const QStringList& paths, platform::ErrorBoxSink& errors) {
    return expandPaths(paths, QStringLiteral("*.*"), errors);
}

QStringList ExpandPathsWithExtension(const QStringList& paths, const QString& extension,
                                     platform::ErrorBoxSink& errors) {
    return expandPaths(paths, QStringLiteral("*.") + extension, errors);
}
