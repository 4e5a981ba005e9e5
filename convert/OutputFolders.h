#pragma once

#include <QString>

// Makes the folder and those above it that are missing, by their own bytes, with the
// permissions the user's umask leaves; true when the folder is there afterwards.
bool makeFolders(const QString& folder);
