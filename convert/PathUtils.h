#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File, folder and path helpers shared by the conversion and the file list. Paths use the
// platform's own separator; the text helpers treat paths as plain text (nothing trimmed,
// case kept, nothing made absolute).

// True when the file system can give the path's modification time: an existing file (or
// folder). False for empty, missing or malformed paths. Never raises.
bool FileExists(const QString& path);

// True when the path names a folder (a symbolic link to a folder counts); a trailing
// separator does not matter. Never raises.
bool FolderExists(const QString& path);

// Deletes every file matching the path or wildcard pattern (wildcards only in the last
// component). Read-only files are deleted too, by a second, forcing attempt. Folders are
// never deleted. Lets pending events run first. Never raises.
void DeleteFiles(const QString& pattern);

// Deletes every matching file, making read-only ones writable first. Raises RuntimeError
// 53 when nothing matches (76 when the folder itself is missing), 70 when a matching file
// cannot be removed (after trying the others).
void ForceDeleteFiles(const QString& pattern);

// Writes the bytes to a new file unless a file already exists at the path (an existing
// file is left as it is). Lets pending events run first. Raises RuntimeError 76 when the
// folder is missing, 70 when access is denied, 75 for other failures; a file that could
// not be written completely is removed again.
void WriteFileIfMissing(const QByteArray& bytes, const QString& path);

// Text after the last separator, or the whole path when it has none.
QString GetFileName(const QString& path);

// Text up to and including the last separator, or empty text when it has none.
QString GetFolderPath(const QString& path);

// The file name of a document cut before its first dot: "a.b.c.pdf" -> "a". Page images
// and PCX files are named after it.
QString documentBaseName(const QString& source);

// Collapses doubled separators in one left-to-right pass ("a//b" -> "a/b", three in a row
// become two). A path beginning with separators keeps a single leading one (two on
// Windows, for network paths) and the rest is collapsed the same way.
QString CollapseBackslashes(const QString& path);

// The bare file names of a folder, read 1-based by the callers (names[i - 1]).
using FileNameArray = QStringList;

// Names of the files in the folder (a separator is appended when missing) that match the
// wildcard pattern case-insensitively, sorted by name case-insensitively, hidden files
// included, only those IsExistingFile confirms. Empty for a missing folder or no match.
// Never raises.
FileNameArray ListFiles(const QString& folder, const QString& pattern);

// True when the path names an existing regular file (or a symbolic link to one), whether
// or not this user may read it. False for folders, missing paths and other kinds of
// entries. Never raises.
bool IsExistingFile(const QString& path);
