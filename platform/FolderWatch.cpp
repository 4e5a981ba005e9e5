#include "FolderWatch.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QHash>
#include <QPointer>

namespace platform {

namespace {

// The one system watcher, and how many watches share each folder. It goes with the
// application object; a later watch makes a new one.
struct SharedWatcher {
    QPointer<QFileSystemWatcher> watcher;
    QHash<QString, int> users;
};

SharedWatcher& shared() {
    static SharedWatcher state;
    if (!state.watcher) {
        state.watcher = new QFileSystemWatcher(QCoreApplication::instance());
        state.users.clear();
    }
    return state;
}

} // namespace

FolderWatch::FolderWatch(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder) {
    SharedWatcher& state = shared();
    int& users = state.users[folder_];
    if (users == 0 && !state.watcher->addPath(folder_)) {
        state.users.remove(folder_);
        return;
    }
    ++users;
    watching_ = true;
    watcher_ = state.watcher;
    connect(state.watcher, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString& path) {
                if (path == folder_)
                    emit changed();
            });
}

FolderWatch::~FolderWatch() {
    if (!watching_)
        return;
    SharedWatcher& state = shared();
    if (state.watcher != watcher_)
        return; // that watcher went with its application object
    const auto users = state.users.find(folder_);
    if (--*users == 0) {
        state.users.erase(users);
        state.watcher->removePath(folder_);
    }
}

} // namespace platform

// The meta-object code, compiled with this file rather than on its own.
#include "moc_FolderWatch.cpp"
