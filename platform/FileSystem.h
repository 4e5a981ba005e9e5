#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// File attributes as the program's numbers. On POSIX: directory 16, hidden 2 (name begins
// with "."), archive 32 (every regular file), read-only 1 (owner may not write), reparse
// point 1024 (a symbolic link), system 4 (never set here).
enum FileAttribute : int {
    AttrReadOnly = 1,
    AttrHidden = 2,
    AttrSystem = 4,
    AttrDirectory = 16,
    AttrArchive = 32,
    AttrReparsePoint = 1024,
};

// The attribute value of a path (not following a final symbolic link). Raises
// RuntimeError 53 for a missing file, 76 when a folder on the way is missing, 5 for an
// empty path, 70 when access is denied.
int fileAttributes(const QString& path);

// Names are read as UTF-8: bytes that are not UTF-8 come out as U+FFFD, and the name then
// names another file, or none. For such a path: what is wrong with its name and what to
// do; empty for any other path.
QString undecodableNameReason(const QString& path);

// "File not found: PATH", followed by what is wrong with the name when it could not be
// read as UTF-8 (see undecodableNameReason).
QString fileNotFoundText(const QString& path);

// True when the name matches the wildcard pattern ("*" any run, "?" one character),
// case-insensitively. "*.*" matches every name, also names without a dot.
bool matchesWildcard(const QString& name, const QString& pattern);

enum class ListKind { Files, Folders };

// Bare names of one folder's entries of the given kind that match the pattern, sorted by
// name case-insensitively; hidden entries included, "." and ".." never. Files are regular
// files (a symbolic link to a file counts as a file); Folders are real folders and
// symbolic links to folders (callers decide whether to follow them by their attributes).
// Raises RuntimeError 76 when the folder does not exist, 70 when it cannot be read.
QStringList listDirectory(const QString& folder, const QString& pattern, ListKind kind);

// The longest file name, in bytes, that `folder`'s file system takes (NAME_MAX); 255
// where the system does not tell.
int longestFileName(const QString& folder);

} // namespace platform
