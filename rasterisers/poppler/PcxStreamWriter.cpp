/*
 * Streams a page into a 24-bit run-length coded PCX file. begin() opens a temporary file and
 * writes the header, and writeRows() splits each RGB32 row into red, green and blue plane lines
 * and codes them into pending_. pending_ is written out whenever the next row might not fit, and
 * finish() writes the rest and renames the file to its own name. While started_ is set, the
 * temporary file still belongs to the writer, so fail() and the destructor remove it.
 */
#include "PcxStreamWriter.h"

#include "Rounding.h"
#include "RuntimeError.h"
#include "pcx_format.h"
#include "pixel_split.h"

#include <QImage>
#include <QtGlobal>

#include <algorithm>

namespace components {

namespace {
// Rows are gathered into writes of about this size: a few system calls a page.
constexpr qsizetype kChunkBytes = qsizetype(1) << 18;
const QString kUnfinishedSuffix = QStringLiteral(".part");
} // namespace

PcxStreamWriter::~PcxStreamWriter() {
    if (started_) {
        file_.close();
        file_.remove();
    }
}

void PcxStreamWriter::fail(const QString& reason) {
    // target_ is set before the file is opened, so messages name the final path rather than the
    // temporary one.
    const QString shown = target_.isEmpty() ? file_.fileName() : target_;
    if (started_) {
        file_.close();
        file_.remove();
    }
    // Cleared so the destructor does not try to remove the file a second time.
    started_ = false;
    throw platform::RuntimeError(platform::ErrPathFileAccess,
                                 QStringLiteral("Cannot write the page image ") + shown +
                                     QStringLiteral(": ") + reason);
}

void PcxStreamWriter::begin(const QString& path, int width, int height, double dpiAcross,
                            double dpiDown) {
    target_ = path;
    file_.setFileName(path + kUnfinishedSuffix);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        fail(file_.errorString());
    started_ = true;
    width_ = width;
    height_ = height;
    rowsWritten_ = 0;
    const PcxImage image{
        width, height, 3, 8, true, platform::wholeDpi(dpiAcross), platform::wholeDpi(dpiDown)};
    bytesPerLine_ = pcx_bytes_per_line(image);
    // Padding stays zero: only the pixels are written over.
    planes_ = QByteArray(3 * qsizetype(bytesPerLine_), '\0');
    // A coded row takes at most twice its plane lines.
    pending_.resize(std::max(6 * qsizetype(bytesPerLine_), kChunkBytes));
    uint8_t header[kPcxHeaderSize];
    pcx_header(image, header);
    if (file_.write(reinterpret_cast<const char*>(header), kPcxHeaderSize) != kPcxHeaderSize)
        fail(file_.errorString());
    pendingBytes_ = 0;
}

void PcxStreamWriter::writePending() {
    if (pendingBytes_ > 0 && file_.write(pending_.constData(), pendingBytes_) != pendingBytes_)
        fail(file_.errorString());
    pendingBytes_ = 0;
}

void PcxStreamWriter::writeRows(const QImage& band) {
    if (!started_)
        fail(QStringLiteral("the image was not started"));
    if (band.format() != QImage::Format_RGB32 || band.width() != width_ ||
        rowsWritten_ + band.height() > height_)
        fail(QStringLiteral("a band of rows does not fit the image"));
    // With bytesPerLine_ at 1000 this is 6000, so the 262144-byte buffer takes at least 43 rows
    // before a flush, and more when runs shorten them.
    const qsizetype mostCoded = 6 * qsizetype(bytesPerLine_);
    uint8_t* red = reinterpret_cast<uint8_t*>(planes_.data());
    uint8_t* green = red + bytesPerLine_;
    uint8_t* blue = green + bytesPerLine_;
    for (int y = 0; y < band.height(); ++y) {
        // Flushed before the row rather than after, so the coder never writes past the end of
        // pending_.
        if (pendingBytes_ + mostCoded > pending_.size())
            writePending();
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // An RGB32 pixel is the word 0xffRRGGBB: bytes blue, green, red, 0xff.
        split_bgrx(band.constScanLine(y), width_, red, green, blue);
#else
        const QRgb* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        for (int x = 0; x < width_; ++x) {
            red[x] = uint8_t(qRed(pixels[x]));
            green[x] = uint8_t(qGreen(pixels[x]));
            blue[x] = uint8_t(qBlue(pixels[x]));
        }
#endif
        // The three plane lines are coded one after another, red first, straight into the free end
        // of pending_ as one PCX scan line.
        uint8_t* out = reinterpret_cast<uint8_t*>(pending_.data()) + pendingBytes_;
        size_t coded = 0;
        for (const uint8_t* line : {red, green, blue})
            coded += pcx_rle_line(line, size_t(bytesPerLine_), out + coded);
        pendingBytes_ += qsizetype(coded);
    }
    rowsWritten_ += band.height();
}

void PcxStreamWriter::finish() {
    if (!started_ || rowsWritten_ != height_)
        fail(QStringLiteral("the image is incomplete"));
    writePending();
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        fail(file_.errorString());
    // QFile::rename does not replace an existing file, so an image already under the target name
    // is removed first.
    QFile::remove(target_);
    if (!file_.rename(target_))
        fail(file_.errorString());
    // Cleared only after the rename, so a failed rename still removes the temporary file through
    // fail().
    started_ = false;
}

} // namespace components
