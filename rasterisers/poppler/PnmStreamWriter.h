#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

class QImage;

namespace components {

// Writes a binary PPM file (P6, 8 bits a sample) row band by row band, so a page never has
// to sit in memory whole. The page images are only a step on the way to a lossless PCX
// file, so they are lossless too; raw PPM costs no more than copying the pixels out.
// The file appears under its name only when finish() succeeds; a failed or abandoned
// write leaves no file behind. Failures raise RuntimeError 75 with the reason.
class PnmStreamWriter {
public:
    // Starts a width x height image.
    void begin(const QString& path, int width, int height);
    // The next rows, top to bottom: a QImage::Format_RGB32 band of the image's width.
    void writeRows(const QImage& band);
    // Completes the file once all rows are written.
    void finish();

private:
    [[noreturn]] void fail(const QString& reason);

    QSaveFile file_;
    QByteArray row_; // one row as stored: red, green, blue
    int width_ = 0;
    int height_ = 0;
    int rowsWritten_ = 0;
    bool started_ = false;
};

} // namespace components
