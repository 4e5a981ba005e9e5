#pragma once

#include <QString>

// The working folders hold scripts the program runs. When TEMP is a folder other users can
// write to, a working folder or script someone else made or can change must never run.

// Creates the folder (only this user may enter it) when it is missing; otherwise raises
// unless it is a real folder (no symbolic link) owned by this user that neither group nor
// others may change.
void EnsurePrivateFolder(const QString& folder);

// Raises unless the script is a regular file owned by this user that neither group nor
// others may change.
void CheckScriptIsPrivate(const QString& script);
