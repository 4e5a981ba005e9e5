#pragma once

#include <QString>
#include <functional>

// Opens the maker's home page on about one start in a hundred.
void OccasionalHomePageVisit();

// Sets the application title from the product name.
void SetApplicationTitle();

// The file-system path of a shell special folder (0 = the desktop, or the home folder when
// the desktop has no folder); empty when unknown.
QString GetSpecialFolderPath(int folderId);
// The user's desktop folder with a trailing separator; raises when it is unknown.
QString GetDesktopFolder();
// Tests may answer the desktop folder themselves (an empty function: the real one).
void setDesktopLocationProvider(std::function<QString()> provider);

// Reading settings the way the load sequence does: raise a type mismatch for text that
// is no number (or no true/false text).
int settingAsWholeNumber(const QString& text);
bool settingAsBoolean(const QString& text);
