#include "conversion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "atomic_file.h"
#include "page_input.h"
#include "page_shape.h"
#include "paletted_image.h"
#include "pcx_copy.h"
#include "pcx_writer.h"
#include "row_queue.h"

namespace {

// Scanlines a reader hands out at once, at most.
constexpr int kMaxBatch = 16;

// Decoding a JPEG (this thread) and run-length coding plus writing (a second thread)
// overlap; the queue between them holds a few dozen scanlines.
struct Job {
    Failure failure; // of the decoding thread
    PageInput input;
    AtomicFile output;
    RowQueue queue;
    pthread_t writer_thread{};
    bool writer_running = false;

    // Owned by the writing thread while it runs.
    Failure writer_failure;
    PcxImage image{};
    bool dither = false;
    int threshold = 50;
    int colours = 0; // 256 or 16: a paletted image, written once every row is in
    PalettedImage paletted;
    bool packed = false;
    ShapedPage shaped; // the whole page, when it is turned, framed or trimmed
    uint8_t* scratch = nullptr; // rows as read, before they join the shaped page
    PcxWriter writer;
    bool written = false;
};

// Which file a name stands for.
struct FileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;

    static FileIdentity of(const char* path) {
        FileIdentity identity;
        struct stat info;
        if (::stat(path, &info) == 0)
            identity = FileIdentity{true, info.st_dev, info.st_ino};
        return identity;
    }
    bool operator==(const FileIdentity& other) const {
        return known && other.known && device == other.device && inode == other.inode;
    }
};

// -D: the input file read, and whether the output name already stood for it (the input is
// then kept: it is the output).
struct InputToDelete {
    FileIdentity input;
    bool is_output = false;
};
InputToDelete g_delete;

// Large (libjpeg state): kept off the stack, at namespace scope so that no
// initialisation guard (and so no C++ runtime library) is needed.
Job g_job;

// The rows of the page as read, in order, to the PCX writer or the paletted image; the
// failure is that of the thread that writes.
void begin_rows(Job& job, Failure& failure) {
    if (!job.colours)
        pcx_writer_begin(job.writer, job.output.fd, job.output.path, job.image, job.dither,
                         job.threshold, failure);
}

void add_row(Job& job, const uint8_t* row) {
    if (job.colours)
        paletted_image_add_row(job.paletted, row);
    else
        pcx_writer_row(job.writer, row);
}

void end_rows(Job& job, Failure& failure) {
    if (job.colours)
        paletted_image_write(job.paletted, job.colours, job.dither, job.packed, job.image,
                             job.writer, job.output.fd, job.output.path, failure);
    else
        pcx_writer_end(job.writer);
}

void* write_rows(void* argument) {
    Job& job = *static_cast<Job*>(argument);
    if (setjmp(job.writer_failure.jump)) {
        row_queue_abort(job.queue);
        return nullptr;
    }
    begin_rows(job, job.writer_failure);
    int first, count;
    while ((count = row_queue_take(job.queue, &first)) > 0) {
        for (int i = 0; i < count; ++i)
            add_row(job, row_queue_row(job.queue, first + i));
        row_queue_release(job.queue, count);
    }
    if (count == 0) { // every row arrived
        end_rows(job, job.writer_failure);
        job.written = true;
    }
    return nullptr;
}

void stop_writer(Job& job) {
    if (job.writer_running) {
        row_queue_abort(job.queue);
        pthread_join(job.writer_thread, nullptr);
        job.writer_running = false;
    }
}

void release(Job& job) {
    stop_writer(job);
    atomic_file_discard(job.output);
    pcx_writer_release(job.writer);
    paletted_image_free(job.paletted);
    shaped_page_free(job.shaped);
    std::free(job.scratch);
    job.scratch = nullptr;
    row_queue_free(job.queue);
    page_input_close(job.input);
}

// Enough scanlines to even out stretches where coding is slower than
// decoding (dense text), within a couple of megabytes.
int queue_capacity(const PageInput& input) {
    constexpr size_t kQueueBytes = size_t(2) << 20;
    constexpr int kRows = 64;
    int rows = input.row_bytes * kRows <= kQueueBytes ? kRows : int(kQueueBytes / input.row_bytes);
    return rows < 4 * input.batch ? 4 * input.batch : rows;
}

