/*
 * Maps a failed system call's errno to the program's error numbers, so path failures surface with
 * the runtime's codes.
 */
#include "SystemErrors.h"

#include "RuntimeError.h"

#include <cerrno>

namespace platform {

int errorNumberForErrno(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return ErrPermissionDenied;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ErrPathNotFound;
    default:
        return ErrPathFileAccess;
    }
}

} // namespace platform
