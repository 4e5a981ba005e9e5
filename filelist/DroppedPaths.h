#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class ErrorBoxSink;
}

// The rows a drop of these paths appends to the file list, without the list itself:
// files as dropped, each folder replaced by every file of its tree, breadth first
// (GetSubDirectories2016, then CollectFilesOfFolders with "*.*"). Scan failures show
// their error box through the sink and the expansion goes on.
QStringList ExpandDroppedPaths(const QStringList& paths, platform::ErrorBoxSink& errors);

// The same, except that folders give only the files "Add All PDF File(s) In Folder" would
// take with this extension (pattern "*." + extension). Files are still taken as given.
QStringList ExpandPathsWithExtension(const QStringList& paths, const QString& extension,
                                     platform::ErrorBoxSink& errors);
