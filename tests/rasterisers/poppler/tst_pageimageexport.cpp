#include "PageImageExport.h"
#include "PcxImages.h"
#include "PcxStreamWriter.h"
#include "PdfDocument.h"
#include "PdfFixtures.h"
#include "RuntimeError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <poppler-qt6.h>

using namespace components;

class PageImageExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir fixtures_;
    std::shared_ptr<Poppler::Document> document_;

    std::unique_ptr<Poppler::Page> page(int index) const { return document_->page(index); }

private slots:
    void initTestCase() {
        if (fixtures::ghostscript().isEmpty())
            QSKIP("Ghostscript is needed to make the test documents");
        // An odd size and a landscape page, so rounding and orientation both show.
        QVERIFY(fixtures::makePdf(fixtures_.path(), QStringLiteral("doc.pdf"),
                                  {{211, 297}, {297, 211}}));
        document_ = loadPdf(platform::joinPath(fixtures_.path(), QStringLiteral("doc.pdf")));
        QVERIFY(document_);
    }

    // At dpi dots per inch across and down dots per inch down.
    void sizeMatchesPoppler_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("down");
        for (const double dpi : {72.0, 96.0, 100.5, 144.0, 150.3, 300.0})
            for (int index = 0; index < 2; ++index)
                QTest::addRow("page %d at %g dpi", index + 1, dpi) << index << dpi << dpi;
        for (const auto& [dpi, down] :
             {std::pair{204.0, 196.0}, std::pair{204.0, 98.0}, std::pair{72.0, 150.3}})
            for (int index = 0; index < 2; ++index)
                QTest::addRow("page %d at %gx%g dpi", index + 1, dpi, down) << index << dpi << down;
    }
    void sizeMatchesPoppler() {
        QFETCH(int, index);
        QFETCH(double, dpi);
        QFETCH(double, down);
        const auto p = page(index);
        QCOMPARE(pagePixelSize(*p, dpi, down), p->renderToImage(dpi, down).size());
        if (dpi == down)
            QCOMPARE(pagePixelSize(*p, dpi), p->renderToImage(dpi, dpi).size());
    }

    // Bands are stitched without seams: the file is the same, byte for byte, whatever the
    // band height.
    void bandsMakeTheSameImage_data() {
        QTest::addColumn<int>("rowsPerBand");
        QTest::newRow("1 row") << 1;
        QTest::newRow("7 rows") << 7;
        QTest::newRow("100 rows") << 100;
    }
    void bandsMakeTheSameImage() {
        QFETCH(int, rowsPerBand);
        QTemporaryDir out;
        const auto p = page(0);
        const double dpi = 150.0;
        const QString whole = platform::joinPath(out.path(), QStringLiteral("whole.pcx"));
        const QString banded = platform::joinPath(out.path(), QStringLiteral("banded.pcx"));
        writePageImage(*p, dpi, whole);
        const QSize size = pagePixelSize(*p, dpi);
        QVERIFY(bandRows(size.width()) >= size.height()); // the whole page is one band
        writePageImage(*p, dpi, banded, qint64(size.width()) * 4 * rowsPerBand);
        QCOMPARE(testsupport::imageFileSize(whole), size);
        QCOMPARE(testsupport::readAll(banded), testsupport::readAll(whole));
    }

    // The page image is lossless: a 24-bit PCX file holding every pixel as poppler renders
    // the page, and its resolution in whole dots per inch.
    // At dpi dots per inch across and down dots per inch down (0: dpi both ways, through
    // the form that takes one resolution).
    void pixelsAreThePopplerRendering_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("down");
        QTest::addColumn<QSize>("headerDpi");
        QTest::newRow("portrait, 72 dpi") << 0 << 72.0 << 0.0 << QSize(72, 72);
        QTest::newRow("landscape, 150.6 dpi") << 1 << 150.6 << 0.0 << QSize(151, 151);
        QTest::newRow("portrait, 204x196 dpi") << 0 << 204.0 << 196.0 << QSize(204, 196);
        QTest::newRow("landscape, 204x98 dpi") << 1 << 204.0 << 98.0 << QSize(204, 98);
        QTest::newRow("landscape, 96 dpi both given") << 1 << 96.0 << 96.0 << QSize(96, 96);
    }
    void pixelsAreThePopplerRendering() {
        QFETCH(int, index);
        QFETCH(double, dpi);
        QFETCH(double, down);
        QFETCH(QSize, headerDpi);
        QTemporaryDir out;
        const QString file = platform::joinPath(out.path(), QStringLiteral("p.pcx"));
        if (down > 0.0)
            writePageImage(*page(index), dpi, down, file);
        else
            writePageImage(*page(index), dpi, file);
        const QImage rendered = page(index)
                                    ->renderToImage(dpi, down > 0.0 ? down : dpi)
                                    .convertToFormat(QImage::Format_RGB888);
        QSize written;
        const QImage decoded = testsupport::readPcx24(file, &written);
        QVERIFY(!decoded.isNull());
        QCOMPARE(decoded, rendered);
        QCOMPARE(written, headerDpi);
    }

    void failedWriteLeavesNothing() {
        QTemporaryDir out;
        const QString missingFolder = platform::joinPath(out.path(), QStringLiteral("gone"));
        try {
            writePageImage(*page(0), 72,
                           platform::joinPath(missingFolder, QStringLiteral("p.pcx")));
            QFAIL("writing into a missing folder succeeded");
        } catch (const platform::RuntimeError& error) {
            QCOMPARE(error.number(), int(platform::ErrPathFileAccess));
        }
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A page image abandoned half-written, or finished with rows missing, leaves no file,
    // not even the one it was written under until complete.
    void unfinishedWriteLeavesNothing_data() {
        QTest::addColumn<bool>("finishEarly");
        QTest::newRow("abandoned") << false;
        QTest::newRow("finished with rows missing") << true;
    }
    void unfinishedWriteLeavesNothing() {
        QFETCH(bool, finishEarly);
        QTemporaryDir out;
        QImage band(40, 10, QImage::Format_RGB32);
        band.fill(Qt::red);
        {
            PcxStreamWriter writer;
            writer.begin(platform::joinPath(out.path(), QStringLiteral("p.pcx")), 40, 30, 72, 72);
            writer.writeRows(band);
            QCOMPARE(QDir(out.path()).entryList(QStringList{QStringLiteral("p.pcx")}),
                     QStringList());
            if (finishEarly)
                QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, writer.finish());
        }
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A page image replaces one left under its name.
    void replacesAnOldImage() {
        QTemporaryDir out;
        const QString file = platform::joinPath(out.path(), QStringLiteral("p.pcx"));
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QImage band(2, 1, QImage::Format_RGB32);
        band.setPixel(0, 0, qRgb(1, 2, 3));
        band.setPixel(1, 0, qRgb(4, 5, 6));
        PcxStreamWriter writer;
        writer.begin(file, 2, 1, 72, 72);
        writer.writeRows(band);
        writer.finish();
        const QImage written = testsupport::readPcx24(file);
        QCOMPARE(written.size(), QSize(2, 1));
        QCOMPARE(written.pixel(0, 0), qRgb(1, 2, 3));
        QCOMPARE(written.pixel(1, 0), qRgb(4, 5, 6));
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("p.pcx")});
    }

    // Every pixel comes back as written, whatever the width: the rows are split into
    // planes sixteen pixels at a time, and the rest one at a time.
    void everyPixelComesBack_data() {
        QTest::addColumn<int>("width");
        for (const int width : {1, 15, 16, 17, 33, 100})
            QTest::addRow("%d pixels wide", width) << width;
    }
    void everyPixelComesBack() {
        QFETCH(int, width);
        QTemporaryDir out;
        const QString file = platform::joinPath(out.path(), QStringLiteral("p.pcx"));
        QImage band(width, 3, QImage::Format_RGB32);
        quint32 seed = 12345;
        for (int y = 0; y < band.height(); ++y)
            for (int x = 0; x < width; ++x) {
                seed = seed * 1103515245u + 12345u;
                band.setPixel(x, y,
                              qRgb(int(seed >> 24), int(seed >> 16) & 255, int(seed >> 8) & 255));
            }
        PcxStreamWriter writer;
        writer.begin(file, width, band.height(), 72, 72);
        writer.writeRows(band);
        writer.finish();
        QCOMPARE(testsupport::readPcx24(file).convertToFormat(QImage::Format_RGB32), band);
    }

    void unrenderableResolutions_data() {
        QTest::addColumn<double>("dpi");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -1.0;
        QTest::newRow("not a number") << qQNaN();
        QTest::newRow("too large for a page image") << 20000.0;
    }
    void unrenderableResolutions() {
        QFETCH(double, dpi);
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, pagePixelSize(*page(0), dpi));
        // Unusable across alone or down alone is enough (across on the landscape page, down
        // on the portrait one: each at its longer side).
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, pagePixelSize(*page(1), dpi, 72));
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, pagePixelSize(*page(0), 72, dpi));
    }
};

QTEST_GUILESS_MAIN(PageImageExportTest)
#include "tst_pageimageexport.moc"
