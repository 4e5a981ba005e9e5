/*
 * Creates a folder and any missing parents, true only when a directory is there afterwards; on
 * Unix through stat and mkdir on the encoded bytes, elsewhere through QDir::mkpath.
 */
#include "OutputFolders.h"

#include "NativeNames.h"
#include "Separator.h"

#include <QDir>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#endif

bool makeFolders(const QString& folder) {
#ifdef Q_OS_UNIX
    const QByteArray path = platform::encodeFileName(platform::withoutTrailingSeparator(folder));
    const char separator = char(platform::separatorChar().unicode());
    struct stat info {};
    // An existing path answers at once: a file of that name gives false.
    if (::stat(path.constData(), &info) == 0)
        return S_ISDIR(info.st_mode);
    // Each missing part in turn, from the top; one made meanwhile by another process counts.
    for (qsizetype end = path.indexOf(separator, 1); ; end = path.indexOf(separator, end + 1)) {
        const QByteArray part = end < 0 ? path : path.left(end);
        // EEXIST is also what a file in the way gives; the final stat catches that case.
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return false;
        if (end < 0)
            break;
    }
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
#else
    return QDir().mkpath(folder);
#endif
}
