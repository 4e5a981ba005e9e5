#pragma once

#include <QtGlobal>

namespace testsupport {

// True once the process has ended (gone, or only waiting to be reaped).
bool processIsGone(qint64 pid);

} // namespace testsupport