// The first grey level -mono takes for white (as bilevel_init cuts), for trimming; 0 for
// any other mode, where only pure white is white.
int white_from(const Options& options) {
    return options.mode == PixelMode::Mono ? options.threshold * 255 / 100 + 1 : 0;
}

// A batch of rows for the reader to fill, in job.scratch (freed by release() on failure).
void take_scratch_rows(Job& job, const Options& options, uint8_t* (&rows)[kMaxBatch]) {
    const PageInput& input = job.input;
    job.scratch = static_cast<uint8_t*>(std::malloc(input.row_bytes * size_t(input.batch)));
    if (!job.scratch)
        fail(job.failure, "%s: out of memory", options.input);
    for (int i = 0; i < input.batch; ++i)
        rows[i] = job.scratch + input.row_bytes * size_t(i);
}

// The whole page read, shaped (turned, centred on white, trimmed) and written, on this
// thread: shaping needs every row before the first is written.
void convert_shaped(Job& job, const Options& options) {
    PageInput& input = job.input;
    ShapedPage& page = job.shaped;
    shaped_page_init(page, input.width, input.height, input.channels, input.dpi_x, input.dpi_y,
                     options.memory_budget, job.failure);
    // A reader may need more room for a row than the row takes (a colour row read for its
    // grey): rows are read into a scratch batch and copied.
    const size_t row_size = size_t(input.width) * size_t(input.channels);
    uint8_t* rows[kMaxBatch];
    take_scratch_rows(job, options, rows);
    for (int y = 0; y < input.height;) {
        const int count = page_input_read(input, rows);
        if (count == 0)
            fail(job.failure, "%s: the image ends early", options.input);
        for (int i = 0; i < count && y < input.height; ++i, ++y)
            std::memcpy(shaped_page_row(page, y), rows[i], row_size);
    }
    std::free(job.scratch);
    job.scratch = nullptr;
    shape_page(page, options, white_from(options), job.failure);
    if (page.width > 65535 || page.height > 65535)
        fail(job.failure, "%s: the page would be %dx%d pixels, more than a PCX file holds",
             options.input, page.width, page.height);
    job.image.width = page.width;
    job.image.height = page.height;
    job.image.dpi_x = options.out_dpi ? options.out_dpi : page.dpi_x;
    job.image.dpi_y = options.out_dpi ? options.out_dpi_y : page.dpi_y;
    if (job.colours)
        paletted_image_init(job.paletted, page.width, page.height, page.channels,
                            options.memory_budget, job.failure);
    begin_rows(job, job.failure);
    for (int y = 0; y < page.height; ++y)
        add_row(job, shaped_page_row(page, y));
    shaped_page_free(page); // before a paletted image is chosen and written
    end_rows(job, job.failure);
}

// Rows that cost little to read (PNM, PCX) are coded on the thread that reads them: handing
// each batch to a second thread cost more in wake-ups (a third of the time of a raw A4
// page) than the reading it overlapped.
void convert_on_this_thread(Job& job, const Options& options) {
    uint8_t* rows[kMaxBatch];
    take_scratch_rows(job, options, rows);
    begin_rows(job, job.failure);
    for (int count; (count = page_input_read(job.input, rows)) > 0;)
        for (int i = 0; i < count; ++i)
            add_row(job, rows[i]);
    end_rows(job, job.failure);
    std::free(job.scratch);
    job.scratch = nullptr;
}

