/*
 * These tests run PDF_To_JPG_GFAX on a real PDF through a Sandbox, whose ctx carries the user's
 * choices in, and whose state, handed-over pages and feedback record what happened. initTestCase
 * makes a single four-page PDF that every case shares. The page sizes in kPages let each output
 * image be checked against its page at 72 dpi. The cases cover how the pages text is parsed and
 * rounded, stopping mid-run, page ranges and per-page resolutions. They also cover pages past the
 * document's end, refused counts, failing loads and an empty registry, each checked through output
 * names, PCX names, pagesCreated and the box steps.
 */
#include "EmptyRegistry.h"
#include "GflAxRasteriser.h"
#include "PdfFixtures.h"
#include "Sandbox.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Four pages of different sizes (points): at 72 dpi each page image has these pixels.
static const QList<QSize> kPages{{200, 300}, {300, 200}, {250, 250}, {180, 220}};

// fixtures_ lives as long as the test object, so the PDF made in initTestCase stays on disk for
// every later case, each of which reads pdf_.
class GflAxRasteriserTest : public QObject {
    Q_OBJECT

    QTemporaryDir fixtures_;
    QString pdf_; // four pages, named so that its base name is "report"

    // Builds paths inside the fixtures folder, including names that were never written, such as
    // absent.pdf.
    QString fixture(const QString& name) const {
        return platform::joinPath(fixtures_.path(), name);
    }

private slots:
    // Without Ghostscript no PDF can be made, so the whole class is skipped rather than failed.
    void initTestCase() {
        if (fixtures::ghostscript().isEmpty())
            QSKIP("Ghostscript is needed to make the test documents");
        // The file name has two dots, and the expected PCX names start with report alone, so the
        // base name is cut at the first dot.
        QVERIFY(fixtures::makePdf(fixtures_.path(), QStringLiteral("report.final.pdf"), kPages));
        pdf_ = fixture(QStringLiteral("report.final.pdf"));
    }

    // The count text is read like a leading number: blanks and a plus sign are skipped and
    // trailing text is ignored. Halves round to even, so 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0.
    // Empty, non-numeric or negative text yields no pages.
    void pageCount_data() {
        QTest::addColumn<QString>("pagesText");
        QTest::addColumn<int>("expectedPages");
        QTest::newRow("whole number") << "3" << 3;
        QTest::newRow("half rounds down to even") << "2.5" << 2;
        QTest::newRow("half rounds up to even") << "3.5" << 4;
        QTest::newRow("below half") << "1.4" << 1;
        QTest::newRow("leading blanks and sign") << "  +2" << 2;
        QTest::newRow("number followed by text") << "1.9 pages" << 2;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no number") << "abc" << 0;
        QTest::newRow("negative") << "-3" << 0;
        QTest::newRow("half rounds to zero") << "0.5" << 0;
    }
    void pageCount() {
        QFETCH(QString, pagesText);
        QFETCH(int, expectedPages);
        Sandbox box;
        box.choices.pages = pagesText;
        // Setting the flag to true first proves that the run rewrites it, clearing it on the rows
        // that make no page.
        box.state.pagesCreated = true; // left over from an earlier document
        PDF_To_JPG_GFAX(pdf_, box.ctx);

        // The page images carry the page number alone; the PCX names, the document's.
        QStringList expected, pcxNames;
        // PCX names carry the bare number with no separator or padding, so page 1 becomes
        // report1.pcx.
        for (int n = 1; n <= expectedPages; ++n) {
            expected << QStringLiteral("page%1.jpg").arg(n);
            pcxNames << QStringLiteral("report%1.pcx").arg(n);
        }
        QCOMPARE(box.outputNames(), expected);
        QCOMPARE(box.pages.pcxNames, pcxNames);
        for (int n = 1; n <= expectedPages; ++n)
            QCOMPARE(box.imageSize(expected.at(n - 1)), kPages.at(n - 1));
        QCOMPARE(box.state.pagesCreated, expectedPages > 0);
        QCOMPARE(box.feedback.boxSteps, QList<int>());
        QCOMPARE(box.feedback.messages, QStringList());
    }

    // A run asked to stop wants no page after the one just handed over.
    void stopsAfterThePageHandedOver() {
        Sandbox box;
        box.choices.pages = QStringLiteral("4");
        // Called as each page image is handed over. Setting stopRequested on page2.jpg must end
        // the run there, so pages 3 and 4 are never written and no box appears.
        box.pages.onPage = [&](const QString& name) {
            if (name == QLatin1String("page2.jpg"))
                box.state.stopRequested = true;
        };
        PDF_To_JPG_GFAX(pdf_, box.ctx);
        QCOMPARE(box.pages.names, (QStringList{"page1.jpg", "page2.jpg"}));
        QCOMPARE(box.outputNames(), (QStringList{"page1.jpg", "page2.jpg"}));
        QCOMPARE(box.feedback.boxSteps, QList<int>());
    }

