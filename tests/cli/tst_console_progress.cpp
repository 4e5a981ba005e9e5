// Progress and summary on standard error, the status line of a terminal, and error boxes
// folded into the failure lines.
#include "ConsoleLines.h"
#include "ConsoleProgress.h"
#include "ErrorBoxLines.h"

#include <QByteArray>
#include <QStringList>
#include <QTest>

#include <cstdio>

namespace {

// A successful report with the given page count: no detail, no failed pages, no error boxes.
FileReport converted(int index, const QString& source, int pages) {
    return FileReport{index, source, FileOutcome::Converted, QString(), pages, 0, 0};
}

// A failure that converted nothing. Its detail stays empty unless one is given.
FileReport failed(int index, const QString& source, FileOutcome outcome,
                  const QString& detail = QString()) {
    return FileReport{index, source, outcome, detail, 0, 0, 0};
}

// Records the events it is told, as short texts.
struct Recorder : RunObserver {
    // Each event becomes one short text, in the order the events arrive.
    QStringList events;
    void fileStarted(int index, int, const QString& source) override {
        events << QStringLiteral("start %1 %2").arg(index).arg(source);
    }
    void fileFinished(const FileReport& r) override {
        // Only the source and the detail are kept, so the test can see which detail ErrorBoxLines
        // passed on.
        events << QStringLiteral("finish %1 %2").arg(r.source, r.detail);
    }
    // Only the file count is kept from the totals.
    void runFinished(const RunTotals& t) override {
        events << QStringLiteral("end %1").arg(t.files);
    }
};

} // namespace

class ConsoleProgressTest : public QObject {
    Q_OBJECT
private slots:
    void linesWhenNotATerminal();
    void skippedFiles();
    void statusOnATerminal();
    void workersAtOnce();
    void duration_data();
    void duration();
    void errorBoxesJoinTheFailureLine();
    void statusLineIsRewrittenInPlace();
};

// The status sink fails the test if it is ever called. Output left as not a terminal must
// therefore produce plain lines only. The lambda clock returns `now` in milliseconds, so the test
// sets the time itself.
void ConsoleProgressTest::linesWhenNotATerminal() {
    QStringList lines;
    ConsoleProgress::Output out;
    out.line = [&](const QString& l) { lines << l; };
    out.status = [&](const QString& s) { QFAIL(qPrintable(s)); };
    qint64 now = 0;
    ConsoleProgress progress(3, 1, 0, out, {}, [&] { return now; });
    progress.fileStarted(1, 3, QStringLiteral("/in/a.pdf"));
    progress.pageConverted(1, QStringLiteral("/o/a-001.pcx"));
    progress.fileFinished(converted(1, QStringLiteral("/in/a.pdf"), 1));
    progress.fileStarted(2, 3, QStringLiteral("/in/b.pdf"));
    progress.fileFinished(failed(2, QStringLiteral("/in/b.pdf"), FileOutcome::NotFound));
    progress.fileStarted(3, 3, QStringLiteral("/in/c.pdf"));
    for (int page = 1; page <= 1483; ++page)
        progress.pageConverted(page, QString());
    progress.fileFinished(converted(3, QStringLiteral("/in/c.pdf"), 1483));
    // 92400 ms is 92.4 s, which the summary shows as "1 min 32 s".
    now = 92400;
    // 1484 pages is the 1 page of a.pdf plus the 1483 pages of c.pdf.
    progress.runFinished(RunTotals{3, 2, 1, 1484, 0});
    // A failed file has its failure line from the report, not a progress line.
    QCOMPARE(lines, (QStringList{
                        QStringLiteral("[1/3] /in/a.pdf: 1 page"),
                        QStringLiteral("[3/3] /in/c.pdf: 1483 pages"),
                        QStringLiteral("rastrelle: 2 files converted (1484 pages) in 1 min 32 s, "
                                       "1 file failed"),
                    }));
}

// status is left unset because this output is not a terminal. The clock stands still at 1500 ms,
// so the summary reads "in 1.5 s".
void ConsoleProgressTest::skippedFiles() {
    // Done by an earlier run (--skip-existing): a line each, counted apart in the summary.
    QStringList lines;
    ConsoleProgress::Output out;
    out.line = [&](const QString& l) { lines << l; };
    qint64 now = 1500;
    ConsoleProgress progress(2, 1, 0, out, {}, [&] { return now; });
    progress.fileStarted(1, 2, QStringLiteral("/in/a.pdf"));
    progress.fileFinished(failed(1, QStringLiteral("/in/a.pdf"), FileOutcome::Skipped));
    progress.fileStarted(2, 2, QStringLiteral("/in/b.pdf"));
    progress.pageConverted(1, QString());
    progress.fileFinished(converted(2, QStringLiteral("/in/b.pdf"), 1));
    RunTotals totals{2, 1, 0, 1, 0};
    // filesSkipped is set apart from the five-field initializer. A skipped file counts as neither
    // converted nor failed, so the summary still says "0 files failed".
    totals.filesSkipped = 1;
    progress.runFinished(totals);
    QCOMPARE(lines, (QStringList{
                        QStringLiteral("[1/2] /in/a.pdf: skipped, done before"),
                        QStringLiteral("[2/2] /in/b.pdf: 1 page"),
                        QStringLiteral("rastrelle: 1 file converted (1 page) in 1.5 s, 0 files "
                                       "failed, 1 skipped (done before)"),
                    }));
}

