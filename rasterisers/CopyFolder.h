#pragma once

#include <QString>

// Copies every file and subfolder of source into destination, recursively. Existing
// files are overwritten, files only the destination has are kept, and every copy keeps
// the permission bits of its original (scripts stay executable). Symbolic links to
// folders are not followed. Raises RuntimeError 76 when the source folder does not
// exist, 75 when a folder cannot be made or a file cannot be copied.
void CopyFolder(const QString& source, const QString& destination);

// Copies one file over whatever is at the destination. Raises RuntimeError 53 when the
// source file does not exist, 75 when the copy fails.
void CopyFileReplacing(const QString& source, const QString& destination);
