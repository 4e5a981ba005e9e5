#pragma once

#include <QLockFile>
#include <QString>

// Keeps two copies of the program from rendering into the same working folder at once:
// the scripts work with fixed names (current.pdf, current*.jpg), so without it the pages
// of one document could land in the other's output. Held for one renderer call.
class WorkingFolderLock {
public:
    // Waits, with the window kept responsive, until the lock file beside the working
    // folder is ours. When the lock file cannot be written at all (no such folder, no
    // permission), the wait ends at once and the caller goes on unprotected: the steps
    // that follow report that folder's trouble themselves.
    explicit WorkingFolderLock(const QString& lockFilePath);
    ~WorkingFolderLock();

    WorkingFolderLock(const WorkingFolderLock&) = delete;
    WorkingFolderLock& operator=(const WorkingFolderLock&) = delete;

    bool isLocked() const { return lock_.isLocked(); }

private:
    QLockFile lock_;
};

// The lock file of a working folder: "<folder>.lock" beside it.
QString lockFilePathFor(const QString& workingFolder);
