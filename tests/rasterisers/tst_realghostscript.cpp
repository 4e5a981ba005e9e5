// The installation's own scripts with the real Ghostscript.
#include "BlackWhiteRasteriser.h"
#include "GhostscriptRasteriser.h"
#include "Sandbox.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QFileInfo>
#include <QImage>

#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTest>

using namespace testsupport;

namespace {

// Three pages, each with dark, 50% and light grey blocks, a black bar and a line of text.
const QByteArray kThreePagePostScript = "%!PS\n"
                                        "/Helvetica findfont 36 scalefont setfont\n"
                                        "1 1 3 { /n exch def\n"
                                        "  0.3 setgray 72 300 100 200 rectfill\n"
                                        "  0.5 setgray 172 300 100 200 rectfill\n"
                                        "  0.7 setgray 272 300 100 200 rectfill\n"
                                        "  0 setgray 72 600 400 40 rectfill\n"
                                        "  72 200 moveto (Page ) show n 1 string cvs show\n"
                                        "  showpage } for\n";

// RASTRELLE_APPFILES_DIR is a compile-time definition whose text names the folder holding the real
// ps and bw scripts.
QString installationScriptsFolder() {
    return QStringLiteral(RASTRELLE_APPFILES_DIR);
}

// Runs gs in batch mode with the pdfwrite device to turn the PostScript into a PDF. Success needs
// a normal exit within 60 s, exit code 0 and a non-empty output file.
bool makePdf(const QString& postScript, const QString& pdf) {
    QProcess gs;
    gs.start(QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                    "-sOutputFile=" + pdf, postScript});
    return gs.waitForFinished(60000) && gs.exitStatus() == QProcess::NormalExit &&
           gs.exitCode() == 0 && QFileInfo(pdf).size() > 0;
}

// Share of pixels that are neither black nor white.
double shareOfGreys(const QImage& page) {
    // Grayscale8 gives one byte per pixel, so 0 and 255 are the only values counted as black or
    // white.
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    qint64 greys = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            greys += (line[x] != 0 && line[x] != 255) ? 1 : 0;
    }
    // For example, a 100x100 page with 500 grey pixels gives 0.05.
    return double(greys) / (double(grey.width()) * grey.height());
}

// Qt reads no PCX: ImageMagick decodes it, to PPM.
QImage decodedByImageMagick(const QString& path) {
    QProcess convert;
    convert.start(QStringLiteral("convert"), {path, QStringLiteral("ppm:-")});
    // A timeout or a non-zero exit yields a null QImage, which threePages then reports together
    // with the file's name.
    if (!convert.waitForFinished(30000) || convert.exitCode() != 0)
        return QImage();
    return QImage::fromData(convert.readAllStandardOutput(), "PPM");
}

} // namespace

// Runs both script renderers with the installation's real scripts and the real gs and convert
// tools, so each case depends on what is installed.
class RealGhostscriptTest : public QObject {
    Q_OBJECT

private:
    // "gs" selects PDF_To_JPG_GS and any other text selects PDF_To_JPG_BW, matching the two rows
    // of methods_data.
    static void render(Sandbox& box, const QString& method, const QString& source) {
        if (method == QLatin1String("gs"))
            PDF_To_JPG_GS(source, box.ctx);
        else
            PDF_To_JPG_BW(source, box.ctx);
    }

private slots:
    // init runs before every case and every data row, so each one is skipped when either
    // ps/pdf2tiff.sh or bw/convert.sh is absent.
    void init() {
        const QString folder = installationScriptsFolder();
        const auto script = [&](const char* sub, const char* name) {
            return QFileInfo::exists(platform::joinPath(platform::joinPath(folder, sub), name));
        };
        if (!script("ps", "pdf2tiff.sh") || !script("bw", "convert.sh"))
            QSKIP("the installation scripts are not there");
    }

    void methods_data() {
        QTest::addColumn<QString>("method");
        QTest::newRow("ghostscript") << "gs";
        QTest::newRow("black and white") << "bw";
    }

    void threePages_data() { methods_data(); }
    void threePages() {
        QFETCH(QString, method);
        Sandbox box;
        // Points the application folder at the installation, from which the renderer takes its
        // scripts, before anything is rendered.
        platform::setApplicationFolder(installationScriptsFolder());
        const QString ps = box.path("pages.ps");
        writeBytes(ps, kThreePagePostScript);
        const QString pdf = box.path("three.pdf");
        // The three-page PDF is made from the PostScript above inside the Sandbox folder, so it is
        // removed with the Sandbox.
        QVERIFY(makePdf(ps, pdf));

        render(box, method, pdf);

        QCOMPARE(box.feedback.boxSteps, QList<int>());
        QVERIFY(box.state.pagesCreated);
        // Lossless pages: colour as 24-bit PPM, black and white as one-bit PBM, named by number.
        const bool bw = method == QLatin1String("bw");
        const QString ending = bw ? QStringLiteral(".pbm") : QStringLiteral(".ppm");
        QCOMPARE(box.outputNames(),
                 (QStringList{"00001" + ending, "00002" + ending, "00003" + ending}));
        QCOMPARE(box.pages.pcxNames,
                 (QStringList{"three-001.pcx", "three-002.pcx", "three-003.pcx"}));
        for (const QString& name : box.outputNames()) {
            const QImage page =
                bw ? QImage(box.output + name, "PBM") : decodedByImageMagick(box.output + name);
            QVERIFY2(!page.isNull(), qPrintable(name));
            QVERIFY(page.width() > 100 && page.height() > 100);
            // Black-and-white output must contain no grey pixel at all, while colour output must
            // keep more than 2% grey from the three blocks.
            if (bw)
                QVERIFY2(shareOfGreys(page) == 0.0,
                         qPrintable(name + " grey share " + QString::number(shareOfGreys(page))));
            else // the grey block stays grey
                QVERIFY(shareOfGreys(page) > 0.02);
        }
    }

    void badDocument_data() { methods_data(); }
    // A text file named .pdf must make the real scripts fail. The renderer must then clear the
    // working copy and leave the pointer as Default.
    void badDocument() {
        QFETCH(QString, method);
        Sandbox box;
        platform::setApplicationFolder(installationScriptsFolder());
        const QString bad = box.path("x.pdf");
        writeBytes(bad, "this is only text\n");
        // Set true first, so the final check proves that the failure clears the flag.
        box.state.pagesCreated = true;

        render(box, method, bad);

        QVERIFY(!box.state.pagesCreated);
        QCOMPARE(box.outputNames(), QStringList());
        const QString work = platform::joinPath(box.temp, method == "gs" ? "ps" : "bw");
        QVERIFY(!QFileInfo::exists(platform::joinPath(work, "current.pdf")));
        QCOMPARE(box.feedback.pointers.last(), platform::PointerKind::Default);
    }
};

QTEST_MAIN(RealGhostscriptTest)
#include "tst_realghostscript.moc"
