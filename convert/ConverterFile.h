#pragma once

#include <QByteArray>
#include <QString>

// The PCX converter travels inside the program as the resource ":/CUSTOM/101" and is
// written to the temporary folder before a run.

// The converter's bytes. Raises RuntimeError 5 when the resource is missing or empty.
QByteArray LoadConverterResource();

// Where the converter is placed: the temporary folder, "nconvert.exe" (that name on every
// platform).
QString ConverterPath();

// Writes the converter to ConverterPath() unless a file is already there (an existing file
// is used as it is), readable, writable and runnable by the owner only. Raises
// RuntimeError 5 for empty bytes, and what WriteFileIfMissing raises.
void EnsureConverterFile(const QByteArray& bytes);

// Raises RuntimeError 70 unless the path is a regular file (not a symbolic link) owned by
// this user, which neither group nor others may change, in a folder others cannot change
// either (unless it is sticky, like /tmp). A safe file the owner may not run is made
// runnable.
void CheckConverterIsSafeToRun(const QString& path);
