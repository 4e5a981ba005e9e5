// How fast the stand-in components turn PDF pages into page images, compared with
// Ghostscript writing PCX pages directly, and how much memory a page at 1152 dpi takes.
//
//   components_bench            the full report (needs Ghostscript on the PATH)
//   components_bench --peak-rss <pdf> <dpi> <band budget bytes> <output pcx>
//                               renders page 1 alone and prints the process's peak RSS
//
// Times are wall clock and CPU time; under a loaded machine the CPU times compare better.

#include "AcrobatStandIn.h"
#include "GflAxStandIn.h"
#include "PageImageExport.h"
#include "PcxStreamWriter.h"
#include "PdfDocument.h"
#include "Separator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>
#include <poppler-qt6.h>
#include <sys/resource.h>

namespace {

// The generated report has this many pages, and the whole-document costs are divided by it to give
// per-page figures.
constexpr int kPages = 20;
constexpr double kDpi = 144.0;
// Each measurement is repeated and the best run kept, which steadies the numbers on a
// machine busy with other work.
constexpr int kRuns = 3;

// Wall-clock and CPU time of one measured piece of work, in milliseconds.
struct Cost {
    double wallMs = 0;
    double cpuMs = 0;
};

// CPU time of every thread of this process; work done in child processes is not included.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Covers only child processes that have ended and been waited for, with user and system time
// added.
double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// CPU time is read before the wall timer starts and again after the work, so the reading itself
// falls outside the wall time.
Cost measure(const std::function<void()>& work) {
    QElapsedTimer wall;
    const double cpu = processCpuMs();
    wall.start();
    work();
    return {wall.nsecsElapsed() / 1e6, processCpuMs() - cpu};
}

// The fastest of kRuns runs (by CPU time).
Cost best(const std::function<Cost()>& run) {
    // The wall time kept belongs to the run with the least CPU time; it need not be the least wall
    // time.
    Cost fastest = run();
    for (int i = 1; i < kRuns; ++i) {
        const Cost next = run();
        if (next.cpuMs < fastest.cpuMs)
            fastest = next;
    }
    return fastest;
}

// A4 pages of running text with a heading and a few shapes, like a typical report.
QByteArray reportPostScript(int pages) {
    QByteArray ps = "%!PS\n<< /PageSize [595 842] >> setpagedevice\n";
    // Each page has a heading "Chapter N", 57 lines of text from y = 750 down to 750 - 56 × 11 =
    // 134, a triangle and a circle.
    for (int page = 1; page <= pages; ++page) {
        ps += "0.2 0.3 0.7 setrgbcolor /Helvetica-Bold findfont 24 scalefont setfont\n"
              "72 780 moveto (Chapter " +
              QByteArray::number(page) +
              ") show\n"
              "0 setgray /Times-Roman findfont 10 scalefont setfont\n"
              "0 1 56 { /line exch def 72 750 line 11 mul sub moveto\n"
              "(Rendering a page of running text into an image, sentence after sentence, line ) "
              "show\n"
              "line 3 string cvs show } for\n"
              "0.9 0.5 0.1 setrgbcolor 400 40 moveto 500 40 lineto 450 110 lineto closepath fill\n"
              "0 0.6 0.2 setrgbcolor 150 75 35 0 360 arc fill showpage\n";
    }
    return ps;
}

bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.start(program, arguments);
    // The limit is 600000 ms, ten minutes; a process that has not finished by then counts as a
    // failure.
    if (!process.waitForFinished(600000))
        return false;
    // Standard output is read only when asked for; standard error is never read.
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool makeReport(const QString& gs, const QString& folder, const QString& pdf) {
    const QString ps = platform::joinPath(folder, QStringLiteral("report.ps"));
    QFile file(ps);
    if (!file.open(QIODevice::WriteOnly) || file.write(reportPostScript(kPages)) < 0)
        return false;
    // The file is closed before Ghostscript reads it, so all of the PostScript has reached the
    // disk.
    file.close();
    return run(gs, {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                    QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pdfwrite"),
                    QStringLiteral("-sOutputFile=") + pdf, ps});
}

void printCost(const char* what, const Cost& cost, int pages) {
    std::printf("%-44s %8.1f ms/page wall  %8.1f ms/page CPU\n", what, cost.wallMs / pages,
                cost.cpuMs / pages);
}

Cost acrobatPages(const QString& pdf, const QString& out) {
    // One SaveAs covers the whole document. If Open fails, nothing is rendered, but the time is
    // still returned.
    return measure([&] {
        components::AcroPDDoc doc;
        if (doc.Open(pdf))
            doc.GetJSObject()->SaveAs(platform::joinPath(out, QStringLiteral("acro.jpg")),
                                      components::AcroJSObject::kJpegConversion);
    });
}

Cost gflaxPages(const QString& pdf, const QString& out) {
    return measure([&] {
        components::GflAx gfl;
        // The dpi, page and save format are set again for every page before its load and save.
        for (int page = 1; page <= kPages; ++page) {
            gfl.setEpsDpi(kDpi);
            gfl.setPage(page);
            gfl.LoadBitmap(pdf);
            gfl.setSaveformat(components::GflAx::kSaveJpeg);
            gfl.saveBitmap(platform::joinPath(out, QStringLiteral("gfl%1.jpg").arg(page)));
        }
    });
}

// Ghostscript straight to PCX; hard-edged like the stand-ins' pages, or antialiased when asked.
Cost ghostscriptPages(const QString& gs, const QString& pdf, const QString& out,
                      bool antialiased = false) {
    // -r144 repeats kDpi by hand; "gs%03d.pcx" makes Ghostscript write gs001.pcx, gs002.pcx and so
    // on.
    QStringList arguments{QStringLiteral("-q"),
                          QStringLiteral("-dSAFER"),
                          QStringLiteral("-dBATCH"),
                          QStringLiteral("-dNOPAUSE"),
                          QStringLiteral("-sDEVICE=pcx24b"),
                          QStringLiteral("-r144"),
                          QStringLiteral("-sOutputFile=") + platform::joinPath(out, "gs%03d.pcx")};
    if (antialiased)
        arguments << QStringLiteral("-dTextAlphaBits=4") << QStringLiteral("-dGraphicsAlphaBits=4");
    arguments << pdf;
    bool ok = false;
    const double childCpu = childrenCpuMs();
    Cost cost = measure([&] { ok = run(gs, arguments); });
    // The rendering happens in the Ghostscript process, so the CPU time from measure is replaced
    // with the children's time used by this call.
    cost.cpuMs = childrenCpuMs() - childCpu;
    if (!ok)
        std::printf("Ghostscript failed\n");
    return cost;
}

// The page image writer on a rendered page, against what the same page costs as JPEG or
// as PNG at a low compression level (Qt's own writers), the formats page images could take.
void comparePageWriters(const QString& pdf, const QString& out) {
    const auto document = components::loadPdf(pdf);
    // The page is rendered once, and every writer below saves that same image.
    const QImage image = document->page(0)->renderToImage(kDpi, kDpi);
    constexpr int reps = 20;
    const Cost pcx = best([&] {
        return measure([&] {
            for (int i = 0; i < reps; ++i) {
                components::PcxStreamWriter writer;
                writer.begin(platform::joinPath(out, QStringLiteral("page.pcx")), image.width(),
                             image.height(), kDpi, kDpi);
                writer.writeRows(image);
                writer.finish();
            }
        });
    });
    const auto saveCost = [&](const char* format, int quality) {
        return best([&] {
            return measure([&] {
                for (int i = 0; i < reps; ++i)
                    image.save(platform::joinPath(out, QStringLiteral("page.") +
                                                           QString::fromLatin1(format)),
                               format, quality);
            });
        });
    };
    const Cost jpeg = saveCost("jpg", 95);
    const Cost png = saveCost("png", 89); // zlib level 1
    const Cost render = best([&] {
        return measure([&] {
            for (int i = 0; i < reps; ++i)
                document->page(0)->renderToImage(kDpi, kDpi);
        });
    });
    // These costs are divided by reps, so here "ms/page" is the cost of a single write or render
    // of one page.
    std::printf("\nOne page at %g dpi (%d x %d):\n", kDpi, image.width(), image.height());
    printCost("  render (poppler Splash, hard edges)", render, reps);
    printCost("  page image: 24-bit PCX (stream writer)", pcx, reps);
    printCost("  JPEG, quality 95 (QImage writer), lossy", jpeg, reps);
    printCost("  PNG, zlib level 1 (QImage writer)", png, reps);
}

// Renders page 1 alone in this process and prints the peak RSS.
int peakRss(const QString& pdf, double dpi, qint64 budget, const QString& imagePath) {
    const auto document = components::loadPdf(pdf);
    if (!document)
        return 1;
    const auto page = document->page(0);
    // ru_maxrss is the peak so far, so comparing the values before and after shows whether
    // rendering raised it. On Linux it is in kilobytes.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const Cost cost = measure([&] { components::writePageImage(*page, dpi, imagePath, budget); });
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const QSize size = components::pagePixelSize(*page, dpi);
    // Prints width, height, peak before, peak after and wall milliseconds, in the order
    // reportPeakRss reads them.
    std::printf("%d %d %ld %ld %.0f\n", size.width(), size.height(), before.ru_maxrss,
                after.ru_maxrss, cost.wallMs);
    return 0;
}

void reportPeakRss(const QString& pdf, const QString& out, const char* what, qint64 budget) {
    QByteArray answer;
    const QString imagePath = platform::joinPath(out, QStringLiteral("big.pcx"));
    // The bench starts itself again, so the peak belongs to this one render and not to the earlier
    // measurements.
    if (!run(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--peak-rss"), pdf, QStringLiteral("1152"), QString::number(budget),
              imagePath},
             &answer)) {
        std::printf("  %s: failed\n", what);
        return;
    }
    const QList<QByteArray> f = answer.trimmed().split(' ');
    // An answer with fewer than five fields is dropped without a line.
    if (f.size() < 5)
        return;
    std::printf("  %-30s %s x %s pixels, peak RSS %.0f MB (%.0f MB before rendering), %s ms\n",
                what, f[0].constData(), f[1].constData(), f[3].toDouble() / 1024,
                f[2].toDouble() / 1024, f[4].constData());
    QFile::remove(imagePath);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The peak-RSS mode needs exactly the program name and five more arguments; anything else
    // gives the full report.
    if (args.size() == 6 && args.at(1) == QLatin1String("--peak-rss"))
        return peakRss(args.at(2), args.at(3).toDouble(), args.at(4).toLongLong(), args.at(5));

    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    // The temporary folder and everything written into it are removed when dir goes out of scope
    // at the end of main.
    QTemporaryDir dir;
    const QString pdf = platform::joinPath(dir.path(), QStringLiteral("report.pdf"));
    if (gs.isEmpty() || !makeReport(gs, dir.path(), pdf)) {
        std::printf("Ghostscript is needed to make the test document.\n");
        return 1;
    }
    const QString out = platform::joinPath(dir.path(), QStringLiteral("out"));
    QDir().mkpath(out);

