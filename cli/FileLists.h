#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The documents a list names (--files-from: one path a line; --files0-from: each ended by
// a NUL character, as GNU du and wc read them, so that any name can be listed).
struct FileList {
    QStringList paths;    // as listed, in order
    QStringList problems; // one line each: "list.txt:3: an empty line names no file"
};

// Reads the entries of `bytes`, each ended by `end` ('\n' or '\0'; the last may lack it).
// Names are bytes (see NativeNames.h). An empty entry and a folder are problems, each with
// its place in the list named `listName`; a missing file is listed like any other (the run
// says so when it comes to it).
FileList readFileList(const QByteArray& bytes, char end, const QString& listName);

// The bytes of the list named on the command line ("-": standard input); false with the
// reason when it cannot be read.
bool readListBytes(const QString& name, QByteArray& bytes, QString* error);
