#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

namespace platform {

// What the system says of a path (a final symbolic link followed), asked by the path's
// own bytes (see NativeNames.h): Qt's QFileInfo would ask about another name when the name
// is not valid UTF-8.
struct FileFacts {
    bool exists = false;
    bool isFile = false; // a regular file
    bool isFolder = false;
    bool writable = false; // this process may write it (for a folder: create files in it)
    qint64 size = -1;
    QDateTime modified;
    QFileDevice::Permissions permissions; // owner, group and other bits only
};
FileFacts fileFacts(const QString& path);

// The path with every symbolic link, "." and ".." resolved; empty when it does not exist.
QString canonicalPath(const QString& path);

// A path as Qt's own functions name it (the file dialogs): a byte of a name that is not
// valid UTF-8 became U+FFFD. Each such part of the path is looked up in its folder and
// replaced by the one entry Qt names so, bytes kept; the path comes back unchanged when
// there is no such entry or more than one.
QString withOriginalBytes(const QString& path);

// Opens `file` for reading by the path's own bytes; false when it cannot be opened.
bool openForReading(QFile& file, const QString& path);

} // namespace platform
