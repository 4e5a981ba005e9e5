// Names within one run: a document never writes over a PCX file that another document of
// the run wrote, also when the documents are converted by different processes that share
// one reservation folder.
#include "PcxNames.h"
#include "Separator.h"

#include <QTemporaryDir>
#include <QTest>

class PcxNamesTest : public QObject {
    Q_OBJECT
private slots:
    void numberedDocumentsInEveryScheme_data();
    void numberedDocumentsInEveryScheme();
    void sameBaseNameInOneProcess();
};

void PcxNamesTest::numberedDocumentsInEveryScheme_data() {
    QTest::addColumn<QString>("doc1Page11");  // the usual name of doc1.pdf's page 11
    QTest::addColumn<QString>("doc11Page1");  // the usual name of doc11.pdf's page 1
    QTest::addColumn<QString>("doc11Chosen"); // what doc11 gets, converted second
    QTest::newRow("gs and bw") << "doc1-011.pcx"
                               << "doc11-001.pcx"
                               << "doc11-001.pcx";
    QTest::newRow("acrobat") << "doc1_Page_0011.pcx"
                             << "doc11_Page_0001.pcx"
                             << "doc11_Page_0001.pcx";
    QTest::newRow("gflax") << "doc111.pcx"
                           << "doc111.pcx"
                           << "doc11_21.pcx";
}

void PcxNamesTest::numberedDocumentsInEveryScheme() {
    QFETCH(QString, doc1Page11);
    QFETCH(QString, doc11Page1);
    QFETCH(QString, doc11Chosen);
    QTemporaryDir shared;
    const QString out = platform::withTrailingSeparator(QStringLiteral("out"));
    // Two workers, each with its own names, numbering their documents from 1.
    PcxNames first;
    PcxNames second;
    first.shareThrough(shared.path());
    second.shareThrough(shared.path());
    first.beginDocument(1, platform::joinPath(QStringLiteral("in"), QStringLiteral("doc1.pdf")));
    second.beginDocument(1, platform::joinPath(QStringLiteral("in"), QStringLiteral("doc11.pdf")));

    bool renamed = true;
    QCOMPARE(first.choose(out + doc1Page11, &renamed), out + doc1Page11);
    QVERIFY(!renamed);
    QCOMPARE(second.choose(out + doc11Page1, &renamed), out + doc11Chosen);
    QCOMPARE(renamed, doc11Chosen != doc11Page1);
    // A document asking again for a name it took keeps it.
    QCOMPARE(first.choose(out + doc1Page11), out + doc1Page11);
}

void PcxNamesTest::sameBaseNameInOneProcess() {
    // The earlier document keeps the usual names; the later one its whole name, then _2.
    PcxNames names;
    const QString out = platform::withTrailingSeparator(QStringLiteral("out"));
    const QString in = QStringLiteral("in");
    names.beginDocument(1, platform::joinPath(in, QStringLiteral("report.v1.pdf")));
    QCOMPARE(names.choose(out + "report-001.pcx"), out + "report-001.pcx");
    names.beginDocument(2, platform::joinPath(in, QStringLiteral("report.v2.pdf")));
    QCOMPARE(names.choose(out + "report-001.pcx"), out + "report.v2-001.pcx");
    names.beginDocument(3,
                        platform::joinPath(QStringLiteral("sub"), QStringLiteral("report.v2.pdf")));
    QCOMPARE(names.choose(out + "report-001.pcx"), out + "report.v2_2-001.pcx");
}

QTEST_GUILESS_MAIN(PcxNamesTest)
#include "tst_pcx_names.moc"
