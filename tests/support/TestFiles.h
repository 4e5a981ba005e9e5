#pragma once

#include <QByteArray>
#include <QString>

// Paths, files and scripts for the tests, spelled with the platform's separator.
namespace testsupport {

// The system shell.
QString binSh();
// folder + separator + name.
QString pathIn(const QString& folder, const QString& name);
// Replaces the file's bytes; false when it cannot be written.
bool writeBytes(const QString& path, const QByteArray& bytes);
// The file's bytes; empty when it cannot be read.
QByteArray readAll(const QString& path);
// Writes a shell script ("#!" + binSh() + "\n" + body), runnable by the owner only.
void writeScript(const QString& path, const QString& body);
// Writes a small JPEG image.
bool writeJpeg(const QString& path, int width = 24, int height = 16);

} // namespace testsupport
