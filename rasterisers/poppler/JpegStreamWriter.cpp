/*
 * Streams a JPEG through libjpeg with its own destination and error manager. begin opens a
 * QSaveFile and starts compression, writeRows feeds RGB32 bands, and finish completes the stream
 * and commits the file. State holds the compress struct, the jump buffer, the output buffer and
 * the file, reached from libjpeg's callbacks through client_data. Every failure goes through fail,
 * which discards the file and raises.
 */
#include "JpegStreamWriter.h"

#include "RuntimeError.h"

#include <QImage>
#include <QSaveFile>

#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace components {

namespace {

constexpr int kOutputBufferSize = 64 * 1024;

// QImage::Format_RGB32 pixels as they lie in memory.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kPixelLayout = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kPixelLayout = JCS_EXT_XRGB;
#endif

// libjpeg reports fatal errors through a jump back into the call that started the work.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which ends the process, with a jump to the setjmp armed
// by the current call.
[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

} // namespace

struct JpegStreamWriter::State {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    jpeg_destination_mgr destination{};
    QSaveFile file;
    QString ioError;
    unsigned char buffer[kOutputBufferSize];
    bool created = false;
    bool started = false;

    static State* of(j_compress_ptr info) { return static_cast<State*>(info->client_data); }

    static void initDestination(j_compress_ptr info) {
        State* s = of(info);
        s->destination.next_output_byte = s->buffer;
        s->destination.free_in_buffer = kOutputBufferSize;
    }

    bool flush(qint64 bytes) {
        if (file.write(reinterpret_cast<const char*>(buffer), bytes) == bytes)
            return true;
        ioError = file.errorString();
        return false;
    }

    // libjpeg calls this when the buffer is full; the whole buffer is flushed and reset, and a
    // short write ends in ERREXIT, which jumps back to the caller's setjmp.
    static boolean emptyOutputBuffer(j_compress_ptr info) {
        State* s = of(info);
        if (!s->flush(kOutputBufferSize))
            ERREXIT(info, JERR_FILE_WRITE);
        initDestination(info);
        return TRUE;
    }

    static void termDestination(j_compress_ptr info) {
        State* s = of(info);
        // Only the bytes used are flushed: with 1,000 bytes free, 64,536 are written.
        if (!s->flush(kOutputBufferSize - qint64(s->destination.free_in_buffer)))
            ERREXIT(info, JERR_FILE_WRITE);
    }
};

JpegStreamWriter::JpegStreamWriter() : state_(std::make_unique<State>()) {}

JpegStreamWriter::~JpegStreamWriter() {
    if (state_->created)
        jpeg_destroy_compress(&state_->info);
    // A QSaveFile that was never committed removes its temporary file.
}

void JpegStreamWriter::fail(const QString& reason) {
    State& s = *state_;
    // The reason given wins, then a recorded write error, then libjpeg's own message, read before
    // the compress struct is destroyed.
    QString text = reason.isEmpty() ? s.ioError : reason;
    if (s.created) {
        if (text.isEmpty()) {
            char message[JMSG_LENGTH_MAX] = {};
            (*s.info.err->format_message)(reinterpret_cast<j_common_ptr>(&s.info), message);
            text = QString::fromLocal8Bit(message);
        }
        jpeg_destroy_compress(&s.info);
        s.created = false;
    }
    // Cancelling the QSaveFile drops its temporary file, so no partial JPEG appears under path.
    s.file.cancelWriting();
    s.started = false;
    throw platform::RuntimeError(platform::ErrPathFileAccess,
                                 QStringLiteral("Cannot write the JPEG file ") + s.file.fileName() +
                                     QStringLiteral(": ") + text);
}

void JpegStreamWriter::begin(const QString& path, int width, int height, double dpi) {
    State& s = *state_;
    s.file.setFileName(path);
    s.ioError.clear();
    if (!s.file.open(QIODevice::WriteOnly))
        fail(s.file.errorString());

    jpeg_compress_struct& info = s.info;
    info.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = jumpBack;
    // Armed before jpeg_create_compress so that even its failure returns here, with created still
    // false.
    if (setjmp(s.errors.jump))
        fail(QString());
    jpeg_create_compress(&info);
    s.created = true;
    info.client_data = &s;
    s.destination.init_destination = State::initDestination;
    s.destination.empty_output_buffer = State::emptyOutputBuffer;
    s.destination.term_destination = State::termDestination;
    info.dest = &s.destination;

    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    // in_color_space must be set before jpeg_set_defaults, which picks its defaults from it.
    info.in_color_space = kPixelLayout;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    info.write_JFIF_header = TRUE;
    info.density_unit = 1; // dots per inch
    // Rounded half up and held to 1..65535: 144.6 dpi gives 145, 0.2 gives 1.
    info.X_density = info.Y_density = UINT16(qBound(1.0, dpi + 0.5, 65535.0));
    jpeg_start_compress(&info, TRUE);
    s.started = true;
}

void JpegStreamWriter::writeRows(const QImage& band) {
    State& s = *state_;
    if (!s.started)
        fail(QStringLiteral("the image was not started"));
    if (band.format() != QImage::Format_RGB32 || band.width() != int(s.info.image_width) ||
        s.info.next_scanline + JDIMENSION(band.height()) > s.info.image_height)
        fail(QStringLiteral("a band of rows does not fit the image"));
    // Re-armed on each call, because the jump buffer from begin belongs to a frame that has
    // returned.
    if (setjmp(s.errors.jump))
        fail(QString());
    for (int y = 0; y < band.height(); ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(band.constScanLine(y));
        jpeg_write_scanlines(&s.info, &row, 1);
    }
}

void JpegStreamWriter::finish() {
    State& s = *state_;
    if (!s.started || s.info.next_scanline != s.info.image_height)
        fail(QStringLiteral("the image is incomplete"));
    if (setjmp(s.errors.jump))
        fail(QString());
    jpeg_finish_compress(&s.info);
    s.started = false;
    // commit moves the finished temporary file to path; only then does the file appear.
    if (!s.file.commit())
        fail(s.file.errorString());
}

} // namespace components
