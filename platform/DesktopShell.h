#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Hands URLs, folders and documents to the desktop ("through the shell"). Replaceable so
// that no test ever opens a browser or a file manager.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Opens a web address in the user's browser; false when nothing could take it.
    virtual bool openUrl(const QString& url) = 0;
    // Opens a folder in the file manager, or a document in its associated program.
    virtual bool openPath(const QString& path) = 0;
};

class QtDesktopShell : public DesktopShell {
public:
    bool openUrl(const QString& url) override;
    bool openPath(const QString& path) override;
};

DesktopShell& desktopShell();
void setDesktopShell(DesktopShell* shell); // nullptr: back to the real desktop

} // namespace platform
