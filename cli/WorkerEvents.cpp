/*
 * Turns each run event into one line of JSON and back again. WorkerEventWriter makes each observer
 * call a compact JSON object whose "event" key is "start", "page", "renamed", "file" or "end", and
 * passes the text to the sink it was given. replayWorkerEvent reads such a line and makes the
 * matching call on another RunObserver, so events written in one process reach an observer in
 * another. The writer's keys and replayWorkerEvent's keys must stay the same, since a missing key
 * reads back as 0 or as empty text.
 */
#include "WorkerEvents.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The compact form puts no line break inside the object, so each event stays on one line of
// output.
QString compact(const QJsonObject& event) {
    return QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
}

} // namespace

void WorkerEventWriter::fileStarted(int index, int count, const QString& source) {
    lines_(compact({{"event", "start"}, {"index", index}, {"count", count}, {"source", source}}));
}

void WorkerEventWriter::pageConverted(int page, const QString& pcxPath) {
    lines_(compact({{"event", "page"}, {"page", page}, {"pcx", pcxPath}}));
}

void WorkerEventWriter::pcxRenamed(const QString& source, const QString& usualPath,
                                   const QString& chosenPath) {
    lines_(compact(
        {{"event", "renamed"}, {"source", source}, {"usual", usualPath}, {"chosen", chosenPath}}));
}

void WorkerEventWriter::fileFinished(const FileReport& report) {
    // The outcome travels as the enum's integer value, and replayWorkerEvent checks that value
    // before turning it back into an outcome.
    lines_(compact({{"event", "file"},
                    {"index", report.index},
                    {"source", report.source},
                    {"outcome", int(report.outcome)},
                    {"detail", report.detail},
                    {"converted", report.pagesConverted},
                    {"failed", report.pagesFailed},
                    {"boxes", report.errorBoxes}}));
}

void WorkerEventWriter::runFinished(const RunTotals& totals) {
    lines_(compact({{"event", "end"},
                    {"files", totals.files},
                    {"converted", totals.filesConverted},
                    {"failed", totals.filesFailed},
                    {"pages", totals.pagesConverted},
                    {"boxes", totals.errorBoxes},
                    {"skipped", totals.filesSkipped}}));
}

bool replayWorkerEvent(const QByteArray& line, RunObserver& observer) {
    // A line that is not a JSON object gives an empty object, so its event name is empty and the
    // final else returns false.
    const QJsonObject e = QJsonDocument::fromJson(line).object();
    const QString event = e.value(QLatin1String("event")).toString();
    const auto text = [&](const char* key) { return e.value(QLatin1String(key)).toString(); };
    const auto number = [&](const char* key) { return e.value(QLatin1String(key)).toInt(); };
    if (event == QLatin1String("start")) {
        observer.fileStarted(number("index"), number("count"), text("source"));
    } else if (event == QLatin1String("page")) {
        observer.pageConverted(number("page"), text("pcx"));
    } else if (event == QLatin1String("renamed")) {
        observer.pcxRenamed(text("source"), text("usual"), text("chosen"));
    } else if (event == QLatin1String("file")) {
        const int outcome = number("outcome");
        // A negative number, or one for which describeOutcome has no text, is never cast into a
        // FileOutcome.
        if (outcome < 0 || describeOutcome(FileOutcome(outcome)).isEmpty())
            return false; // not an outcome this program knows
        FileReport report;
        report.index = number("index");
        report.source = text("source");
        report.outcome = FileOutcome(outcome);
        report.detail = text("detail");
        report.pagesConverted = number("converted");
        report.pagesFailed = number("failed");
        report.errorBoxes = number("boxes");
        observer.fileFinished(report);
    } else if (event == QLatin1String("end")) {
        // The braces fill RunTotals in the order its members are declared, so these keys follow
        // the writer's order: files, filesConverted, filesFailed, pagesConverted, errorBoxes,
        // filesSkipped.
        observer.runFinished(RunTotals{number("files"), number("converted"), number("failed"),
                                       number("pages"), number("boxes"), number("skipped")});
    } else {
        return false;
    }
    return true;
}
