/*
 * Turns run events into progress lines on standard error. Started, page and finished events come
 * from worker 0 through this object's own RunObserver methods, or from other workers through the
 * observers that worker() hands out. Each event updates `active_`, a hash of the documents under
 * way keyed by worker number. On a terminal, each event rewrites one status line built from that
 * hash, at most once per kStatusIntervalMs except when a document starts, shows its first page or
 * ends. Elsewhere, each converted or skipped file gets a line when it ends. runFinished clears the
 * status line and prints the summary, timed by the clock read in the constructor.
 */
#include "ConsoleProgress.h"

#include "PathUtils.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

constexpr qint64 kStatusIntervalMs = 100; // a terminal line rewritten more often is a blur

// The noun agrees with the number: 1 gives "1 page", while 0 gives "0 pages".
QString count(int n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// "0:42", "1:02:03"
QString clockTime(qint64 seconds) {
    // Minutes are padded to two digits only when hours are shown: 62 s gives "1:02", and 3723 s
    // gives h 1, m 2, s 3, so "1:02:03".
    const qint64 h = seconds / 3600;
    const qint64 m = seconds / 60 % 60;
    const qint64 s = seconds % 60;
    const QString ms = QStringLiteral("%1:%2")
                           .arg(m, h ? 2 : 1, 10, QLatin1Char('0'))
                           .arg(s, 2, 10, QLatin1Char('0'));
    return h ? QString::number(h) + QLatin1Char(':') + ms : ms;
}

} // namespace

class ConsoleProgress::WorkerObserver : public RunObserver {
public:
    WorkerObserver(ConsoleProgress& progress, int number) : progress_(progress), number_(number) {}
    void fileStarted(int, int, const QString& source) override {
        progress_.started(number_, source);
    }
    void pageConverted(int, const QString&) override { progress_.page(number_); }
    void fileFinished(const FileReport& report) override { progress_.finished(number_, report); }

private:
    ConsoleProgress& progress_;
    int number_;
};

ConsoleProgress::ConsoleProgress(int fileCount, int firstPage, int lastPage, Output output,
                                 PageCounter pageCount, Clock clock)
    : fileCount_(fileCount), firstPage_(std::max(1, firstPage)), lastPage_(lastPage),
      out_(std::move(output)), pageCount_(std::move(pageCount)), clock_(std::move(clock)) {
    // With no clock given, a timer is started here; the lambda shares ownership of it, so it lives
    // as long as `clock_`.
    if (!clock_) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        clock_ = [timer] { return timer->elapsed(); };
    }
    clock_(); // the run's time counts from here
}

ConsoleProgress::~ConsoleProgress() = default;

RunObserver& ConsoleProgress::worker(int number) {
    // Each observer is held through a pointer, so the reference returned stays valid when
    // `workers_` grows.
    workers_.push_back(std::make_unique<WorkerObserver>(*this, number));
    return *workers_.back();
}

void ConsoleProgress::fileStarted(int, int, const QString& source) {
    started(0, source);
}
void ConsoleProgress::pageConverted(int, const QString&) {
    page(0);
}
void ConsoleProgress::fileFinished(const FileReport& report) {
    finished(0, report);
}

// A document of 10 pages with first 3 and last 0 gives 10 - 3 + 1 = 8 pages; a last page of 20 is
// cut to 10 the same way; first 12 gives 0. When the count is unknown, only an explicit last page
// gives a number.
int ConsoleProgress::expectedPages(const QString& source) const {
    const int total = pageCount_ ? pageCount_(source) : 0;
    if (total <= 0)
        return lastPage_ > 0 ? lastPage_ - firstPage_ + 1 : 0;
    const int last = lastPage_ > 0 ? std::min(lastPage_, total) : total;
    return std::max(0, last - firstPage_ + 1);
}

void ConsoleProgress::started(int worker, const QString& source) {
    Document& document = active_[worker];
    // A worker's new document replaces its entry, and the index counts starts across all workers.
    // Only the status line uses the expected count, so it is not read off a terminal.
    document = Document{source, ++started_, out_.terminal ? expectedPages(source) : 0, 0};
    shownWorker_ = worker;
    showStatus(true);
}

void ConsoleProgress::page(int worker) {
    ++pages_;
    const int done = ++active_[worker].done;
    shownWorker_ = worker;
    showStatus(done == 1); // a document's first page shows at once, the others in time
}