    // The range narrows the pages the pages box names; names keep the page numbers.
    void pageRange_data() {
        QTest::addColumn<QString>("pagesText");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<int>>("pages");
        // The count from the pages box acts as the last page number, and last 0 means no further
        // limit. So from page 3 with a count of 4 gives pages 3 and 4, while from page 3 with a
        // count of 2 gives nothing.
        QTest::newRow("pages 2 to 3") << "4" << 2 << 3 << QList<int>{2, 3};
        QTest::newRow("from page 3") << "4" << 3 << 0 << QList<int>{3, 4};
        QTest::newRow("the pages box ends it") << "2" << 1 << 3 << QList<int>{1, 2};
        QTest::newRow("nothing left") << "2" << 3 << 0 << QList<int>();
    }
    void pageRange() {
        QFETCH(QString, pagesText);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<int>, pages);
        Sandbox box;
        box.choices.pages = pagesText;
        box.choices.first = first;
        box.choices.last = last;
        PDF_To_JPG_GFAX(pdf_, box.ctx);
        QStringList expected;
        for (int page : pages)
            expected << QStringLiteral("page%1.jpg").arg(page);
        QCOMPARE(box.outputNames(), expected);
        for (int page : pages)
            QCOMPARE(box.imageSize(QStringLiteral("page%1.jpg").arg(page)), kPages.at(page - 1));
        QCOMPARE(box.state.pagesCreated, !pages.isEmpty());
        QCOMPARE(box.feedback.boxSteps, QList<int>());
    }

    // One resolution text is read per page, three reads for three pages, each parsed like the
    // count. For example, 144 dpi doubles page 2's 300x200 points to 600x400 pixels, and " 36"
    // halves page 3's 250x250 to 125x125.
    void resolutionIsReadBeforeEveryPage() {
        Sandbox box;
        box.choices.pages = QStringLiteral("3");
        box.choices.resolutions = {QStringLiteral("72"), QStringLiteral("144 dpi"),
                                   QStringLiteral(" 36")};
        // The resolution each page was rendered at goes with it, for its PCX file.
        QList<double> resolutions;
        // Captures state.pageResolution at the moment each page is handed over. This proves the
        // state holds that page's resolution rather than the last one read.
        box.pages.onPage = [&](const QString&) { resolutions << box.state.pageResolution; };
        PDF_To_JPG_GFAX(pdf_, box.ctx);
        QCOMPARE(box.choices.resolutionReads, 3);
        QCOMPARE(box.imageSize(QStringLiteral("page1.jpg")), kPages.at(0));
        QCOMPARE(box.imageSize(QStringLiteral("page2.jpg")), kPages.at(1) * 2);
        QCOMPARE(box.imageSize(QStringLiteral("page3.jpg")), kPages.at(2) / 2);
        QCOMPARE(resolutions, QList<double>({72, 144, 36}));
    }

    // A resolution of its own down (the command line's XxY), one page after the other and
    // on renderers side by side alike.
    void resolutionDown_data() {
        QTest::addColumn<int>("renderers");
        QTest::newRow("one renderer") << 1;
        QTest::newRow("two renderers") << 2;
    }
    // With down set, the across resolution comes from the text (144) and the down resolution from
    // choices.down (36). Page 1's 200x300 points therefore become 400x150 pixels. Both rows, one
    // renderer and two, must give the same names and sizes.
    void resolutionDown() {
        QFETCH(int, renderers);
        Sandbox box;
        box.choices.pages = QStringLiteral("3");
        box.choices.resolutions = {QStringLiteral("144")};
        box.choices.down = 36.0;
        box.choices.renderers = renderers;
        PDF_To_JPG_GFAX(pdf_, box.ctx);
        QCOMPARE(box.outputNames(), QStringList({"page1.jpg", "page2.jpg", "page3.jpg"}));
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(box.imageSize(QStringLiteral("page%1.jpg").arg(n)),
                     QSize(kPages.at(n - 1).width() * 2, kPages.at(n - 1).height() / 2));
        QCOMPARE(box.state.pageResolution, 144.0); // across
        QCOMPARE(box.state.pageResolutionDown, 36.0);
        QCOMPARE(box.feedback.boxSteps, QList<int>());
    }

    // Pages past the end fail one by one; the save after a failed load must not write the
    // page loaded before it again.
    void countBeyondTheDocument() {
        // A count of 6 on a four-page document writes pages 1 to 4. Pages 5 and 6 then fail
        // separately, each adding the pair 112, 116.
        Sandbox box;
        box.choices.pages = QStringLiteral("6");
        PDF_To_JPG_GFAX(pdf_, box.ctx);
        QCOMPARE(box.outputNames(),
                 QStringList({"page1.jpg", "page2.jpg", "page3.jpg", "page4.jpg"}));
        // errorBoxes runs parallel to boxSteps, so index 0 is page 5's first box and index 2 is
        // page 6's first box.
        QCOMPARE(box.feedback.boxSteps, QList<int>({112, 116, 112, 116}));
        QVERIFY(box.feedback.errorBoxes.at(0).contains(QStringLiteral("Page 5")));
        QVERIFY(box.feedback.errorBoxes.at(2).contains(QStringLiteral("Page 6")));
        QVERIFY(box.state.pagesCreated);
    }

    // Counts above 32767 are refused with one message. 32767.5 rounds half to even, giving 32768,
    // which is one past the limit.
    void refusedCount_data() {
        QTest::addColumn<QString>("pagesText");
        QTest::newRow("far too many") << "40000";
        QTest::newRow("rounds up past the limit") << "32767.5";
    }
    void refusedCount() {
        QFETCH(QString, pagesText);
        Sandbox box;
        box.choices.pages = pagesText;
        PDF_To_JPG_GFAX(pdf_, box.ctx);
        QCOMPARE(box.feedback.messages.size(), 1);
        QVERIFY(box.feedback.messages.at(0).contains(QStringLiteral("32767")));
        QCOMPARE(box.outputNames(), QStringList());
        // Zero resolution reads shows the count is refused before the first page is even started.
        QCOMPARE(box.choices.resolutionReads, 0);
        QCOMPARE(box.feedback.boxSteps, QList<int>());
        QVERIFY(!box.state.pagesCreated);
    }

    // Every row fails both pages: resolution text that is zero, not a number or negative, a
    // missing file, and a text file named .pdf. The first box must name the reason, compared
    // without regard to case.
    void failingPages_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("reason");
        QTest::newRow("resolution zero") << "report.final.pdf"
                                         << "0"
                                         << "resolution";
        QTest::newRow("no resolution") << "report.final.pdf"
                                       << "high"
                                       << "resolution";
        QTest::newRow("negative resolution") << "report.final.pdf"
                                             << "-72"
                                             << "resolution";
        QTest::newRow("missing file") << "absent.pdf"
                                      << "72"
                                      << "not found";
        QTest::newRow("not a PDF") << "notes.pdf"
                                   << "72"
                                   << "cannot be read";
    }
    void failingPages() {
        QFETCH(QString, file);
        QFETCH(QString, resolution);
        QFETCH(QString, reason);
        // Written for every row although only the last row reads notes.pdf. The QVERIFY stops the
        // case if the write fails.
        QVERIFY(testsupport::writeBytes(fixture(QStringLiteral("notes.pdf")), "just some text\n"));
        Sandbox box;
        box.choices.pages = QStringLiteral("2");
        box.choices.resolutions = {resolution};
        PDF_To_JPG_GFAX(fixture(file), box.ctx);
        QCOMPARE(box.feedback.boxSteps, QList<int>({112, 116, 112, 116}));
        QVERIFY2(box.feedback.errorBoxes.at(0).contains(reason, Qt::CaseInsensitive),
                 qPrintable(box.feedback.errorBoxes.at(0)));
        QCOMPARE(box.outputNames(), QStringList());
        QVERIFY(!box.state.pagesCreated);
    }

    // While the EmptyRegistry object lives, the steps are 100 once, followed by 108, 110, 112,
    // 114, 116 for each of the two pages. The first two boxes name the object that could not be
    // created and the object variable. pagesCreated, set true first, must end false.
    void emptyRegistry() {
        EmptyRegistry none;
        Sandbox box;
        box.choices.pages = QStringLiteral("2");
        box.state.pagesCreated = true;
        PDF_To_JPG_GFAX(pdf_, box.ctx);
        QCOMPARE(box.feedback.boxSteps,
                 QList<int>({100, 108, 110, 112, 114, 116, 108, 110, 112, 114, 116}));
        QVERIFY(box.feedback.errorBoxes.at(0).contains(QStringLiteral("can't create object")));
        QVERIFY(box.feedback.errorBoxes.at(1).contains(QStringLiteral("Object variable")));
        QCOMPARE(box.outputNames(), QStringList());
        QVERIFY(!box.state.pagesCreated);
    }
};

QTEST_GUILESS_MAIN(GflAxRasteriserTest)
#include "tst_gflaxrasteriser.moc"
