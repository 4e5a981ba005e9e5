#include "DesktopShell.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
DesktopShell*& overrideShell() {
    static DesktopShell* shell = nullptr;
    return shell;
}
} // namespace

bool QtDesktopShell::openUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url));
}

bool QtDesktopShell::openPath(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

DesktopShell& desktopShell() {
    static QtDesktopShell real;
    return overrideShell() ? *overrideShell() : real;
}

void setDesktopShell(DesktopShell* shell) {
    overrideShell() = shell;
}

} // namespace platform
