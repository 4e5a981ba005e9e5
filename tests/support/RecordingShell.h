#pragma once

#include "DesktopShell.h"

#include <QString>
#include <QStringList>

// Takes web addresses and paths without opening anything: records each, in order of
// arrival and by kind, and answers `succeed`.
class RecordingShell : public platform::DesktopShell {
public:
    bool openUrl(const QString& url) override {
        opened << url;
        urls << url;
        return succeed;
    }
    bool openPath(const QString& path) override {
        opened << path;
        paths << path;
        return succeed;
    }
    QStringList opened; // addresses and paths together
    QStringList urls;
    QStringList paths;
    bool succeed = true;
};

// Puts a recording desktop in place for the lifetime of the object.
class DesktopShellOverride {
public:
    DesktopShellOverride() { platform::setDesktopShell(&shell); }
    ~DesktopShellOverride() { platform::setDesktopShell(nullptr); }
    DesktopShellOverride(const DesktopShellOverride&) = delete;
    DesktopShellOverride& operator=(const DesktopShellOverride&) = delete;
    RecordingShell shell;
};