// On a terminal, progress goes to the status sink and shows the file's base name, not its full
// path. Only the summary becomes a line.
void ConsoleProgressTest::statusOnATerminal() {
    QStringList lines, status;
    ConsoleProgress::Output out;
    out.terminal = true;
    out.line = [&](const QString& l) { lines << l; };
    out.status = [&](const QString& s) { status << s; };
    out.clearStatus = [&] { status << QStringLiteral("(cleared)"); };
    qint64 now = 0;
    // Pages 2 to 5 of a 40-page document: four pages expected.
    ConsoleProgress progress(
        2, 2, 5, out, [](const QString&) { return 40; }, [&] { return now; });
    progress.fileStarted(1, 2, QStringLiteral("/in/big.pdf"));
    QCOMPARE(status.last(), QStringLiteral("[1/2] big.pdf"));
    now = 500;
    progress.pageConverted(1, QString());
    // The page range 2 to 5 gives four expected pages, so the first page shows as 1/4.
    QCOMPARE(status.last(), QStringLiteral("[1/2] big.pdf  page 1/4"));
    now = 550; // too soon to rewrite the line
    progress.pageConverted(2, QString());
    // The call 50 ms after the previous rewrite left the status unchanged, so there are still just
    // two entries.
    QCOMPARE(status.size(), 2);
    now = 4000; // half of the files' work done in 4 s: 4 s left
    progress.pageConverted(3, QString());
    progress.pageConverted(4, QString());
    progress.fileFinished(converted(1, QStringLiteral("/in/big.pdf"), 4));
    // Finishing a file replaces the file's status with a count of finished files.
    QCOMPARE(status.last(), QStringLiteral("1 of 2 files done"));
    now = 4100;
    progress.fileStarted(2, 2, QStringLiteral("/in/small.pdf"));
    // Four pages in about 4 s gives 1.0 pages/s. With half the work done in 4 s, about 4 s is
    // left, shown as 0:04.
    QCOMPARE(status.last(), QStringLiteral("[2/2] small.pdf  1.0 pages/s  0:04 left"));
    progress.runFinished(RunTotals{2, 1, 1, 4, 0});
    // The end of the run wipes the status line rather than leaving the last text behind.
    QCOMPARE(status.last(), QStringLiteral("(cleared)"));
    QCOMPARE(lines.size(), 1); // the summary alone: converted files are on standard output
    // The clock reads 4100 ms at the end, so the duration is "4.1 s".
    QVERIFY(lines[0].startsWith(QStringLiteral("rastrelle: 1 file converted (4 pages) in 4.1 s")));
}

// Each worker gets its own observer, so the two workers' interleaved events stay apart. Lines
// appear in the order files finish: b.pdf first, even though it started second. Each line counts
// only its own worker's pages.
void ConsoleProgressTest::workersAtOnce() {
    QStringList lines;
    ConsoleProgress::Output out;
    out.line = [&](const QString& l) { lines << l; };
    ConsoleProgress progress(2, 1, 0, out, {}, [] { return qint64(0); });
    RunObserver& one = progress.worker(1);
    RunObserver& two = progress.worker(2);
    one.fileStarted(1, 2, QStringLiteral("/a.pdf"));
    two.fileStarted(2, 2, QStringLiteral("/b.pdf"));
    two.pageConverted(1, QString());
    one.pageConverted(1, QString());
    one.pageConverted(2, QString());
    two.fileFinished(converted(2, QStringLiteral("/b.pdf"), 1));
    one.fileFinished(converted(1, QStringLiteral("/a.pdf"), 2));
    QCOMPARE(lines, (QStringList{QStringLiteral("[2/2] /b.pdf: 1 page"),
                                 QStringLiteral("[1/2] /a.pdf: 2 pages")}));
}

// Below 60000 ms the duration shows tenths of a second. From one minute it shows minutes and
// two-digit seconds; from one hour, hours and two-digit minutes. 7500000 ms is 125 min, or "2 h 05
// min".
void ConsoleProgressTest::duration_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("below a second") << qint64(420) << "0.4 s";
    QTest::newRow("seconds") << qint64(59949) << "59.9 s";
    QTest::newRow("a minute") << qint64(60000) << "1 min 00 s";
    QTest::newRow("minutes") << qint64(92400) << "1 min 32 s";
    QTest::newRow("hours") << qint64(7500000) << "2 h 05 min";
}

