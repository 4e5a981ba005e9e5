#include "AcrobatRasteriser.h"
#include "EmptyRegistry.h"
#include "PdfFixtures.h"
#include "Sandbox.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Three pages of different sizes (points); the Acrobat method renders at 144 dpi, so each
// page image is twice as many pixels.
static const QList<QSize> kPages{{200, 300}, {300, 200}, {250, 250}};

class AcrobatRasteriserTest : public QObject {
    Q_OBJECT

    QTemporaryDir fixtures_;

    QString fixture(const QString& name) const {
        return platform::joinPath(fixtures_.path(), name);
    }

private slots:
    void initTestCase() {
        if (fixtures::ghostscript().isEmpty())
            QSKIP("Ghostscript is needed to make the test documents");
        // One page, with a dot inside its base name: its PCX comes out as a.pcx, the name up to
        // the first dot.
        QVERIFY(fixtures::makePdf(fixtures_.path(), QStringLiteral("a.b.pdf"), {kPages.at(1)}));
        QVERIFY(fixtures::makePdf(fixtures_.path(), QStringLiteral("report.pdf"), kPages));
        QVERIFY(fixtures::makePdf(fixtures_.path(), QStringLiteral("locked.pdf"), kPages,
                                  fixtures::passwordArguments()));
        // A cut-short copy of report.pdf, which cannot be opened as a document.
        QVERIFY(fixtures::makeTruncatedCopy(fixture(QStringLiteral("report.pdf")),
                                            fixture(QStringLiteral("truncated.pdf"))));
        QVERIFY(testsupport::writeBytes(fixture(QStringLiteral("notes.pdf")), "just some text\n"));
    }

    void onePageGoesToTheBaseName() {
        Sandbox box;
        PDF_To_JPG_Acro(fixture(QStringLiteral("a.b.pdf")), box.ctx);
        // A one-page document writes page.jpg, without a page-number suffix.
        QCOMPARE(box.outputNames(), QStringList{QStringLiteral("page.jpg")});
        QCOMPARE(box.pages.pcxNames, QStringList{QStringLiteral("a.pcx")});
        // Page 2 of kPages, 300x200 points, becomes 600x400 pixels at the default 144 dpi.
        QCOMPARE(box.imageSize(QStringLiteral("page.jpg")), kPages.at(1) * 2);
        QCOMPARE(box.state.pageResolution, 144.0); // for the PCX file
        QVERIFY(box.state.pagesCreated);
        // An empty boxSteps list means no error box was raised.
        QCOMPARE(box.feedback.boxSteps, QList<int>());
    }

    void pagesSortInPageOrder() {
        Sandbox box;
        PDF_To_JPG_Acro(fixture(QStringLiteral("report.pdf")), box.ctx);
        const QStringList names = box.outputNames();
        // The page images carry the page number alone; the PCX names, the document's.
        QCOMPARE(names,
                 QStringList({"page_Page_0001.jpg", "page_Page_0002.jpg", "page_Page_0003.jpg"}));
        QCOMPARE(box.pages.pcxNames, QStringList({"report_Page_0001.pcx", "report_Page_0002.pcx",
                                                  "report_Page_0003.pcx"}));
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(box.imageSize(names.at(i)), kPages.at(i) * 2);
        QVERIFY(box.state.pagesCreated);
        QCOMPARE(box.feedback.boxSteps, QList<int>());
    }

    // A run asked to stop wants no page after the one just handed over.
    void stopsAfterThePageHandedOver() {
        Sandbox box;
        // The first page's callback asks to stop.
        box.pages.onPage = [&](const QString&) { box.state.stopRequested = true; };
        PDF_To_JPG_Acro(fixture(QStringLiteral("report.pdf")), box.ctx);
        // pages.names lists the pages handed over: only the first arrives, and only its file is
        // left.
        QCOMPARE(box.pages.names, QStringList{"page_Page_0001.jpg"});
        QCOMPARE(box.outputNames(), QStringList{"page_Page_0001.jpg"});
        QVERIFY(box.state.pagesCreated);
        QCOMPARE(box.feedback.boxSteps, QList<int>());
    }

