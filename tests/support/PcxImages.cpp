/*
 * Decodes PCX files from their 128-byte header and plane-ordered scan lines; sizes of other files
 * come from Qt's reader.
 */
#include "PcxImages.h"

#include "TestFiles.h"

#include <QImageReader>

namespace testsupport {

namespace {

// Little-endian 16-bit header value.
int word(const QByteArray& data, int at) {
    return uchar(data.at(at)) | (uchar(data.at(at + 1)) << 8);
}

bool isPcx(const QByteArray& data) {
    return data.size() >= 128 && data.at(0) == 10;
}

} // namespace

QImage readPcx24(const QString& path, QSize* dpi) {
    const QByteArray data = readAll(path);
    // Bytes 3 and 65 must give 8 bits and 3 planes.
    if (!isPcx(data) || data.at(3) != 8 || data.at(65) != 3)
        return QImage();
    const bool rle = data.at(2) == 1;
    // Bounds are inclusive: xmin 0 and xmax 99 give a width of 100.
    const int width = word(data, 8) - word(data, 4) + 1;
    const int height = word(data, 10) - word(data, 6) + 1;
    const int line = word(data, 66);
    if (dpi)
        *dpi = QSize(word(data, 12), word(data, 14));
    QImage image(width, height, QImage::Format_RGB888);
    // One scan line holds the red, green and blue planes in turn, `line` bytes each, possibly more
    // than the width.
    QByteArray planes(3 * line, '\0');
    qsizetype at = 128;
    for (int y = 0; y < height; ++y) {
        qsizetype filled = 0;
        while (filled < planes.size()) {
            // Data ending before the image is full yields a null image.
            if (at >= data.size())
                return QImage();
            const uchar code = uchar(data.at(at++));
            if (rle && code >= 0xC0) {
                if (at >= data.size())
                    return QImage();
                // Codes from 0xC0 up repeat the next byte by their low six bits, clipped at the
                // line's end.
                const int count = qMin<qsizetype>(code & 0x3F, planes.size() - filled);
                planes.replace(filled, count, QByteArray(count, data.at(at++)));
                filled += count;
            } else {
                planes[filled++] = char(code);
            }
        }
        // Pixel x takes byte x of each plane.
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = uchar(planes.at(c * line + x));
    }
    return image;
}

QSize imageFileSize(const QString& path) {
    const QByteArray head = readAll(path).left(128);
    if (isPcx(head))
        return QSize(word(head, 8) - word(head, 4) + 1, word(head, 10) - word(head, 6) + 1);
    return QImageReader(path).size();
}

} // namespace testsupport
