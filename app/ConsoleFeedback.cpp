/*
 * Turns the run's feedback into terminal lines and keeps standard output for the list of written
 * PCX files. reserveStandardOutput keeps a second handle on the original standard output for
 * printOutputLine, then points the standard output descriptor at standard error, so any later
 * writer to it lands on standard error. ConsoleFeedback receives the run's progress texts and
 * messages; it prints each one on a single line through its sink, counts started files only on the
 * "Processing: " text that follows nextFileTaken, and counts the failures that the run reports.
 */
#include "ConsoleFeedback.h"

#include "EventPump.h"

#include <QRegularExpression>

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

const QString kProcessingPrefix = QStringLiteral("Processing: ");
// Stays null when duplicating or opening the descriptor fails; printOutputLine then falls back to
// stdout.
std::FILE* listing = nullptr; // the reserved standard output, once reserveStandardOutput ran

void printLine(std::FILE* stream, const QString& line) {
    // Flushing after every line keeps lines on both streams in the order they were written.
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

void printErrorLine(const QString& line) {
    printLine(stderr, line);
}
void printOutputLine(const QString& line) {
    printLine(listing ? listing : stdout, line);
}

void reserveStandardOutput() {
    // A second call changes nothing, since standard output would already point at standard error.
    if (listing)
        return;
    // Flushed first, so text still buffered for stdout goes to the original output before it is
    // redirected.
    std::fflush(stdout);
    const int kept = dup(fileno(stdout));
    if (kept < 0)
        return;
    listing = fdopen(kept, "w");
    if (!listing)
        return;
    // From here on, descriptor 1 is a copy of standard error, and programs started later inherit
    // it as their standard output.
    dup2(fileno(stderr), fileno(stdout));
}

ConsoleFeedback::ConsoleFeedback(bool quiet, LineSink errorLines)
    : quiet_(quiet), errorLines_(errorLines ? std::move(errorLines) : LineSink(printErrorLine)) {}

// "a\r\n  b \n\n" splits into "a" and "  b ", which are trimmed and joined as "a b". Lines holding
// only blanks are empty after trimming and are removed.
QString ConsoleFeedback::oneLine(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    QStringList parts = text.split(breaks, Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

QString ConsoleFeedback::progressLine(int n, int count, const QString& text) {
    // progressLine(3, 40, "Processing: report.pdf") gives "[3/40] Processing: report.pdf".
    return QStringLiteral("[%1/%2] ").arg(n).arg(count) + text;
}

void ConsoleFeedback::setProgressText(const QString& text) {
    text_ = text;
    // The text is always kept for progressText. A file is counted only once per nextFileTaken, and
    // only on a "Processing: " text; the waits that repeat that text find the flag already
    // cleared.
    if (!fileTaken_ || !text.startsWith(kProcessingPrefix))
        return;
    fileTaken_ = false;
    ++filesStarted_;
    // When quiet, the file is still counted and only the line is left out.
    if (!quiet_)
        errorLines_(progressLine(filesStarted_, fileCount_, text));
}

void ConsoleFeedback::showErrorBox(const QString& text) {
    errorLines_(QStringLiteral("Application Error: ") + oneLine(text));
}

void ConsoleFeedback::showMessage(const QString& text) {
    // The window's closing box; on a terminal the end of the program says it.
    if (text == QLatin1String("Done."))
        return;
    // This prefix is the only kind of message counted as a failure.
    if (text.startsWith(QLatin1String("Could not create PCX on ")))
        ++filesReportedFailed_;
    errorLines_(oneLine(text));
}

void ConsoleFeedback::processEvents() {
    platform::processPendingEvents();
}
