#include "DesktopShell.h"

namespace platform {

namespace {

// No desktop to hand anything to: every request fails as if nothing could take it.
class NoDesktopShell : public DesktopShell {
public:
    bool openUrl(const QString&) override { return false; }
    bool openPath(const QString&) override { return false; }
};

DesktopShell*& installedShell() {
    static DesktopShell* shell = nullptr;
    return shell;
}

} // namespace

DesktopShell& desktopShell() {
    static NoDesktopShell none;
    return installedShell() ? *installedShell() : none;
}

void setDesktopShell(DesktopShell* shell) {
    installedShell() = shell;
}

} // namespace platform
