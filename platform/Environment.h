#pragma once

#include <QString>

namespace platform {

// The folder named by the environment variable "TEMP", read afresh at every call, as it
// stands (no separator added or removed). When TEMP is unset or empty: a private per-user
// folder (mode 0700, owned by the user), never a shared world-writable one, because
// programs are written and run from there. Raises when no such folder can be had.
QString tempFolder();

// The folder of the running executable, without a trailing separator. Tests and the
// benchmark may point the program at another installation folder.
QString applicationFolder();
void setApplicationFolder(const QString& folder); // empty text: back to the real one

} // namespace platform
