#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class ErrorBoxSink;
}

// Collecting the folders and files of folders the user adds to the file list.

// True when the name holds a character the program cannot pass on: a control character
// (code below 32, or 127 to 159) or "?" (63). A character the file system gave as bytes
// that are not valid UTF-8 (decoded as U+FFFD) counts as "?".
bool HasUnsupportedCharacters(const QString& name);

// Appends the subfolders of the collection's folders (entries end with the separator),
// breadth first: all first-level subfolders in parent order, then the second level, and
// so on when recurse is true. Symbolic links to folders are never followed; folders with
// unsupported names, and the folders beneath them, are left out; a folder whose path is
// 260 characters or longer is kept but not descended into. A folder that cannot be listed
// because access is denied or it is gone is removed from the collection. Other failures
// show the error box through the sink and the scan goes on.
void GetSubDirectories2016(QStringList& collection, bool recurse, platform::ErrorBoxSink& errors);

// The files of each folder (with or without a trailing separator) that match the wildcard
// pattern, folder by folder in listing order, as full paths with doubled separators
// collapsed. Names beginning with "~" and hidden plain files (attribute value exactly 34)
// are left out. Lets pending events run once per folder. Never raises.
QStringList CollectFilesOfFolders(const QStringList& folders, const QString& pattern);
