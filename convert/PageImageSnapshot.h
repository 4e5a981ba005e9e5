#pragma once

#include <QHash>
#include <QString>

// The JPEG files of a folder as they were just before a renderer ran, so that afterwards
// only the page images that renderer wrote are converted and deleted. A JPEG the user
// already kept in the folder, left untouched, is never taken for a page image.
class PageImageSnapshot {
public:
    // Records every "*.jpg" (any letter case) of the folder; a missing folder has none.
    static PageImageSnapshot take(const QString& folder);

    // True when the file did not exist at the snapshot or has changed since (size,
    // modification time or identity): the renderer wrote or rewrote it.
    bool isNewOrChanged(const QString& folder, const QString& name) const;

    // True when the file did not exist at the snapshot.
    bool isNew(const QString& name) const { return !files_.contains(name); }

    int size() const { return files_.size(); }

    struct FileStamp {
        bool valid = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        bool operator==(const FileStamp& other) const {
            return valid == other.valid && size == other.size && modifiedNs == other.modifiedNs &&
                   inode == other.inode;
        }
    };
    static FileStamp stampOf(const QString& path);

private:
    QHash<QString, FileStamp> files_;
};
