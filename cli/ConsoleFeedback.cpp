#include "ConsoleFeedback.h"

#include "ConsoleLines.h"
#include "EventPump.h"
#include "NativeNames.h"
#include "StopSignals.h"

#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

std::FILE* listing = nullptr; // the reserved standard output, once reserveStandardOutput ran

// A reader of standard output that went away (| head -1) ends the run as SIGPIPE would:
// the signal itself is ignored once Qt has written to a program the run started.
void flushOutput(std::FILE* stream) {
    errno = 0;
    if (std::fflush(stream) != 0 && errno == EPIPE)
        stopAsOnSignal(SIGPIPE);
}

void printLine(std::FILE* stream, const QString& line) {
    std::fputs(platform::textForTerminal(line + QLatin1Char('\n')).constData(), stream);
    flushOutput(stream);
}

} // namespace

void printErrorLine(const QString& line) {
    ConsoleLines::standardError().line(line);
}
void printOutputLine(const QString& line) {
    printLine(listing ? listing : stdout, line);
}
void printOutputPath(const QString& path, bool nulTerminated) {
    std::FILE* stream = listing ? listing : stdout;
    const QByteArray bytes = platform::textForTerminal(path);
    const auto write = [&] {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
        std::fputc(nulTerminated ? '\0' : '\n', stream);
        flushOutput(stream);
    };
    // On the terminal that shows the progress line, a path must not land on that line.
    if (isatty(fileno(stream)) == 1)
        ConsoleLines::standardError().aboveStatus(write);
    else
        write();
}

bool writeOutputBytes(const QByteArray& bytes) {
    std::FILE* stream = listing ? listing : stdout;
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    errno = 0;
    if (std::fflush(stream) != 0) {
        if (errno == EPIPE)
            stopAsOnSignal(SIGPIPE);
        return false;
    }
    return written;
}

void reserveStandardOutput() {
    if (listing)
        return;
    std::fflush(stdout);
    const int kept = dup(fileno(stdout));
    if (kept < 0)
        return;
    listing = fdopen(kept, "w");
    if (!listing)
        return;
    dup2(fileno(stderr), fileno(stdout));
}

ConsoleFeedback::ConsoleFeedback(LineSink errorLines)
    : errorLines_(errorLines ? std::move(errorLines) : LineSink(printErrorLine)) {}

QString ConsoleFeedback::oneLine(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    QStringList parts = text.split(breaks, Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

QString ConsoleFeedback::errorOf(const QString& boxText) {
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    return boxText.split(breaks, Qt::SkipEmptyParts).value(0).trimmed();
}

void ConsoleFeedback::showErrorBox(const QString& text) {
    if (errorBoxes_)
        return errorBoxes_(errorOf(text));
    errorLines_(QStringLiteral("rastrelle: error: ") + errorOf(text));
}

void ConsoleFeedback::showMessage(const QString& text) {
    errorLines_(QStringLiteral("rastrelle: ") + oneLine(text));
}

void ConsoleFeedback::showRunMessage(RunMessage kind, const QString& text) {
    // Failed files and the end of the run are reported from the run's events.
    if (kind == RunMessage::CouldNotCreatePcx || kind == RunMessage::Done)
        return;
    showMessage(text);
}

void ConsoleFeedback::processEvents() {
    platform::processPendingEvents();
}
