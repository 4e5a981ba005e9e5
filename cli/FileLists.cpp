/*
 * Turns a --files-from or --files0-from list into paths. readListBytes takes the bytes from a
 * named file or from standard input. readFileList splits them on the terminator and decodes each
 * name. Empty entries and folders are set aside as problems, each numbered by its entry.
 */
#include "FileLists.h"

#include "FileByName.h"
#include "NativeNames.h"

#include <QFile>

#include <cstdio>

FileList readFileList(const QByteArray& bytes, char end, const QString& listName) {
    FileList list;
    qsizetype start = 0;
    int line = 0;
    while (start < bytes.size()) {
        qsizetype stop = bytes.indexOf(end, start);
        // A last entry without a terminator runs to the end. A terminator at the very end adds no
        // empty entry, because start then equals the size. "a\n\nb" gives a, a problem at entry 2,
        // and b.
        if (stop < 0)
            stop = bytes.size();
        ++line;
        const QByteArray entry = bytes.mid(start, stop - start);
        start = stop + 1;
        const QString where = listName + QLatin1Char(':') + QString::number(line);
        if (entry.isEmpty()) {
            list.problems << where + QStringLiteral(": an empty entry names no file");
            continue;
        }
        const QString path = platform::decodeFileName(entry);
        if (platform::fileFacts(path).isFolder) {
            list.problems << where + QStringLiteral(": ") + path +
                                 QStringLiteral(" is a folder; a list names files (a folder on "
                                                "the command line is searched)");
            continue;
        }
        list.paths << path;
    }
    return list;
}

bool readListBytes(const QString& name, QByteArray& bytes, QString* error) {
    QFile file;
    const bool opened = name == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : platform::openForReading(file, name);
    if (!opened) {
        *error = QStringLiteral("cannot read the list '%1': %2").arg(name, file.errorString());
        return false;
    }
    bytes = file.readAll();
    // A read can fail even after the open succeeded, so the error is checked again.
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot read the list '%1': %2").arg(name, file.errorString());
        return false;
    }
    return true;
}