bool run(Job& job, const Options& options) {
    if (setjmp(job.failure.jump)) {
        release(job);
        return false;
    }

    PageRequest request;
    request.grey = options.mode != PixelMode::AsInput && options.mode != PixelMode::Palette;
    request.memory_budget = options.memory_budget;
    request.max_pixels = options.max_pixels;
    request.dpi = options.dpi;
    request.dpi_y = options.dpi_y;
    page_input_open(job.input, options.input, request, job.failure);
    if (options.delete_input) {
        g_delete.input = FileIdentity::of(options.input);
        g_delete.is_output = FileIdentity::of(options.output) == g_delete.input;
    }
    const PageInput& input = job.input;
    if (input.batch > kMaxBatch)
        fail(job.failure, "%s: unsupported sampling", options.input);

    const bool bilevel = options.mode == PixelMode::Mono || options.mode == PixelMode::Dither;
    job.image = PcxImage{input.width, input.height, input.channels, bilevel ? 1 : 8,
                         options.rle, input.dpi_x,  input.dpi_y};
    job.image.inverted = bilevel && options.invert;
    if (options.out_dpi) {
        job.image.dpi_x = options.out_dpi;
        job.image.dpi_y = options.out_dpi_y;
    }
    // A page shaped or given another resolution is written anew, never linked or copied; a
    // size or resolution asked for that the page has already changes nothing.
    const bool shaped =
        page_shape_changes(options, input.width, input.height, input.dpi_x, input.dpi_y);
    const bool other_dpi =
        options.out_dpi && (options.out_dpi != input.dpi_x || options.out_dpi_y != input.dpi_y);
    const bool as_read = !shaped && !other_dpi;
    // An input to be deleted that already is the output becomes it: no copy to write, and
    // none to delete.
    if (as_read && options.delete_input && !g_delete.is_output && options.mode == PixelMode::AsInput &&
        input.kind == PageKind::Pcx &&
        atomic_file_can_link(fileno(job.input.pcx.file), options.output) &&
        pcx_input_is_output(job.input.pcx, job.image) &&
        atomic_file_link(fileno(job.input.pcx.file), options.output)) {
        release(job);
        return true;
    }
    atomic_file_open(job.output, options.output, job.failure);
    if (as_read && options.mode == PixelMode::AsInput && input.kind == PageKind::Pcx &&
        pcx_copy_coded_lines(job.input.pcx, job.image, job.output, job.failure)) {
        atomic_file_commit(job.output, job.failure);
        release(job);
        return true;
    }
    job.dither = options.mode == PixelMode::Dither || options.dither;
    job.threshold = options.threshold;
    job.packed = options.packed;
    if (shaped) {
        if (options.mode == PixelMode::Palette)
            job.colours = options.colors;
        convert_shaped(job, options);
        atomic_file_commit(job.output, job.failure);
        release(job);
        return true;
    }
    if (options.mode == PixelMode::Palette) {
        job.colours = options.colors;
        paletted_image_init(job.paletted, input.width, input.height, input.channels,
                            options.memory_budget, job.failure);
    }
    if (input.kind != PageKind::Jpeg) {
        convert_on_this_thread(job, options);
        atomic_file_commit(job.output, job.failure);
        release(job);
        return true;
    }
    if (!row_queue_init(job.queue, input.row_bytes, queue_capacity(input)))
        fail(job.failure, "%s: out of memory", options.input);
    if (pthread_create(&job.writer_thread, nullptr, write_rows, &job) != 0)
        fail(job.failure, "cannot start a thread");
    job.writer_running = true;

    uint8_t* rows[kMaxBatch];
    for (int first; (first = row_queue_reserve(job.queue, input.batch)) >= 0;) {
        for (int i = 0; i < input.batch; ++i)
            rows[i] = row_queue_row(job.queue, first + i);
        const int count = page_input_read(job.input, rows);
        if (count == 0)
            break;
        row_queue_publish(job.queue, count);
    }
    row_queue_close(job.queue);
    pthread_join(job.writer_thread, nullptr);
    job.writer_running = false;
    if (!job.written) {
        job.failure.writing = job.writer_failure.writing; // fail() keeps it
        fail(job.failure, "%s", job.writer_failure.message);
    }

    atomic_file_commit(job.output, job.failure);
    release(job);
    return true;
}

} // namespace

bool conversion_failed_writing() {
    return g_job.failure.writing;
}

bool convert_image_to_pcx(const Options& options, char* message, unsigned message_size) {
    g_job = Job(); // nothing of an earlier conversion carries over
    g_delete = InputToDelete();
    if (run(g_job, options)) {
        // Only the file read goes, under the name it was read by, and never the output.
        if (options.delete_input && !g_delete.is_output &&
            FileIdentity::of(options.input) == g_delete.input)
            ::unlink(options.input);
        return true;
    }
    std::snprintf(message, message_size, "%s", g_job.failure.message);
    return false;
}
