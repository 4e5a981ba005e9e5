#include "PrivateFolder.h"

#include "NativeNames.h"
#include "Privacy.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

void EnsurePrivateFolder(const QString& folder) {
#ifdef Q_OS_UNIX
    // Made for this user alone when missing; whatever is already there is checked, never
    // changed.
    ::mkdir(platform::encodeFileName(folder).constData(), 0700);
#endif
    platform::checkPrivateToUser(folder, platform::PrivacyKind::Folder,
                                 QStringLiteral("nothing in it was run"));
}
