#pragma once

#include "DesktopShell.h"

namespace platform {

// The real desktop: URLs go to the user's browser, folders to the file manager, documents
// to their associated programs.
class QtDesktopShell : public DesktopShell {
public:
    bool openUrl(const QString& url) override;
    bool openPath(const QString& path) override;
};

} // namespace platform
