#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace platform {

// Puts `bytes` at `path` so that no one ever sees a part of them: written to a temporary
// file in the same folder with the given permissions, flushed to the disk, then renamed
// over the path. Whatever was at the path (a file, or a symbolic link: replaced itself,
// never followed) is replaced in one step; a folder there is not. Raises RuntimeError 75
// saying what failed; the temporary file never stays behind.
void writeFileAtomically(const QString& path, const QByteArray& bytes, int permissions);

// A file written in pieces that takes its name only when complete, as QSaveFile does, but
// by the path's own bytes (see NativeNames.h): written in the same folder as a file without
// a name (O_TMPFILE, so that a process killed outright leaves nothing behind; where the file
// system has none, under a temporary name) with the given permissions (-1: those a new file
// gets), flushed to the disk and given the path by commit(), the folder flushed too. Whatever was at the path (a
// file, or a symbolic link: replaced itself, never followed) is replaced in one step; a
// folder there is not. Dropped, temporary file and all, when destroyed without a commit.
class SaveFileByName {
public:
    explicit SaveFileByName(const QString& path, int permissions = -1);
    ~SaveFileByName();
    SaveFileByName(const SaveFileByName&) = delete;
    SaveFileByName& operator=(const SaveFileByName&) = delete;

    bool open();
    QFileDevice& device();
    bool commit();
    // Why open(), a write or commit() failed.
    QString errorString() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace platform
