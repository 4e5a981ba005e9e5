#pragma once

#include <QString>

namespace platform {

// The folder where this user's working files go (the converter, working folders of a
// run), ending in a separator. Where the temporary folder (tempFolder()) is private to the
// user (owned by them, and neither its group nor others may write to it) it is that
// folder itself, as named, plus a separator. Where others share it (/tmp, say), it is a
// folder inside it that only this user may change: "rastrelle-" and the user id, created
// (mode 0700) when missing, never through a symbolic link.
//
// Raises RuntimeError saying what is wrong when the temporary folder does not exist (76),
// is no folder (76) or cannot be written to (70); when it is shared in a way that leaves
// nothing safe in it: owned by another user, or writable by others without the sticky bit
// (70); and when the private folder in it is not this user's alone (see
// checkPrivateToUser).
QString userWorkFolder();

} // namespace platform
