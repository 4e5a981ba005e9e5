#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

// File names are bytes; the program holds them as text. A name that is valid UTF-8 is
// decoded as such. Each byte of a name that is not (old archives, copies from other systems
// carry them) is kept as the lone code unit U+DC80..U+DCFF, which valid UTF-8 never
// produces, so that encoding gives the very same bytes back. Qt's own file functions replace
// such bytes and would name another file: every call that hands a path to the system goes
// through encodeFileName.
QString decodeFileName(const QByteArray& bytes);
QByteArray encodeFileName(const QString& name);

// True when the text holds bytes of a name that is not valid UTF-8.
bool holdsUndecodedBytes(const QString& name);

// Text for the terminal: paths in it as their own bytes.
QByteArray textForTerminal(const QString& text);

// The program's arguments (after Qt took its own), decoded as file names.
QStringList decodedArguments(int argc, char* argv[]);

// The local file a file URL names (a drop, "Open with"), by the bytes it spells.
QString localFileOf(const QUrl& url);

} // namespace platform