void ConsoleProgressTest::duration() {
    QFETCH(qint64, ms);
    // QTEST compares against the current row's "text" column.
    QTEST(ConsoleProgress::duration(ms), "text");
}

// The box from /missing.pdf is neither printed nor passed on, since its NotFound detail stays
// empty. Inside a file, the first box fills an empty detail and later boxes are dropped. A detail
// the report already has wins over any box. A non-empty text from the third callback replaces the
// detail, as for /short.pdf.
void ConsoleProgressTest::errorBoxesJoinTheFailureLine() {
    Recorder next;
    QStringList printed;
    ErrorBoxLines boxes(
        next, [&](const QString& l) { printed << l; },
        [](const FileReport& r) {
            return r.source == QLatin1String("/short.pdf") ? QStringLiteral("short") : QString();
        });
    boxes.errorBox(QStringLiteral("before any file")); // printed at once
    boxes.fileStarted(1, 4, QStringLiteral("/missing.pdf"));
    boxes.errorBox(QStringLiteral("File not found"));
    boxes.fileFinished(failed(1, QStringLiteral("/missing.pdf"), FileOutcome::NotFound));
    boxes.fileStarted(2, 4, QStringLiteral("/odd.pdf"));
    boxes.errorBox(QStringLiteral("Odd failure"));
    boxes.errorBox(QStringLiteral("and its echo"));
    boxes.fileFinished(failed(2, QStringLiteral("/odd.pdf"), FileOutcome::RendererFailed));
    boxes.fileStarted(3, 4, QStringLiteral("/said.pdf"));
    boxes.errorBox(QStringLiteral("box"));
    boxes.fileFinished(failed(3, QStringLiteral("/said.pdf"), FileOutcome::RendererFailed,
                              QStringLiteral("gs: no")));
    boxes.fileStarted(4, 4, QStringLiteral("/short.pdf"));
    boxes.fileFinished(failed(4, QStringLiteral("/short.pdf"), FileOutcome::RendererFailed,
                              QStringLiteral("no page could be rendered")));
    // The totals reach the next observer unchanged.
    boxes.runFinished(RunTotals{4, 0, 4, 0, 4});
    QCOMPARE(printed, QStringList{QStringLiteral("rastrelle: error: before any file")});
    QCOMPARE(next.events, (QStringList{"start 1 /missing.pdf", "finish /missing.pdf ",
                                       "start 2 /odd.pdf", "finish /odd.pdf Odd failure",
                                       "start 3 /said.pdf", "finish /said.pdf gs: no",
                                       "start 4 /short.pdf", "finish /short.pdf short", "end 4"}));
}

// Twelve columns leave eleven characters of status. Each status is "\r", the cut text, then
// "\033[K", which erases the rest of the row. A line erases the status, ends with "\n", then
// redraws the status. raw() erases the status and writes without a newline, so the next status
// first ends that line with "\n". clearStatus leaves "\r\033[K".
void ConsoleProgressTest::statusLineIsRewrittenInPlace() {
    std::FILE* file = std::tmpfile();
    QVERIFY(file);
    ConsoleLines lines(file, true, 12);
    lines.status(QStringLiteral("[1/2] a very long status"));
    lines.line(QStringLiteral("a failure"));
    lines.raw("renderer says");
    lines.status(QStringLiteral("[2/2] b"));
    lines.clearStatus();
    std::rewind(file);
    QByteArray written(4096, '\0');
    // The buffer is cut down to the bytes fread actually returned.
    written.truncate(qsizetype(std::fread(written.data(), 1, size_t(written.size()), file)));
    std::fclose(file);
    // Cut to the width, taken away for a line and put back under it; a renderer's unfinished
    // line is ended before the status comes back.
    QCOMPARE(written, QByteArray("\r[1/2] a ver\033[K"
                                 "\r\033[Ka failure\n\r[1/2] a ver\033[K"
                                 "\r\033[Krenderer says"
                                 "\n\r[2/2] b\033[K"
                                 "\r\033[K"));
    // Not a terminal: no status at all.
    std::FILE* plain = std::tmpfile();
    // Without a terminal, status() writes nothing and line() writes the text and "\n".
    ConsoleLines log(plain, false);
    log.status(QStringLiteral("x"));
    log.line(QStringLiteral("y"));
    std::rewind(plain);
    char buffer[16] = {};
    QCOMPARE(QByteArray(buffer, int(std::fread(buffer, 1, sizeof buffer, plain))),
             QByteArray("y\n"));
    std::fclose(plain);
}

QTEST_GUILESS_MAIN(ConsoleProgressTest)
#include "tst_console_progress.moc"