    // The same with the pages on two threads: one page is handed over, and the threads end
    // after the page each was rendering.
    void stopsPagesOnThreadsAfterThePageHandedOver() {
        Sandbox box;
        box.choices.renderers = 2;
        box.pages.onPage = [&](const QString&) { box.state.stopRequested = true; };
        PDF_To_JPG_Acro(fixture(QStringLiteral("report.pdf")), box.ctx);
        // Only the count is fixed, not which of the pages was handed over.
        QCOMPARE(box.pages.names.size(), 1);
        QVERIFY(box.state.pagesCreated);
        QCOMPARE(box.feedback.boxSteps, QList<int>());
    }

    // Only the pages of the range, named as in the whole document, at the resolution the
    // environment gives (the command line's --resolution): dpi across and down, or each
    // its own (XxY).
    void rangeAndResolution_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QByteArray>("resolution");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("down");
        // first and last are page numbers from 1; a last of 0 runs to the end of the document, as
        // the rows with 0 show.
        QTest::newRow("pages 2 to 3 at 72 dpi")
            << 2 << 3 << QByteArray("72") << QList<int>{2, 3} << 72 << 72;
        QTest::newRow("page 2 alone") << 2 << 2 << QByteArray() << QList<int>{2} << 144 << 144;
        QTest::newRow("to the end, 300 dpi")
            << 3 << 0 << QByteArray("300") << QList<int>{3} << 300 << 300;
        QTest::newRow("past the end") << 4 << 0 << QByteArray() << QList<int>() << 144 << 144;
        // A value that cannot be read falls back to 144 dpi both ways, and the run still renders.
        QTest::newRow("unusable resolution")
            << 1 << 1 << QByteArray("fine") << QList<int>{1} << 144 << 144;
        QTest::newRow("204 across, 196 down")
            << 1 << 0 << QByteArray("204x196") << QList<int>{1, 2, 3} << 204 << 196;
        QTest::newRow("more down than across")
            << 2 << 2 << QByteArray("72x144") << QList<int>{2} << 72 << 144;
        // Malformed XxY values (a zero, a missing side, a third part, text) each fall back to
        // 144x144.
        for (const char* unusable : {"204x0", "204x", "x196", "204x196x1", "204xfine"})
            QTest::addRow("unusable: %s", unusable)
                << 1 << 1 << QByteArray(unusable) << QList<int>{1} << 144 << 144;
    }
    void rangeAndResolution() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QByteArray, resolution);
        QFETCH(QList<int>, pages);
        QFETCH(int, dpi);
        QFETCH(int, down);
        // Set before the Sandbox and the run and unset right after, so later tests run without it.
        qputenv("RASTRELLE_RESOLUTION", resolution);
        Sandbox box;
        box.choices.first = first;
        box.choices.last = last;
        PDF_To_JPG_Acro(fixture(QStringLiteral("report.pdf")), box.ctx);
        qunsetenv("RASTRELLE_RESOLUTION");
        QStringList expected;
        for (int page : pages)
            expected << QStringLiteral("page_Page_%1.jpg").arg(page, 4, 10, QLatin1Char('0'));
        QCOMPARE(box.outputNames(), expected);
        for (int page : pages) {
            const QString name =
                QStringLiteral("page_Page_%1.jpg").arg(page, 4, 10, QLatin1Char('0'));
            const QSize points = kPages.at(page - 1);
            // Pixels are points times dpi over 72, rounded: page 1 at 204x196 is 200*204/72 =
            // 566.7 -> 567 by 300*196/72 = 816.7 -> 817.
            QCOMPARE(box.imageSize(name), QSize(qRound(points.width() * dpi / 72.0),
                                                qRound(points.height() * down / 72.0)));
        }
        QCOMPARE(box.state.pageResolution, double(dpi)); // for the PCX files
        // The down resolution is kept apart and equals dpi unless an XxY value was given.
        QCOMPARE(box.state.pageResolutionDown, double(down));
        QCOMPARE(box.feedback.boxSteps, QList<int>());
    }

    // The renderers side by side render at the same resolution, across and down.
    void resolutionDownOnThreads() {
        qputenv("RASTRELLE_RESOLUTION", "204x196");
        Sandbox box;
        box.choices.renderers = 2;
        PDF_To_JPG_Acro(fixture(QStringLiteral("report.pdf")), box.ctx);
        qunsetenv("RASTRELLE_RESOLUTION");
        const QStringList names = box.outputNames();
        QCOMPARE(names.size(), kPages.size());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(box.imageSize(names.at(i)), QSize(qRound(kPages.at(i).width() * 204 / 72.0),
                                                       qRound(kPages.at(i).height() * 196 / 72.0)));
        QCOMPARE(box.state.pageResolution, 204.0);
        QCOMPARE(box.state.pageResolutionDown, 196.0);
        QCOMPARE(box.feedback.boxSteps, QList<int>());
    }

    void unopenableFilesArePassedOver_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("truncated") << "truncated.pdf";
        QTest::newRow("not a PDF") << "notes.pdf";
        QTest::newRow("password") << "locked.pdf";
        QTest::newRow("missing") << "absent.pdf";
    }
    void unopenableFilesArePassedOver() {
        QFETCH(QString, file);
        Sandbox box;
        // A good run first sets pagesCreated, so the next run has to clear it.
        PDF_To_JPG_Acro(fixture(QStringLiteral("a.b.pdf")), box.ctx);
        QVERIFY(box.state.pagesCreated);
        PDF_To_JPG_Acro(fixture(file), box.ctx);
        // The unopenable file clears pagesCreated, yet raises no error box and leaves the earlier
        // page.jpg in place.
        QVERIFY(!box.state.pagesCreated);
        QCOMPARE(box.outputNames(), QStringList{QStringLiteral("page.jpg")});
        QCOMPARE(box.feedback.boxSteps, QList<int>());
    }

    void failedSaveIsNoSuccess() {
        Sandbox box;
        // The page folder points into a folder that does not exist, so saving a page fails.
        box.state.pageFolder =
            platform::withTrailingSeparator(platform::joinPath(box.output, QStringLiteral("gone")));
        PDF_To_JPG_Acro(fixture(QStringLiteral("report.pdf")), box.ctx);
        // A single error box, at step 110, reports the write failure; no page is left and
        // pagesCreated is false.
        QCOMPARE(box.feedback.boxSteps, QList<int>{110});
        QVERIFY(box.feedback.errorBoxes.at(0).contains(QStringLiteral("Cannot write")));
        QVERIFY(!box.state.pagesCreated);
        QCOMPARE(box.outputNames(), QStringList());
    }

    void emptyRegistry() {
        EmptyRegistry none;
        Sandbox box;
        // Set beforehand to show that the failing run clears it.
        box.state.pagesCreated = true;
        PDF_To_JPG_Acro(fixture(QStringLiteral("report.pdf")), box.ctx);
        // With nothing registered, seven error boxes come in this order: the first reports the
        // failed creation and the third an object variable error.
        QCOMPARE(box.feedback.boxSteps, QList<int>({102, 104, 106, 108, 110, 112, 116}));
        QVERIFY(box.feedback.errorBoxes.at(0).contains(QStringLiteral("can't create object")));
        QVERIFY(box.feedback.errorBoxes.at(2).contains(QStringLiteral("Object variable")));
        QVERIFY(!box.state.pagesCreated);
        QCOMPARE(box.outputNames(), QStringList());
    }
};

QTEST_GUILESS_MAIN(AcrobatRasteriserTest)
#include "tst_acrobatrasteriser.moc"
