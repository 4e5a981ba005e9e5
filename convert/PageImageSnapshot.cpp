/*
 * Records a size, modification time and, on Unix, an inode for each "*.jpg" in a folder. Later it
 * compares those records with the files as they are now, so only files that are new or changed
 * since take count as a renderer's pages.
 */
#include "PageImageSnapshot.h"

#include "PathUtils.h"
#include "Separator.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
const QString kPageImagePattern = QStringLiteral("*.jpg");
}

PageImageSnapshot::FileStamp PageImageSnapshot::stampOf(const QString& path) {
    FileStamp stamp;
#ifdef Q_OS_UNIX
    // A stat failure leaves the stamp invalid. A file that vanishes later then compares unequal to
    // its valid recorded stamp and counts as changed.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.valid = true;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    stamp.inode = info.st_ino;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.valid = true;
    stamp.size = info.size();
    // Outside Unix, only milliseconds are available and the inode stays 0, so a file rewritten
    // with the same size within the same millisecond looks unchanged.
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000LL;
#endif
    return stamp;
}

PageImageSnapshot PageImageSnapshot::take(const QString& folder) {
    PageImageSnapshot snapshot;
    const QString base = platform::withTrailingSeparator(folder);
    for (const QString& name : ListFiles(folder, kPageImagePattern))
        snapshot.files_.insert(name, stampOf(base + name));
    return snapshot;
}

bool PageImageSnapshot::isNewOrChanged(const QString& folder, const QString& name) const {
    const auto before = files_.constFind(name);
    if (before == files_.cend())
        return true;
    return !(before.value() == stampOf(platform::withTrailingSeparator(folder) + name));
}
