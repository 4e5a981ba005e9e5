#pragma once

#include <QCursor>
#include <QString>

namespace platform {

// Loads a Windows cursor (.cur) or icon (.ico) file as a mouse pointer, with the hot spot
// the cursor file names (an icon's hot spot is its centre). False when it cannot be read.
bool loadCursorFile(const QString& path, QCursor& cursor);

} // namespace platform
