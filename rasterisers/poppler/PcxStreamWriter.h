#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class QImage;

namespace components {

// Writes a 24-bit run-length coded PCX file row band by row band, so a page never has to
// sit in memory whole. The page images are only a step on the way to a lossless PCX file,
// so they are lossless too; coded as the converter codes, which then keeps the coded lines
// as they are: a page is written and read a fraction of its raw size.
// The file appears under its name only when finish() succeeds; a failed or abandoned
// write leaves no file behind. It is written under a temporary name and renamed, without
// flushing it to the disk first: a page image is scratch, read once and deleted at once.
// Failures raise RuntimeError 75 with the reason.
class PcxStreamWriter {
public:
    PcxStreamWriter() = default;
    PcxStreamWriter(const PcxStreamWriter&) = delete;
    PcxStreamWriter& operator=(const PcxStreamWriter&) = delete;
    ~PcxStreamWriter(); // an unfinished image is removed

    // Starts a width x height image, recording its resolution (dots per inch, rounded).
    void begin(const QString& path, int width, int height, double dpiAcross, double dpiDown);
    // The next rows, top to bottom: a QImage::Format_RGB32 band of the image's width.
    void writeRows(const QImage& band);
    // Completes the file once all rows are written.
    void finish();

private:
    [[noreturn]] void fail(const QString& reason);
    void writePending();

    QFile file_;         // under a temporary name until finish()
    QString target_;     // the name it gets when complete
    QByteArray pending_; // coded rows, written a large chunk at a time
    qsizetype pendingBytes_ = 0;
    QByteArray planes_; // one row split into its red, green and blue plane lines
    int bytesPerLine_ = 0;
    int width_ = 0;
    int height_ = 0;
    int rowsWritten_ = 0;
    bool started_ = false;
};

} // namespace components
