/*
 * Tests a poppler-backed document object and the JavaScript object it hands out. They cover
 * opening good and bad files, error 91 when either object is used with no document open, SaveAs
 * accepting only the JPEG conversion, and the names given to each page's image. initTestCase makes
 * every fixture once, in one temporary folder, and skipping there skips the whole class. The slots
 * run in the order declared, so openingFillsSharedColourProfiles comes before anything that
 * renders.
 */
#include "AcrobatStandIn.h"
#include "CorePdf.h"
#include "PdfFixtures.h"
#include "RuntimeError.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <GfxState.h>
#include <PDFDoc.h>

using namespace components;

class AcrobatStandInTest : public QObject {
    Q_OBJECT

    QTemporaryDir fixtures_;

    QString fixture(const QString& name) const {
        return platform::joinPath(fixtures_.path(), name);
    }

    // Returns the number of a RuntimeError the call throws, or 0 when it returns normally; other
    // exceptions pass through.
    static int errorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const platform::RuntimeError& error) {
            return error.number();
        }
        return 0;
    }

private slots:
    void initTestCase() {
        if (fixtures::ghostscript().isEmpty())
            QSKIP("Ghostscript is needed to make the test documents");
        // Two pages, one upright and one wide.
        const QList<QSize> pages{{100, 150}, {150, 100}};
        QVERIFY(fixtures::makePdf(fixtures_.path(), QStringLiteral("good.pdf"), pages));
        QVERIFY(fixtures::makePdf(fixtures_.path(), QStringLiteral("locked.pdf"), pages,
                                  fixtures::passwordArguments()));
        // A truncated copy of good.pdf, plain text named .pdf and an empty file are the bad inputs
        // beside the locked one.
        QVERIFY(fixtures::makeTruncatedCopy(fixture(QStringLiteral("good.pdf")),
                                            fixture(QStringLiteral("truncated.pdf"))));
        QVERIFY(testsupport::writeBytes(fixture(QStringLiteral("notes.pdf")), "just some text\n"));
        QVERIFY(testsupport::writeBytes(fixture(QStringLiteral("empty.pdf")), QByteArray()));
    }

    // poppler fills its shared colour profiles in the first graphics state it makes, without
    // a lock: they must be filled when a document is opened, before renderers start on
    // threads, or two threads' first pages may both fill them. Runs before anything here
    // renders.
    void openingFillsSharedColourProfiles() {
        // The profile is checked empty first, so it is this open that fills it and not an earlier
        // test.
        QVERIFY(!GfxState::sRGBProfile);
        QVERIFY(openPdf(fixture(QStringLiteral("good.pdf"))).document);
        QVERIFY(GfxState::sRGBProfile);
    }

    void open_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("opens");
        QTest::newRow("good") << "good.pdf" << true;
        QTest::newRow("truncated") << "truncated.pdf" << false;
        QTest::newRow("password") << "locked.pdf" << false;
        QTest::newRow("text") << "notes.pdf" << false;
        QTest::newRow("empty file") << "empty.pdf" << false;
        QTest::newRow("missing") << "absent.pdf" << false;
    }
    void open() {
        QFETCH(QString, file);
        QFETCH(bool, opens);
        AcroPDDoc doc;
        // A good document is open first, so a failed Open must also drop it: GetJSObject then
        // gives 91 as if nothing were open.
        QVERIFY(doc.Open(fixture(QStringLiteral("good.pdf"))));
        QCOMPARE(doc.Open(fixture(file)), opens); // never raises
        QCOMPARE(errorOf([&] { doc.GetJSObject(); }), opens ? 0 : 91);
    }

    void javaScriptObjectNeedsAnOpenDocument() {
        AcroPDDoc doc;
        QCOMPARE(errorOf([&] { doc.GetJSObject(); }), 91);
        QVERIFY(doc.Open(fixture(QStringLiteral("good.pdf"))));
        // The JavaScript object is kept past Close to show it does not keep the document usable.
        const std::shared_ptr<AcroJSObject> js = doc.GetJSObject();
        QVERIFY(doc.Close());
        QTemporaryDir out;
        // SaveAs on that object after Close fails with 91 and writes no file.
        QCOMPARE(errorOf([&] {
                     js->SaveAs(platform::joinPath(out.path(), QStringLiteral("x.jpg")),
                                AcroJSObject::kJpegConversion);
                 }),
                 91);
        QCOMPARE(errorOf([&] { doc.GetJSObject(); }), 91);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
    }

    void onlyJpegConversion_data() {
        QTest::addColumn<QString>("conversion");
        QTest::newRow("png") << "com.adobe.acrobat.png";
        QTest::newRow("tiff") << "com.adobe.acrobat.tiff";
        // An empty conversion name is refused as well.
        QTest::newRow("empty") << "";
    }
    void onlyJpegConversion() {
        QFETCH(QString, conversion);
        AcroPDDoc doc;
        QVERIFY(doc.Open(fixture(QStringLiteral("good.pdf"))));
        QTemporaryDir out;
        try {
            doc.GetJSObject()->SaveAs(platform::joinPath(out.path(), QStringLiteral("x.jpg")),
                                      conversion);
            QFAIL("SaveAs accepted another conversion");
        } catch (const platform::RuntimeError& error) {
            // The refusal names the one conversion that is accepted.
            QVERIFY(error.description().contains(AcroJSObject::kJpegConversion));
        }
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
    }

    void pagePath_data() {
        const QString folder = platform::joinPath(QStringLiteral("out.d"), QStringLiteral("x"));
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        const QString report = platform::joinPath(folder, QStringLiteral("report.jpg"));
        const QString bare = platform::joinPath(folder, QStringLiteral("report"));
        // A single page keeps the path as given. With more pages, _Page_ and the page number are
        // added, zero-padded to at least four digits and more when the count needs them: 12000 has
        // five digits, so page 7 becomes 00007. A path with no extension gets .jpg.
        QTest::newRow("one page") << report << 1 << 1 << report;
        QTest::newRow("first of three")
            << report << 1 << 3 << platform::joinPath(folder, "report_Page_0001.jpg");
        QTest::newRow("last of 9999")
            << report << 9999 << 9999 << platform::joinPath(folder, "report_Page_9999.jpg");
        QTest::newRow("widened for 12000")
            << report << 7 << 12000 << platform::joinPath(folder, "report_Page_00007.jpg");
        QTest::newRow("no extension")
            << bare << 2 << 2 << platform::joinPath(folder, "report_Page_0002.jpg");
    }
    void pagePath() {
        QFETCH(QString, path);
        QFETCH(int, page);
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(AcroJSObject::pagePath(path, page, count), expected);
    }

    void pageNamesSortInPageOrder_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("9") << 9;
        QTest::newRow("11") << 11;
        QTest::newRow("10001") << 10001;
    }
    // Padding to the count's width makes a case-insensitive sort give page order; unpadded, page
    // 10 would sort before page 2. The counts 9, 11 and 10001 check below, just past and above the
    // four-digit floor.
    void pageNamesSortInPageOrder() {
        QFETCH(int, count);
        QStringList inOrder;
        for (int page = 1; page <= count; ++page)
            inOrder << AcroJSObject::pagePath(QStringLiteral("Report.jpg"), page, count);
        QStringList sorted = inOrder;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(sorted, inOrder);
    }
};

QTEST_GUILESS_MAIN(AcrobatStandInTest)
#include "tst_acrobatstandin.moc"
