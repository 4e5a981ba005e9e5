#include "WorkingFolderLock.h"

#include "EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {
constexpr int kRetryIntervalMs = 100;
}

WorkingFolderLock::WorkingFolderLock(const QString& lockFilePath) : lock_(lockFilePath) {
    // A render may hold the lock for many minutes, so the age of the lock file says
    // nothing; staleness is judged by the process id written into it alone, which still
    // frees the lock of a copy of the program that crashed.
    lock_.setStaleLockTime(0);
    while (!lock_.tryLock(0)) {
        if (lock_.error() != QLockFile::LockFailedError)
            return;
        platform::waitKeepingWindowResponsive(kRetryIntervalMs);
    }
}

WorkingFolderLock::~WorkingFolderLock() {
    if (lock_.isLocked())
        lock_.unlock();
}

QString lockFilePathFor(const QString& workingFolder) {
    return workingFolder + QStringLiteral(".lock");
}
