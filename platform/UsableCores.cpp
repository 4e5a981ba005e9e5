/*
 * Reports how many cores this process may run on, from its CPU affinity on Linux.
 */
#include "UsableCores.h"

#include <QThread>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace platform {

int usableCores() {
#ifdef Q_OS_LINUX
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // When the affinity call fails, or off Linux, Qt's thread count is used; either way the result
    // is at least 1.
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
#endif
    return std::max(1, QThread::idealThreadCount());
}

} // namespace platform
