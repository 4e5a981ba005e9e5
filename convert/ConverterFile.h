#pragma once

#include <QByteArray>
#include <QString>

// The PCX converter travels inside the program as the resource ":/CUSTOM/101" and is
// written to the user's work folder before a run.

// The converter's bytes. Raises RuntimeError 5 when the resource is missing or empty.
QByteArray LoadConverterResource();

// Where the converter is placed: platform::userWorkFolder() + "nconvert.exe" (that name on
// every platform), so TEMP + separator + "nconvert.exe" when TEMP is private to the user,
// and inside the user's own folder in TEMP when others share it. Raises what
// userWorkFolder raises.
QString ConverterPath();

// Makes ConverterPath() hold exactly `bytes`, readable, writable and runnable by the owner
// only. A file of this user's that already does so is left as it is; anything else there
// that is this user's (an empty or different file, one others may write to, a symbolic
// link, never followed) is replaced in one step: written beside it, flushed to the disk
// and renamed over it. Raises RuntimeError 5 for empty bytes, 70 when what is there
// belongs to another user or is a folder (it is left untouched), 75 when writing fails,
// and what ConverterPath raises.
void EnsureConverterFile(const QByteArray& bytes);

// Raises RuntimeError 70 (53 when missing) with the reason, ending "; it was not started.",
// unless the path is a regular file (not a symbolic link) owned by this user, which
// neither group nor others may change, in a folder others cannot change either (unless it
// is sticky, like /tmp): platform::checkPrivateToUser, PrivacyKind::File. A safe file the
// owner may not run is made runnable.
void CheckConverterIsSafeToRun(const QString& path);
