#include "PnmStreamWriter.h"

#include "RuntimeError.h"

#include <QImage>

namespace components {

void PnmStreamWriter::fail(const QString& reason) {
    file_.cancelWriting();
    started_ = false;
    throw platform::RuntimeError(platform::ErrPathFileAccess,
                                 QStringLiteral("Cannot write the page image ") + file_.fileName() +
                                     QStringLiteral(": ") + reason);
}

void PnmStreamWriter::begin(const QString& path, int width, int height) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly))
        fail(file_.errorString());
    width_ = width;
    height_ = height;
    rowsWritten_ = 0;
    row_.resize(qsizetype(width) * 3);
    const QByteArray header =
        "P6\n" + QByteArray::number(width) + ' ' + QByteArray::number(height) + "\n255\n";
    if (file_.write(header) != header.size())
        fail(file_.errorString());
    started_ = true;
}

void PnmStreamWriter::writeRows(const QImage& band) {
    if (!started_)
        fail(QStringLiteral("the image was not started"));
    if (band.format() != QImage::Format_RGB32 || band.width() != width_ ||
        rowsWritten_ + band.height() > height_)
        fail(QStringLiteral("a band of rows does not fit the image"));
    for (int y = 0; y < band.height(); ++y) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        char* out = row_.data();
        for (int x = 0; x < width_; ++x, out += 3) {
            out[0] = char(qRed(pixels[x]));
            out[1] = char(qGreen(pixels[x]));
            out[2] = char(qBlue(pixels[x]));
        }
        if (file_.write(row_) != row_.size())
            fail(file_.errorString());
    }
    rowsWritten_ += band.height();
}

void PnmStreamWriter::finish() {
    if (!started_ || rowsWritten_ != height_)
        fail(QStringLiteral("the image is incomplete"));
    started_ = false;
    if (!file_.commit())
        fail(file_.errorString());
}

} // namespace components
