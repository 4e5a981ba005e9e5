#pragma once

#include <QString>

namespace platform {

// Hands URLs, folders and documents to the desktop ("through the shell"). The program
// installs the real desktop at start-up (QtDesktopShell, in the gui library); until then,
// and in tests without a fake, nothing is opened, so no test ever opens a browser or a
// file manager.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Opens a web address in the user's browser; false when nothing could take it.
    virtual bool openUrl(const QString& url) = 0;
    // Opens a folder in the file manager, or a document in its associated program.
    virtual bool openPath(const QString& path) = 0;
};

DesktopShell& desktopShell();
void setDesktopShell(DesktopShell* shell); // nullptr: no desktop, nothing opens

} // namespace platform