    std::printf("%d A4 pages of text at %g dpi, best of %d runs\n", kPages, kDpi, kRuns);
    // This first run is not counted; the measured runs follow it.
    acrobatPages(pdf, out); // warms the file cache and the fonts
    const Cost acrobat = best([&] { return acrobatPages(pdf, out); });
    const Cost gflax = best([&] { return gflaxPages(pdf, out); });
    const Cost ghostscript = best([&] { return ghostscriptPages(gs, pdf, out); });
    printCost("Acrobat stand-in, SaveAs (render + PPM)", acrobat, kPages);
    printCost("GflAx stand-in, LoadBitmap + saveBitmap", gflax, kPages);
    const Cost ghostscriptSmooth = best([&] { return ghostscriptPages(gs, pdf, out, true); });
    printCost("gs -sDEVICE=pcx24b -r144 (direct PCX)", ghostscript, kPages);
    printCost("  the same, antialiased (AlphaBits=4)", ghostscriptSmooth, kPages);
    // A ratio above 1 means slower than Ghostscript writing PCX directly.
    std::printf("Ratio to gs, Acrobat stand-in: %.2f wall, %.2f CPU\n",
                acrobat.wallMs / ghostscript.wallMs, acrobat.cpuMs / ghostscript.cpuMs);
    std::printf("Ratio to gs, GflAx stand-in:   %.2f wall, %.2f CPU\n",
                gflax.wallMs / ghostscript.wallMs, gflax.cpuMs / ghostscript.cpuMs);
    std::printf(
        "(the full method adds the PCX conversion of each page image; target within 1.8x)\n");

    comparePageWriters(pdf, out);

    std::printf("\nOne A4 page at 1152 dpi:\n");
    reportPeakRss(pdf, out, "in bands (as shipped)", components::kBandBudgetBytes);
    // A budget of 2^40 bytes is far more than one page needs, so the page is rendered in a single
    // piece.
    reportPeakRss(pdf, out, "whole page at once", qint64(1) << 40);
    return 0;
}
