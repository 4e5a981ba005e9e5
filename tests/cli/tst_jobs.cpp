// A --jobs run's parts: how the documents are shared among workers, and how a worker's
// events travel to the program that started it.
#include "JobSplit.h"
#include "Separator.h"
#include "WorkerEvents.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records every event as a short text.
struct Recorder : RunObserver {
    QStringList events;
    void fileStarted(int index, int count, const QString& source) override {
        events << QStringLiteral("start %1/%2 %3").arg(index).arg(count).arg(source);
    }
    void pageConverted(int page, const QString& pcx) override {
        events << QStringLiteral("page %1 %2").arg(page).arg(pcx);
    }
    void pcxRenamed(const QString& source, const QString& usual, const QString& chosen) override {
        events << QStringLiteral("renamed %1 %2 %3").arg(source, usual, chosen);
    }
    void fileFinished(const FileReport& r) override {
        events << QStringLiteral("file %1 %2 %3 %4 %5 %6 %7")
                      .arg(r.index)
                      .arg(r.source)
                      .arg(int(r.outcome))
                      .arg(r.detail)
                      .arg(r.pagesConverted)
                      .arg(r.pagesFailed)
                      .arg(r.errorBoxes);
    }
    void runFinished(const RunTotals& t) override {
        events << QStringLiteral("end %1 %2 %3 %4 %5 %6")
                      .arg(t.files)
                      .arg(t.filesConverted)
                      .arg(t.filesFailed)
                      .arg(t.pagesConverted)
                      .arg(t.errorBoxes)
                      .arg(t.filesSkipped);
    }
};

} // namespace

class JobsTest : public QObject {
    Q_OBJECT
private slots:
    void split();
    void eventsTravel();
};

void JobsTest::split() {
    QTemporaryDir dir;
    const auto file = [&](const QString& name, int size) {
        const QString path = platform::joinPath(dir.path(), name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, 'x'));
        return QDir::toNativeSeparators(path);
    };
    const QString big = file("big.pdf", 9000);
    const QString b = file("b.pdf", 2000);
    const QString c = file("c.pdf", 2000);
    const QString doc1 = file("doc1.pdf", 3000);
    const QString doc11 = file("doc11.pdf", 3000);
    const QString same = file("report.v1.pdf", 1000);
    const QString sameAgain = file(platform::joinPath("sub", "report.v2.pdf"), 1000);
    const QStringList files{doc1, big, b, doc11, same, c, sameAgain};

    // Numbered names spread like any others: the workers reserve every name once.
    QCOMPARE(splitForWorkers({doc1, doc11}, dir.path(), 2), (QList<QStringList>{{doc1}, {doc11}}));
    // One output folder: the two reports would meet on every page and stay together.
    const QList<QStringList> oneFolder = splitForWorkers(files, dir.path(), 3);
    QCOMPARE(oneFolder.size(), 3);
    QCOMPARE(oneFolder[0], QStringList{big});
    QCOMPARE(oneFolder[1], (QStringList{doc1, b, c}));
    QCOMPARE(oneFolder[2], (QStringList{doc11, same, sameAgain}));
    // Beside their sources the reports are in folders of their own.
    const QList<QStringList> beside = splitForWorkers(files, QString(), 3);
    QCOMPARE(beside[1], (QStringList{doc1, b, same}));
    QCOMPARE(beside[2], (QStringList{doc11, c, sameAgain}));
    // Never more workers than documents, never fewer than one.
    QCOMPARE(splitForWorkers({same, sameAgain}, dir.path(), 4),
             (QList<QStringList>{{same, sameAgain}}));
    QCOMPARE(splitForWorkers(files, QString(), 1), (QList<QStringList>{files}));

    // Each document's own output folder (--keep-tree): equal names in different folders
    // spread; in one folder they stay together; without {name} in --name, one folder's
    // documents all meet.
    const QString report = file(platform::joinPath("x", "report.pdf"), 4000);
    const QString reportAgain = file(platform::joinPath("y", "report.pdf"), 4000);
    const QString other = file(platform::joinPath("y", "other.pdf"), 4000);
    const QStringList tree{report, reportAgain, other};
    const QStringList folders{"out/x", "out/y", "out/y"};
    const auto split = [&](const QStringList& outputs, bool named) {
        return splitPositionsForWorkers(
            tree, [&](int i) { return nameFamily(tree[i], outputs[i], named); }, 3);
    };
    QCOMPARE(split(folders, true), (QList<QList<int>>{{0}, {1}, {2}}));
    QCOMPARE(split({"out", "out", "out"}, true), (QList<QList<int>>{{0, 1}, {2}}));
    QCOMPARE(split(folders, false), (QList<QList<int>>{{1, 2}, {0}}));
}

void JobsTest::eventsTravel() {
    // Texts with every character a path may hold: quotes, tabs, newlines, non-ASCII.
    const QString odd = QStringLiteral("/in/\"odd\"\tname\n\u00e9t\u00e9.pdf");
    QStringList lines;
    WorkerEventWriter writer([&](const QString& line) { lines << line; });
    Recorder direct;
    for (RunObserver* o :
         {static_cast<RunObserver*>(&writer), static_cast<RunObserver*>(&direct)}) {
        o->fileStarted(1, 2, odd);
        o->pageConverted(1, QStringLiteral("/out/x-001.pcx"));
        o->pcxRenamed(odd, QStringLiteral("/out/x-001.pcx"), QStringLiteral("/out/x_2-001.pcx"));
        o->fileFinished(FileReport{1, odd, FileOutcome::ConverterFailed,
                                   QStringLiteral("disk\tfull"), 3, 1, 2});
        o->fileFinished(FileReport{2, odd, FileOutcome::NoProgress, QString(), 0, 0, 0});
        o->fileFinished(FileReport{3, odd, FileOutcome::Skipped, QString(), 0, 0, 0});
        o->runFinished(RunTotals{3, 1, 1, 3, 2, 1});
    }
    for (const QString& line : lines)
        QVERIFY2(!line.contains(QLatin1Char('\n')), qPrintable(line));
    Recorder replayed;
    for (const QString& line : lines)
        QVERIFY(replayWorkerEvent(line.toUtf8(), replayed));
    QCOMPARE(replayed.events, direct.events);
    // Anything else is no event.
    for (const QByteArray& junk : {QByteArray(), QByteArray("GPL Ghostscript"),
                                   QByteArray("{\"event\":\"file\",\"outcome\":99}")})
        QVERIFY(!replayWorkerEvent(junk, replayed));
}

QTEST_GUILESS_MAIN(JobsTest)
#include "tst_jobs.moc"
