#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// PCX files as the tests read them, decoded here on their own (Qt reads no PCX).
namespace testsupport {

// A 24-bit PCX file (3 planes of 8 bits, run-length coded or not) as an RGB888 image; a
// null image for any other file, or one that is cut short. `dpi`, when given, gets the
// header's resolution across and down.
QImage readPcx24(const QString& path, QSize* dpi = nullptr);

// The size a PCX file's header gives, or (when it is no PCX file) Qt's reader.
QSize imageFileSize(const QString& path);

} // namespace testsupport
