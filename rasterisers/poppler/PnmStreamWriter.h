#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class QImage;

namespace components {

// Writes a binary PPM file (P6, 8 bits a sample) row band by row band, so a page never has
// to sit in memory whole. The page images are only a step on the way to a lossless PCX
// file, so they are lossless too; raw PPM costs no more than copying the pixels out.
// The file appears under its name only when finish() succeeds; a failed or abandoned
// write leaves no file behind. It is written under a temporary name and renamed, without
// flushing it to the disk first: a page image is scratch, read once and deleted at once.
// Failures raise RuntimeError 75 with the reason.
class PnmStreamWriter {
public:
    PnmStreamWriter() = default;
    PnmStreamWriter(const PnmStreamWriter&) = delete;
    PnmStreamWriter& operator=(const PnmStreamWriter&) = delete;
    ~PnmStreamWriter(); // an unfinished image is removed

    // Starts a width x height image.
    void begin(const QString& path, int width, int height);
    // The next rows, top to bottom: a QImage::Format_RGB32 band of the image's width.
    void writeRows(const QImage& band);
    // Completes the file once all rows are written.
    void finish();

private:
    [[noreturn]] void fail(const QString& reason);
    void writePending();

    QFile file_;         // under a temporary name until finish()
    QString target_;     // the name it gets when complete
    QByteArray pending_; // rows as stored (red, green, blue), written a large chunk at a time
    qsizetype pendingBytes_ = 0;
    int width_ = 0;
    int height_ = 0;
    int rowsWritten_ = 0;
    bool started_ = false;
};

} // namespace components
