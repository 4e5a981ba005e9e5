/*
 * Reads the password for --password-file from a named file or, for "-", from standard input, and
 * keeps only the first line without its line end. The result is a PasswordRead holding either the
 * password or a one-line error.
 */
#include "PasswordFile.h"

#include "FileByName.h"

#include <QFile>

#include <cstdio>

namespace {

// The first line, without "\n" or "\r\n".
QByteArray firstLine(const QByteArray& text) {
    // "secret\r\nmore" gives "secret", and a text with no '\n' is taken whole.
    QByteArray line = text.left(text.indexOf('\n') < 0 ? text.size() : text.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

QByteArray standardInputLine() {
    QByteArray line;
    // Reading stops at the first newline or at end of input, so any later lines stay unread on
    // standard input.
    for (int c; (c = std::getchar()) != EOF && c != '\n';)
        line += char(c);
    return firstLine(line);
}

} // namespace

PasswordRead readPasswordFile(const QString& path) {
    PasswordRead read;
    const QString named = QStringLiteral("the password file '%1'").arg(path);
    if (path == QLatin1String("-")) {
        read.password = standardInputLine();
        if (read.password.isEmpty())
            read.error = QStringLiteral("no password on standard input (--password-file -)");
        return read;
    }
    const platform::FileFacts facts = platform::fileFacts(path);
    if (!facts.exists) {
        read.error = named + QStringLiteral(" does not exist");
        return read;
    }
    if (facts.isFolder) {
        read.error = named + QStringLiteral(" is a folder");
        return read;
    }
    QFile file;
    if (!platform::openForReading(file, path)) {
        read.error = named + QStringLiteral(" cannot be read (%1)").arg(file.errorString());
        return read;
    }
    // Only the first 64 KiB is read, so a longer first line is cut there.
    constexpr qint64 kLongestLine = 64 * 1024;
    QByteArray text = file.read(kLongestLine);
    read.password = firstLine(text);
    // The bytes read are overwritten once the line has been taken from them.
    text.fill('\0');
    if (read.password.isEmpty())
        read.error = named + QStringLiteral(" is empty");
    return read;
}
