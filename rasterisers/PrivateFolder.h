#pragma once

#include <QString>

// The working folders hold scripts the program runs. When TEMP is a folder other users can
// write to, nothing in a working folder someone else made or can change may run; a folder
// only this user can change keeps its scripts safe as well.

// Creates the folder (only this user may enter it) when it is missing; otherwise raises
// unless it is a real folder (no symbolic link) owned by this user that neither group nor
// others may change.
void EnsurePrivateFolder(const QString& folder);
