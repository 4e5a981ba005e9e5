#pragma once

#include <QString>

namespace platform {

// The title every box shows that gives none of its own; set once at start-up.
QString applicationTitle();
void setApplicationTitle(const QString& title);

} // namespace platform
