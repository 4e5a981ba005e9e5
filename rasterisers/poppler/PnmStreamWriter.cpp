/*
 * Streams a page into a binary PPM file. begin() opens a temporary file and writes the P6 header,
 * and writeRows() copies each RGB32 row out as red, green and blue bytes into pending_, writing it
 * out when the next row would not fit. finish() writes the rest and renames the file to its own
 * name. While started_ is set, fail() and the destructor delete the temporary file.
 */
#include "PnmStreamWriter.h"

#include "RuntimeError.h"

#include <QImage>

#include <algorithm>

namespace components {

namespace {
// Rows are gathered into writes of about this size: a few system calls a page.
constexpr qsizetype kChunkBytes = qsizetype(1) << 18;
const QString kUnfinishedSuffix = QStringLiteral(".part");
} // namespace

PnmStreamWriter::~PnmStreamWriter() {
    if (started_) {
        file_.close();
        file_.remove();
    }
}

void PnmStreamWriter::fail(const QString& reason) {
    const QString shown = target_.isEmpty() ? file_.fileName() : target_;
    if (started_) {
        file_.close();
        file_.remove();
    }
    started_ = false;
    throw platform::RuntimeError(platform::ErrPathFileAccess,
                                 QStringLiteral("Cannot write the page image ") + shown +
                                     QStringLiteral(": ") + reason);
}

void PnmStreamWriter::begin(const QString& path, int width, int height) {
    target_ = path;
    file_.setFileName(path + kUnfinishedSuffix);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        fail(file_.errorString());
    started_ = true;
    width_ = width;
    height_ = height;
    rowsWritten_ = 0;
    const qsizetype rowBytes = qsizetype(width) * 3;
    // The buffer holds a whole number of rows, never fewer than one. With width 1000 a row is 3000
    // bytes, and 262144 - 1144 = 261000 bytes, which is 87 rows. A row wider than the chunk gets a
    // buffer of exactly one row, and qMax keeps a zero width from dividing by zero.
    pending_.resize(std::max(rowBytes, kChunkBytes - kChunkBytes % qMax<qsizetype>(rowBytes, 1)));
    // For a 1000 by 1400 page this gives "P6\n1000 1400\n255\n": magic, size and the largest
    // sample value.
    const QByteArray header =
        "P6\n" + QByteArray::number(width) + ' ' + QByteArray::number(height) + "\n255\n";
    if (file_.write(header) != header.size())
        fail(file_.errorString());
    pendingBytes_ = 0;
}

void PnmStreamWriter::writePending() {
    if (pendingBytes_ > 0 && file_.write(pending_.constData(), pendingBytes_) != pendingBytes_)
        fail(file_.errorString());
    pendingBytes_ = 0;
}

void PnmStreamWriter::writeRows(const QImage& band) {
    if (!started_)
        fail(QStringLiteral("the image was not started"));
    if (band.format() != QImage::Format_RGB32 || band.width() != width_ ||
        rowsWritten_ + band.height() > height_)
        fail(QStringLiteral("a band of rows does not fit the image"));
    const qsizetype rowBytes = qsizetype(width_) * 3;
    for (int y = 0; y < band.height(); ++y) {
        // Since the buffer holds whole rows, this writes it out only when it is exactly full;
        // finish() writes whatever is left.
        if (pendingBytes_ + rowBytes > pending_.size())
            writePending();
        const QRgb* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        uchar* out = reinterpret_cast<uchar*>(pending_.data()) + pendingBytes_;
        for (int x = 0; x < width_; ++x, out += 3) {
            const QRgb pixel = pixels[x];
            out[0] = uchar(qRed(pixel));
            out[1] = uchar(qGreen(pixel));
            out[2] = uchar(qBlue(pixel));
        }
        pendingBytes_ += rowBytes;
    }
    rowsWritten_ += band.height();
}

void PnmStreamWriter::finish() {
    if (!started_ || rowsWritten_ != height_)
        fail(QStringLiteral("the image is incomplete"));
    writePending();
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        fail(file_.errorString());
    // rename fails onto an existing file, so an image already under the target name goes first.
    QFile::remove(target_);
    if (!file_.rename(target_))
        fail(file_.errorString());
    started_ = false;
}

} // namespace components
