/*
 * Both calls hand off to QDesktopServices; a local path becomes a file URL first.
 */
#include "QtDesktopShell.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool QtDesktopShell::openUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url));
}

bool QtDesktopShell::openPath(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace platform
