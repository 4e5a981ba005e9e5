#pragma once

namespace platform {

// How many cores this process may run on: those its CPU affinity allows where the system
// tells (a container or `taskset` may allow fewer than the machine has), at least 1.
int usableCores();

} // namespace platform
