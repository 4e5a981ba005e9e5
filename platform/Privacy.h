#pragma once

#include <QString>

namespace platform {

// What must hold of a path before the program trusts what it finds there (programs and
// scripts it runs, working folders it writes them into). Nothing is ever followed through
// a symbolic link: the path itself must be what it claims.
enum class PrivacyKind {
    // A folder of this user's that no one else may change: a real folder, owned by this
    // user, that neither its group nor others may write to. Others may read it.
    Folder,
    // A file of this user's that no one else may change or replace: a regular file, owned
    // by this user, that neither its group nor others may write to, in a folder where no
    // one else may swap it (owned by this user or the system, and writable by others only
    // when sticky, like /tmp).
    File,
};

// Raises RuntimeError unless the path is private to this user in the given sense: 76 (a
// folder) or 53 (a file) when it is missing, 70 for everything else. The message says
// exactly what is wrong, e.g. "The folder /tmp/x belongs to another user (user id 1001)";
// a `consequence` ("it was not started") is appended after a semicolon.
void checkPrivateToUser(const QString& path, PrivacyKind kind,
                        const QString& consequence = QString());

#ifdef Q_OS_UNIX
// Whether anyone but this user could rename or replace what a folder holds: its owner
// always could, and so could anyone who may write to it unless it is sticky (like /tmp).
// The system's own folders count as safe.
enum class FolderGuard {
    Private,        // this user's, and neither its group nor others may write to it
    Guarded,        // shared, but no one else can swap what this user keeps in it
    OwnedByAnother, // belongs to another user
    OpenToOthers,   // others may write to it and it is not sticky
};

// The guard of a folder with this owner (user id) and mode, as stat() gives them.
FolderGuard folderGuardOf(unsigned owner, unsigned mode);
#endif

} // namespace platform
