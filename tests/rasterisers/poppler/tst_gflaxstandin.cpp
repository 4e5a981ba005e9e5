#include "GflAxStandIn.h"
#include "PcxImages.h"
#include "PdfDocument.h"
#include "PdfFixtures.h"
#include "RuntimeError.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

using namespace components;

// Page sizes in points shared by three.pdf, other.pdf and locked.pdf; at 144 dpi a page image has
// twice these numbers, e.g. page 2 gives 300x200 pixels.
static const QList<QSize> kPages{{100, 150}, {150, 100}, {120, 120}};

class GflAxStandInTest : public QObject {
    Q_OBJECT

    QTemporaryDir fixtures_;
    // Path of three.pdf, set in initTestCase and loaded by most tests.
    QString pdf_;

    QString fixture(const QString& name) const {
        return platform::joinPath(fixtures_.path(), name);
    }

    // The error's description, or empty text when the call succeeds.
    static QString errorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const platform::RuntimeError& error) {
            return error.description();
        }
        // Empty text means no RuntimeError was raised; exceptions of any other type are not caught
        // here.
        return QString();
    }

private slots:
    void initTestCase() {
        if (fixtures::ghostscript().isEmpty())
            QSKIP("Ghostscript is needed to make the test documents");
        QVERIFY(fixtures::makePdf(fixtures_.path(), QStringLiteral("three.pdf"), kPages));
        QVERIFY(fixtures::makePdf(fixtures_.path(), QStringLiteral("other.pdf"), kPages));
        QVERIFY(fixtures::makePdf(fixtures_.path(), QStringLiteral("locked.pdf"), kPages,
                                  fixtures::passwordArguments()));
        // A file with a .pdf name holding plain text, for the not-a-PDF failure.
        QVERIFY(testsupport::writeBytes(fixture(QStringLiteral("notes.pdf")), "just some text\n"));
        pdf_ = fixture(QStringLiteral("three.pdf"));
    }

    void loadFailures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QString>("reason");
        // Pages count from 1, so 4 is past the three pages and 0 comes before the first.
        QTest::newRow("page past the end") << "three.pdf" << 4 << 72.0 << "Page 4 does not exist";
        QTest::newRow("page zero") << "three.pdf" << 0 << 72.0 << "Page 0 does not exist";
        QTest::newRow("resolution zero") << "three.pdf" << 1 << 0.0 << "resolution";
        QTest::newRow("resolution negative") << "three.pdf" << 1 << -10.0 << "resolution";
        QTest::newRow("resolution too high") << "three.pdf" << 1 << 100000.0 << "too large";
        QTest::newRow("missing") << "absent.pdf" << 1 << 72.0 << "not found";
        QTest::newRow("not a PDF") << "notes.pdf" << 1 << 72.0 << "cannot be read";
        QTest::newRow("password") << "locked.pdf" << 1 << 72.0 << "password";
    }
    // A failed load leaves nothing loaded: the page loaded before is not saved again.
    void loadFailures() {
        QFETCH(QString, file);
        QFETCH(int, page);
        QFETCH(double, dpi);
        QFETCH(QString, reason);
        QTemporaryDir out;
        GflAx gfl;
        // A good page is loaded first so the test can show that the failed load discards it.
        gfl.LoadBitmap(pdf_);
        QVERIFY(gfl.hasBitmap());
        // Page and resolution are only stored here; the next LoadBitmap uses them.
        gfl.setPage(page);
        gfl.setEpsDpi(dpi);
        const QString error = errorOf([&] { gfl.LoadBitmap(fixture(file)); });
        QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
        QVERIFY(!gfl.hasBitmap());
        const QString target = platform::joinPath(out.path(), QStringLiteral("p.jpg"));
        QVERIFY(errorOf([&] {
                    gfl.saveBitmap(target);
                }).contains(QStringLiteral("no picture"), Qt::CaseInsensitive));
        // The failed save creates no file at the target.
        QVERIFY(!QFile::exists(target));
    }

    void saveWritesThePageAndReleasesIt() {
        QTemporaryDir out;
        const QString first = platform::joinPath(out.path(), QStringLiteral("a.jpg"));
        GflAx gfl;
        // Page 2 is kPages.at(1), 150x100 points, so at 144 dpi it becomes 300x200 pixels.
        gfl.setPage(2);
        gfl.setEpsDpi(144);
        gfl.LoadBitmap(pdf_);
        gfl.setEpsDpi(72); // the picture keeps the resolution it was loaded at
        // Format 1 is the one accepted; onlyJpegFormat shows that 0, 2 and -1 fail.
        gfl.setSaveformat(1);
        gfl.saveBitmap(first);
        QCOMPARE(testsupport::imageFileSize(first), kPages.at(1) * 2);
        QSize dpi;
        QVERIFY(!testsupport::readPcx24(first, &dpi).isNull()); // lossless: 24-bit PCX
        // The header records the 144 dpi of the load, not the 72 set afterwards.
        QCOMPARE(dpi, QSize(144, 144));
        // Saving released the picture, so a second save fails and writes nothing.
        QVERIFY(!gfl.hasBitmap());
        const QString second = platform::joinPath(out.path(), QStringLiteral("b.jpg"));
        QVERIFY(!errorOf([&] { gfl.saveBitmap(second); }).isEmpty());
        QVERIFY(!QFile::exists(second));
    }

    // Across and down each their own: the picture keeps both as loaded; either one
    // unusable fails the load.
    void resolutionAcrossAndDown() {
        QTemporaryDir out;
        const QString file = platform::joinPath(out.path(), QStringLiteral("fax.jpg"));
        GflAx gfl;
        // Across 144 and down 36: page 1, 100x150 points, becomes 200x75 pixels, which is the size
        // checked below.
        gfl.setEpsDpi(144, 36);
        QCOMPARE(gfl.EpsDpi(), 144.0);
        QCOMPARE(gfl.EpsDpiDown(), 36.0);
        gfl.LoadBitmap(pdf_);
        // One value sets both directions, so down reads 72 now, yet the loaded picture keeps
        // 144x36.
        gfl.setEpsDpi(72);
        QCOMPARE(gfl.EpsDpiDown(), 72.0);
        gfl.saveBitmap(file);
        QCOMPARE(testsupport::imageFileSize(file),
                 QSize(kPages.at(0).width() * 2, kPages.at(0).height() / 2));
        // A zero down resolution alone fails the load, even with a usable across value.
        gfl.setEpsDpi(72, 0);
        QVERIFY(errorOf([&] {
                    gfl.LoadBitmap(pdf_);
                }).contains(QStringLiteral("resolution"), Qt::CaseInsensitive));
        QVERIFY(!gfl.hasBitmap());
        gfl.setEpsDpi(72, 100000);
        QVERIFY(errorOf([&] {
                    gfl.LoadBitmap(pdf_);
                }).contains(QStringLiteral("too large"), Qt::CaseInsensitive));
        QVERIFY(!gfl.hasBitmap());
    }

    void onlyJpegFormat_data() {
        QTest::addColumn<int>("format");
        // Every format other than 1 fails the save with a save format message and leaves the
        // folder empty.
        QTest::newRow("0") << 0;
        QTest::newRow("2") << 2;
        QTest::newRow("-1") << -1;
    }
    void onlyJpegFormat() {
        QFETCH(int, format);
        QTemporaryDir out;
        GflAx gfl;
        gfl.LoadBitmap(pdf_);
        gfl.setSaveformat(format);
        const QString target = platform::joinPath(out.path(), QStringLiteral("p.jpg"));
        QVERIFY(errorOf([&] { gfl.saveBitmap(target); }).contains(QStringLiteral("Save format")));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
    }

    // One parse per file, not per page; a changed file or another file is parsed anew.
    void documentIsParsedOncePerFile() {
        GflAx gfl;
        // pdfParseCount is a running total, so the test measures only the difference from here.
        const int before = pdfParseCount();
        for (int page = 1; page <= 3; ++page) {
            gfl.setPage(page);
            gfl.LoadBitmap(pdf_);
        }
        // Three pages of one file need a single parse.
        QCOMPARE(pdfParseCount() - before, 1);
        gfl.setPage(4);
        // A page past the end fails without a new parse: the cached document answers.
        QVERIFY(!errorOf([&] { gfl.LoadBitmap(pdf_); }).isEmpty());
        QCOMPARE(pdfParseCount() - before, 1);

        gfl.setPage(1);
        gfl.LoadBitmap(fixture(QStringLiteral("other.pdf")));
        QCOMPARE(pdfParseCount() - before, 2);
        gfl.LoadBitmap(pdf_);
        // Returning to three.pdf parses again, so only the most recently loaded document is kept.
        QCOMPARE(pdfParseCount() - before, 3);

        // The same file name with other contents is another document.
        const QString changing = fixture(QStringLiteral("changing.pdf"));
        QVERIFY(QFile::copy(pdf_, changing));
        gfl.LoadBitmap(changing);
        QVERIFY(QFile::remove(changing));
        // Same name, new contents: a single 90x90 page.
        QVERIFY(fixtures::makePdf(fixtures_.path(), QStringLiteral("changing.pdf"), {{90, 90}}));
        gfl.setPage(2);
        // The load sees one page and refuses page 2; the count reaching 5 shows the rewritten file
        // was parsed anew, not taken from the cache.
        QVERIFY(errorOf([&] { gfl.LoadBitmap(changing); }).contains(QStringLiteral("1 page.")));
        QCOMPARE(pdfParseCount() - before, 5);
    }
};

QTEST_GUILESS_MAIN(GflAxStandInTest)
#include "tst_gflaxstandin.moc"
