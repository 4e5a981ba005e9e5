/*
 * Keeps one status line at the bottom of a terminal stream while whole lines and other programs'
 * output are written above it. Each write erases the status with a carriage return and ESC[K
 * (clear to the end of the line), writes, and then redraws it. midLine_ tracks raw output left
 * without a line end, so the status is never drawn onto it. standardError holds the single shared
 * instance for stderr.
 */
#include "ConsoleLines.h"

#include "NativeNames.h"

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

constexpr int kDefaultColumns = 80;

bool isTerminalStream(std::FILE* stream) {
#ifdef Q_OS_UNIX
    return ::isatty(fileno(stream)) == 1;
#else
    Q_UNUSED(stream);
    // Outside Unix the stream never counts as a terminal, so no status line is drawn.
    return false;
#endif
}

int columnsOf(std::FILE* stream) {
#ifdef Q_OS_UNIX
    struct winsize size {};
    // The size query fails on a stream that is not a terminal, which falls back to 80 columns.
    if (::ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#else
    Q_UNUSED(stream);
#endif
    return kDefaultColumns;
}

void write(std::FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

ConsoleLines& ConsoleLines::standardError() {
    static ConsoleLines lines(stderr, isTerminalStream(stderr), columnsOf(stderr));
    return lines;
}

ConsoleLines::ConsoleLines(std::FILE* stream, bool terminal, int columns)
    : stream_(stream), terminal_(terminal), columns_(columns > 1 ? columns : kDefaultColumns) {}

void ConsoleLines::hideStatus() {
    if (shown_)
        write(stream_, "\r\033[K");
    shown_ = false;
}

void ConsoleLines::showStatus() {
    // Status text is cut to columns - 1 characters: 79 on an 80-column terminal.
    if (!terminal_ || status_.isEmpty() || midLine_)
        return;
    // Never wider than the terminal: a wrapped status could not be rewritten in place.
    write(stream_, "\r" + platform::textForTerminal(status_.left(columns_ - 1)) + "\033[K");
    shown_ = true;
}

void ConsoleLines::line(const QString& text) {
    hideStatus();
    if (midLine_)
        write(stream_, "\n");
    midLine_ = false;
    write(stream_, platform::textForTerminal(text + QLatin1Char('\n')));
    showStatus();
    std::fflush(stream_);
}

void ConsoleLines::status(const QString& text) {
    if (!terminal_ || ended_)
        return;
    status_ = text;
    if (midLine_) {
        write(stream_, "\n");
        midLine_ = false;
    }
    showStatus();
    std::fflush(stream_);
}

void ConsoleLines::clearStatus() {
    hideStatus();
    status_.clear();
    std::fflush(stream_);
}

void ConsoleLines::raw(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    hideStatus();
    write(stream_, bytes);
    // An empty write returns early above, so this looks only at output that was actually written.
    midLine_ = !bytes.endsWith('\n');
    showStatus();
    std::fflush(stream_);
}

void ConsoleLines::endStatus() {
    clearStatus();
    ended_ = true;
}

void ConsoleLines::aboveStatus(const std::function<void()>& write) {
    hideStatus();
    std::fflush(stream_);
    write();
    showStatus();
    std::fflush(stream_);
}
