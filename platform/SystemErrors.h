#pragma once

namespace platform {

// The program's error number for a failed system call on a path, from its errno: 70 when
// access is denied, 76 when the path (or a folder on the way) does not exist or cannot
// be a path, 75 for anything else.
int errorNumberForErrno(int error);

} // namespace platform
