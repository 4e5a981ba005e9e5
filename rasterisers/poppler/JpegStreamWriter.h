#pragma once

#include <QString>

#include <memory>

class QImage;

namespace components {

// Quality of the page images: high, because the JPEG is only a step on the way to a
// lossless PCX file.
constexpr int kJpegQuality = 95;

// Writes a JPEG file row band by row band, so a page never has to sit in memory whole.
// Uses libjpeg-turbo directly: it takes poppler's 32-bit pixels as they are (no conversion
// to 24-bit rows first), which measured faster than QImage's JPEG writer.
// The file appears under its name only when finish() succeeds; a failed or abandoned
// write leaves no file behind. Failures raise RuntimeError 75 with the reason.
class JpegStreamWriter {
public:
    JpegStreamWriter();
    ~JpegStreamWriter();
    JpegStreamWriter(const JpegStreamWriter&) = delete;
    JpegStreamWriter& operator=(const JpegStreamWriter&) = delete;

    // Starts a width x height image whose JFIF header records dpi dots per inch.
    void begin(const QString& path, int width, int height, double dpi);
    // The next rows, top to bottom: a QImage::Format_RGB32 band of the image's width.
    void writeRows(const QImage& band);
    // Completes the file once all rows are written.
    void finish();

private:
    struct State;
    [[noreturn]] void fail(const QString& reason);

    std::unique_ptr<State> state_;
};

} // namespace components