void ConsoleProgress::finished(int worker, const FileReport& report) {
    const Document document = active_.take(worker);
    ++filesDone_;
    // Failed files get no line here.
    if (!out_.terminal && (report.succeeded() || report.skipped()))
        out_.line(QStringLiteral("[%1/%2] ").arg(document.index).arg(fileCount_) + report.source +
                  QStringLiteral(": ") +
                  (report.skipped() ? describeOutcome(report.outcome)
                                    : count(report.pagesConverted, "page", "pages")));
    // The shown worker moves to whichever document comes first in hash order, which is not
    // necessarily the oldest.
    if (!active_.isEmpty())
        shownWorker_ = active_.constBegin().key();
    showStatus(true);
}

void ConsoleProgress::showStatus(bool now) {
    if (!out_.terminal)
        return;
    const qint64 time = clock_();
    // A routine update within kStatusIntervalMs of the last status line is dropped; -1 means no
    // line has been shown yet.
    if (!now && lastStatus_ >= 0 && time - lastStatus_ < kStatusIntervalMs)
        return;
    lastStatus_ = time;
    out_.status(statusText());
}

QString ConsoleProgress::statusText() const {
    const auto shown = active_.constFind(shownWorker_);
    if (shown == active_.constEnd())
        return QStringLiteral("%1 of %2 files done").arg(filesDone_).arg(fileCount_);
    const Document& document = *shown;
    QString text = QStringLiteral("[%1/%2] ").arg(document.index).arg(fileCount_) +
                   GetFileName(document.source);
    if (document.done > 0) {
        text += QStringLiteral("  page ") + QString::number(document.done);
        if (document.expected > 0)
            text += QLatin1Char('/') + QString::number(document.expected);
    }
    const double seconds = clock_() / 1000.0;
    // Pages per second are averaged over the whole run: 150 pages in 30 s gives "5.0 pages/s".
    if (pages_ > 0 && seconds >= 1.0)
        text += QStringLiteral("  %1 pages/s").arg(pages_ / seconds, 0, 'f', 1);
    // The share of the files done, counting the documents under way by their pages.
    double done = filesDone_;
    for (const Document& d : active_)
        if (d.expected > 0)
            done += std::min(1.0, double(d.done) / d.expected);
    // The time left assumes the rest goes at the pace so far. With 10 files, 2 done and one at
    // page 50 of 100, done is 2.5 and share is 0.25. After 30 s, 30 * 0.75 / 0.25 = 90, which is
    // shown as "1:30 left".
    if (done > 0.0 && seconds >= 2.0 && fileCount_ > 0) {
        const double share = done / fileCount_;
        text += QStringLiteral("  ") + clockTime(qint64(seconds * (1.0 - share) / share + 0.5)) +
                QStringLiteral(" left");
    }
    return text;
}

void ConsoleProgress::runFinished(const RunTotals& totals) {
    // The status line is cleared first, so the summary does not land on it.
    if (out_.clearStatus)
        out_.clearStatus();
    if (totals.files > 0)
        out_.line(QStringLiteral("rastrelle: ") + summary(totals, clock_()));
}

QString ConsoleProgress::summary(const RunTotals& totals, qint64 milliseconds) {
    return count(totals.filesConverted, "file", "files") + QStringLiteral(" converted (") +
           count(totals.pagesConverted, "page", "pages") + QStringLiteral(") in ") +
           duration(milliseconds) + QStringLiteral(", ") +
           count(totals.filesFailed, "file", "files") + QStringLiteral(" failed") +
           (totals.filesSkipped > 0
                ? QStringLiteral(", %1 skipped (done before)").arg(totals.filesSkipped)
                : QString());
}

// Below a minute, tenths of a second are shown. Up to an hour, the time is rounded to whole
// seconds: 92000 ms gives "1 min 32 s". Beyond that it is rounded to minutes: 7500 s gives (7500 +
// 30) / 60 = 125 minutes, "2 h 05 min".
QString ConsoleProgress::duration(qint64 milliseconds) {
    if (milliseconds < 60 * 1000)
        return QStringLiteral("%1 s").arg(milliseconds / 1000.0, 0, 'f', 1);
    const qint64 seconds = (milliseconds + 500) / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s")
            .arg(seconds / 60)
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    const qint64 minutes = (seconds + 30) / 60;
    return QStringLiteral("%1 h %2 min")
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
