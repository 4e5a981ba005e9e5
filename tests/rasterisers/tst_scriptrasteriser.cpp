// The Ghostscript and black-and-white renderers driven by stand-in scripts.
#include "BlackWhiteRasteriser.h"
#include "GhostscriptRasteriser.h"
#include "PathUtils.h"
#include "PdfFixtures.h"
#include "Sandbox.h"
#include "ScriptRasteriser.h"
#include "Separator.h"
#include "TestFiles.h"
#include "TestProcesses.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// Pages are written as 1, 10 and 2. The rows expect "ten" as page 2 and "two" as page 3, so images
// are numbered by their place in name order, current1, current10, current2, and not by the number
// in the name.
const QByteArray kThreePages = "printf one > current1.jpg\n"
                               "printf ten > current10.jpg\n"
                               "printf two > current2.jpg\n"
                               "rm -f current.pdf\n";
// Left inside current (the image folder the script makes).
const QByteArray kBlackWhitePages = "mkdir current\n"
                                    "cd current\n"
                                    "printf b > zeta.jpg\n"
                                    "printf a > Alpha.jpg\n";

} // namespace

// Drives PDF_To_JPG_GS and PDF_To_JPG_BW with scripts written into each Sandbox, and checks the
// naming helpers pageSuffix, pageImageName and documentBaseName. The cases cover how images are
// found, named, handed over and cleaned up, how pages are shared between renderers, stopping, time
// limits and failure messages.
class ScriptRasteriserTest : public QObject {
    Q_OBJECT

private:
    // Runs one renderer with the script installed and a small source document.
    static void render(Sandbox& box, const QString& method, const QByteArray& script,
                       const QString& sourceName) {
        // "gs" installs ps/pdf2tiff.sh and any other method installs bw/convert.sh. The source
        // file holds only a short text, so only scripts that copy it read its content.
        const bool gs = method == QLatin1String("gs");
        box.installScript(gs ? QStringLiteral("ps") : QStringLiteral("bw"),
                          gs ? QStringLiteral("pdf2tiff.sh") : QStringLiteral("convert.sh"),
                          script);
        const QString source = box.path(sourceName);
        writeBytes(source, "%PDF-source");
        if (gs)
            PDF_To_JPG_GS(source, box.ctx);
        else
            PDF_To_JPG_BW(source, box.ctx);
    }

    // Whatever happened, the working folder holds no document and no page images, and
    // the image subfolder only stays when something else is left in it.
    static void checkWorkingFolderClean(const Sandbox& box, const QString& method) {
        // For gs the images lie in the working folder itself, for bw in its current subfolder.
        // Either way, no jpg may remain there after the run.
        const bool gs = method == QLatin1String("gs");
        const QString work = platform::joinPath(box.temp, gs ? "ps" : "bw");
        QVERIFY(!QFileInfo::exists(platform::joinPath(work, "current.pdf")));
        const QDir images(gs ? work : platform::joinPath(work, "current"));
        QCOMPARE(images.entryList({"*.jpg"}, QDir::Files), QStringList());
        // The bw image folder must be gone when empty and kept while other files remain in it.
        if (!gs)
            QCOMPARE(images.exists(), !images.isEmpty());
        // The pointer must have been set at least once, to Hourglass first and back to Default
        // last, whether the run succeeded or failed.
        QVERIFY(!box.feedback.pointers.isEmpty());
        QCOMPARE(box.feedback.pointers.first(), platform::PointerKind::Hourglass);
        QCOMPARE(box.feedback.pointers.last(), platform::PointerKind::Default);
    }

private slots:
    // Suffixes pad to three digits and image names to five. Larger numbers grow without being cut,
    // so 1000 gives -1000 and 01000.jpg, and 123456 gives 123456.jpg.
    void pageNames_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("image");
        QTest::newRow("one") << 1 << "-001"
                             << "00001.jpg";
        QTest::newRow("twelve") << 12 << "-012"
                                << "00012.jpg";
        QTest::newRow("999") << 999 << "-999"
                             << "00999.jpg";
        QTest::newRow("1000") << 1000 << "-1000"
                              << "01000.jpg";
        QTest::newRow("beyond 16 bits") << 40000 << "-40000"
                                        << "40000.jpg";
        QTest::newRow("six digits") << 123456 << "-123456"
                                    << "123456.jpg";
    }
    void pageNames() {
        QFETCH(int, page);
        QFETCH(QString, suffix);
        QFETCH(QString, image);
        QCOMPARE(pageSuffix(page), suffix);
        QCOMPARE(pageImageName(page, QStringLiteral(".jpg")), image);
    }

    // The base name is cut at the first dot of the file's own name, and a dot in a folder name
    // does not count: x.y/r.pdf gives r.
    void baseNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "report.pdf"
                               << "report";
        QTest::newRow("first dot") << "a.b.c.pdf"
                                   << "a";
        QTest::newRow("no dot") << "report"
                                << "report";
        QTest::newRow("dotted folder") << "x.y" + platform::separator() + "r.pdf"
                                       << "r";
    }
    void baseNames() {
        QFETCH(QString, name);
        QFETCH(QString, base);
        // Each name is placed under a folder, so every row goes through the folder part of the
        // path as well.
        QCOMPARE(documentBaseName(platform::joinPath("folder", name)), base);
    }

    void standInScripts_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("firstPageOnly");
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<bool>("staleOutput");
        // "PCX name=content" of each page image, in the images' name order; the images
        // themselves are named by page number alone.
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<bool>("pagesCreated");
        QTest::addColumn<QList<int>>("boxes");

        const QStringList three{"report-001.pcx=one", "report-002.pcx=ten", "report-003.pcx=two"};
        QTest::newRow("gs listing order")
            << "gs" << kThreePages << 0 << "report.pdf" << false << three << true << QList<int>();
        QTest::newRow("gs first page only")
            << "gs" << kThreePages << 1 << "report.pdf" << false
            << QStringList{"report-001.pcx=one"} << true << QList<int>();
        // A stale 00001.jpg already in the output folder must be overwritten with the new page 1.
        QTest::newRow("gs existing page replaced")
            << "gs" << kThreePages << 0 << "report.pdf" << true << three << true << QList<int>();
        QTest::newRow("gs base cut at first dot")
            << "gs" << kThreePages << 1 << "a.b.c.pdf" << false << QStringList{"a-001.pcx=one"}
            << true << QList<int>();
        // The renderer copies the source into the working folder as current.pdf, so the script
        // finds it under that name whatever quotes, dollar signs or spaces the original holds. The
        // PCX name keeps that text up to .pdf.
        QTest::newRow("gs script sees the document")
            << "gs" << QByteArray("cp current.pdf current00001.jpg\nrm current.pdf\n") << 0
            << "it's a \"$(x)\" file.pdf" << false
            << QStringList{"it's a \"$(x)\" file-001.pcx=%PDF-source"} << true << QList<int>();
        // A script that makes no image leaves pagesCreated false, with no box for gs.
        QTest::newRow("gs no pages")
            << "gs" << QByteArray("rm -f current.pdf\n") << 0 << "report.pdf" << false
            << QStringList() << false << QList<int>();
        // Exit 3 with current.pdf left behind counts as a failure. The image it wrote is not
        // handed over and is removed from the working folder.
        QTest::newRow("gs script keeps the document")
            << "gs" << QByteArray("printf x > current1.jpg\nexit 3\n") << 0 << "report.pdf" << false
            << QStringList() << false << QList<int>();

        const QByteArray bw = kBlackWhitePages + "cd ..\nrm -f current.pdf\n";
        const QStringList two{"report-001.pcx=a", "report-002.pcx=b"};
        QTest::newRow("bw pages from the image folder")
            << "bw" << bw << 0 << "report.pdf" << false << two << true << QList<int>();
        QTest::newRow("bw first page only")
            << "bw" << bw << 1 << "report.pdf" << false << QStringList{"report-001.pcx=a"} << true
            << QList<int>();
        // This row and the next both expect one box with step 160 for bw. Here the image folder
        // kept another file; in the next row no image folder was made at all.
        QTest::newRow("bw other file left in the image folder")
            << "bw" << kBlackWhitePages + "printf n > notes.txt\ncd ..\nrm current.pdf\n"
            << 0 << "report.pdf" << false << two << true << QList<int>{160};
        QTest::newRow("bw no pages, no image folder")
            << "bw" << QByteArray("rm -f current.pdf\n") << 0 << "report.pdf" << false
            << QStringList() << false << QList<int>{160};
        // One page only: with two, the first is complete (and handed over) as soon as the
        // second exists, which a busy machine may notice before the script fails.
        QTest::newRow("bw script keeps the document")
            << "bw" << QByteArray("mkdir current\ncd current\nprintf a > Alpha.jpg\nexit 1\n") << 0
            << "report.pdf" << false << QStringList() << false << QList<int>();
    }
    void standInScripts() {
        QFETCH(QString, method);
        QFETCH(QByteArray, script);
        QFETCH(int, firstPageOnly);
        QFETCH(QString, sourceName);
        QFETCH(bool, staleOutput);
        QFETCH(QStringList, pages);
        QFETCH(bool, pagesCreated);
        QFETCH(QList<int>, boxes);

        Sandbox box;
        box.choices.firstPageOnly = firstPageOnly;
        // Set to the opposite of the expected value, so the comparison below proves the run writes
        // the flag either way.
        box.state.pagesCreated = !pagesCreated;
        if (staleOutput)
            writeBytes(box.output + "00001.jpg", "old page");
        render(box, method, script, sourceName);

        // boxSteps is compared whole, so any unexpected box fails the row, not only a missing one.
        QCOMPARE(box.feedback.boxSteps, boxes);
        QCOMPARE(box.state.pagesCreated, pagesCreated);
        QStringList found;
        for (const QString& name : box.outputNames()) {
            // An image that was never handed over keeps its own output name in place of a PCX
            // name, so it shows plainly in a failed comparison.
            const qsizetype handed = box.pages.names.indexOf(name);
            const QString pcx = handed < 0 ? name : box.pages.pcxNames.at(handed);
            found << pcx + "=" + QString::fromUtf8(readAll(box.output + name));
        }
        QCOMPARE(found, pages);
        checkWorkingFolderClean(box, method);
    }

    // A document on two renderers: each script gets its own range and working folder, the
    // pages keep the document's numbers.
    void rangesSideBySide_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("pages"); // image>PCX name=content, sorted
        QTest::addColumn<bool>("pagesCreated");
        QTest::addColumn<QString>("message");
        // Writes one image per page of its range, named from 1 as Ghostscript does.
        const QByteArray ranged =
            "first=${RASTRELLE_FIRST_PAGE:-1}\n"
            "last=${RASTRELLE_LAST_PAGE:?}\n"
            "i=1; p=$first\n"
            "while [ $p -le $last ]; do\n"
            "  printf \"page $p\" > current0000$i.jpg; i=$((i+1)); p=$((p+1))\n"
            "done\n"
            "rm -f current.pdf\n";
        // With four pages on two renderers, the second range starts at page 3. Each script numbers
        // its images from 1 in its own folder, and the renderer maps them back so the output runs
        // from 00001 to 00004.
        QTest::newRow("two ranges")
            << ranged
            << QStringList{"00001.jpg>report-001.pcx=page 1", "00002.jpg>report-002.pcx=page 2",
                           "00003.jpg>report-003.pcx=page 3", "00004.jpg>report-004.pcx=page 4"}
            << true << QString();
        // A script that reads page lists gets every other page: 1 and 3, 2 and 4.
        QTest::newRow("two page lists")
            << QByteArray("i=1\n"
                          "for p in $(echo \"$RASTRELLE_PAGE_LIST\" | tr , ' '); do\n"
                          "  printf \"page $p\" > current0000$i.jpg; i=$((i+1))\n"
                          "done\n"
                          "rm -f current.pdf\n")
            << QStringList{"00001.jpg>report-001.pcx=page 1", "00002.jpg>report-002.pcx=page 2",
                           "00003.jpg>report-003.pcx=page 3", "00004.jpg>report-004.pcx=page 4"}
            << true << QString();
        // One that names the variable without reading it renders from its first page to its
        // last, more pages than its list holds: the document is rendered once more, whole.
        QTest::newRow("a page list not read")
            << QByteArray("# RASTRELLE_PAGE_LIST: not read\n"
                          "first=${RASTRELLE_FIRST_PAGE:-1}\n"
                          "last=${RASTRELLE_LAST_PAGE:-4}\n"
                          "i=1; p=$first\n"
                          "while [ $p -le $last ]; do\n"
                          "  printf \"page $p\" > current0000$i.jpg; i=$((i+1)); p=$((p+1))\n"
                          "done\n"
                          "rm -f current.pdf\n")
            << QStringList{"00001.jpg>report-001.pcx=page 1", "00002.jpg>report-002.pcx=page 2",
                           "00003.jpg>report-003.pcx=page 3", "00004.jpg>report-004.pcx=page 4"}
            << true << QString();
        // The second range fails at once; the first, still waiting, is ended.
        QTest::newRow("a failing range ends the others")
            << QByteArray("if [ -n \"$RASTRELLE_FIRST_PAGE\" ]; then\n"
                          "  echo \"range from $RASTRELLE_FIRST_PAGE failed\" >&2; exit 5\n"
                          "fi\n"
                          "printf 1 > current00001.jpg\n"
                          "while :; do sleep 0.05; done\n")
            << QStringList() << false << "range from 3 failed";
    }
    // A real four-page PDF is made here, where render() writes only a short text. Every output
    // image must have been handed over, so handed is never -1.
    void rangesSideBySide() {
        QFETCH(QByteArray, script);
        Sandbox box;
        box.choices.renderers = 2;
        box.installScript("ps", "pdf2tiff.sh", script);
        // Four 72x72 pages, so at 72 dpi each would be 72 pixels square. The scripts here write
        // text in place of images.
        const QList<QSize> four(4, QSize(72, 72));
        QVERIFY(fixtures::makePdf(box.root.path(), QStringLiteral("report.pdf"), four));
        PDF_To_JPG_GS(box.path("report.pdf"), box.ctx);
        QStringList pages;
        for (const QString& name : box.outputNames()) {
            const qsizetype handed = box.pages.names.indexOf(name);
            QVERIFY(handed >= 0);
            pages << name + '>' + box.pages.pcxNames.at(handed) + '=' +
                         QString::fromLatin1(readAll(box.output + name));
        }
        QTEST(pages, "pages");
        QTEST(box.state.pagesCreated, "pagesCreated");
        QTEST(box.state.rendererMessage, "message");
        QCOMPARE(box.feedback.boxSteps, QList<int>());
        // Every working folder is left without document or page images, and a document
        // that could not be rendered leaves none at all.
        for (const char* folder : {"ps-1", "ps-2"}) {
            const QDir work(platform::joinPath(box.temp, folder));
            QCOMPARE(work.entryList({"current*"}, QDir::Files), QStringList());
            // The folders ps-1 and ps-2 survive only when pages were made. A failed document
            // leaves neither.
            QCOMPARE(work.exists(), box.state.pagesCreated);
        }
    }

    // A long document still shares its pages out: the lists stay short enough for any
    // renderer's command line (blocks of pages in place of single ones), every page comes
    // once under its own number, and the blocks alternate, so each renderer has pages from
    // the whole document.
    void longDocumentInPageLists() {
        // 2400 pages split over two renderers, with a 60 s limit because each script loops over
        // every page of its list in the shell.
        constexpr int kPages = 2400;
        Sandbox box;
        box.choices.renderers = 2;
        box.choices.timeoutSeconds = 60;
        // Each script appends its list to ../lists, one line per renderer. It expands each comma
        // part with ${part%-*} and ${part#*-}, so 12-20 gives pages 12 to 20 and a bare 7 gives 7
        // to 7. i starts at 100000, so all names have six digits and name order equals writing
        // order.
        box.installScript("ps", "pdf2tiff.sh",
                          "echo \"$RASTRELLE_PAGE_LIST\" >> ../lists\n"
                          "i=100000\n"
                          "for part in $(echo \"$RASTRELLE_PAGE_LIST\" | tr , ' '); do\n"
                          "  p=${part%-*}\n"
                          "  while [ $p -le ${part#*-} ]; do\n"
                          "    i=$((i+1)); printf \"$p\" > current$i.jpg; p=$((p+1))\n"
                          "  done\n"
                          "done\n"
                          "rm -f current.pdf\n");
        QVERIFY(fixtures::makePdf(box.root.path(), QStringLiteral("long.pdf"),
                                  QList<QSize>(kPages, QSize(9, 9))));
        PDF_To_JPG_GS(box.path("long.pdf"), box.ctx);
        QVERIFY(box.state.pagesCreated);
        // Every one of the 2400 pages is handed over exactly once. The map below finds each by the
        // image name of its document number.
        QCOMPARE(box.pages.names.size(), kPages);
        QHash<QString, qsizetype> handedAt;
        for (qsizetype i = 0; i < box.pages.names.size(); ++i)
            handedAt.insert(box.pages.names.at(i), i);
        for (int page = 1; page <= kPages; ++page) {
            const QString name = pageImageName(page, QStringLiteral(".jpg"));
            const qsizetype handed = handedAt.value(name, -1);
            QVERIFY2(handed >= 0, qPrintable(name));
            // Each file holds its page number, so a page handed under the wrong number fails here
            // or on the next line.
            QCOMPARE(box.pages.pcxNames.at(handed), "long" + pageSuffix(page) + ".pcx");
            QCOMPARE(readAll(box.output + name), QByteArray::number(page));
        }
        const QList<QByteArray> lists = readAll(platform::joinPath(box.temp, "lists")).trimmed().split('\n');
        QCOMPARE(lists.size(), 2);
        for (const QByteArray& list : lists) {
            // At most 1000 bytes per list, and at least 50 commas, so at least 51 blocks per
            // renderer.
            QVERIFY2(list.size() <= 1000, list.constData());
            QVERIFY(list.count(',') >= 50); // many blocks, not two halves
        }
    }

    // A stop asked for while two ranges render ends both scripts after the page handed
    // over, and the document is not rendered once more from the start.
    void rangesStopOnRequest() {
        // onPage asks for a stop at the first page handed over. Each script writes two images and
        // loops, so exactly one page is handed over and both scripts must be ended.
        Sandbox box;
        box.choices.renderers = 2;
        box.choices.timeoutSeconds = 30;
        box.pages.onPage = [&](const QString&) { box.state.stopRequested = true; };
        box.installScript("ps", "pdf2tiff.sh",
                          "echo started >> ../starts\n"
                          "printf 1 > current00001.jpg\nprintf 2 > current00002.jpg\n"
                          "while :; do sleep 0.05; done\n");
        const QList<QSize> four(4, QSize(72, 72));
        QVERIFY(fixtures::makePdf(box.root.path(), QStringLiteral("report.pdf"), four));
        PDF_To_JPG_GS(box.path("report.pdf"), box.ctx);
        QCOMPARE(box.pages.names.size(), 1);
        // Exactly two lines, one per range, prove neither script was started again for a
        // whole-document run after the stop.
        QCOMPARE(readAll(platform::joinPath(box.temp, "starts")), QByteArray("started\nstarted\n"));
        QCOMPARE(box.feedback.boxSteps, QList<int>());
        for (const char* folder : {"ps-1", "ps-2"}) {
            const QDir work(platform::joinPath(box.temp, folder));
            QCOMPARE(work.entryList({"current*"}, QDir::Files), QStringList());
        }
    }

    // Each page goes on while the script still runs: this script writes page 3 only
    // after page 1 was handed over.
    void pagesAreHandedOverWhileTheScriptRuns() {
        // The script waits for a file named go, which onPage creates when 00001.jpg is handed
        // over. If pages were collected only after the script ended, the script would wait until
        // the 10 s limit and the run would count as stalled.
        Sandbox box;
        box.choices.timeoutSeconds = 10;
        box.pages.onPage = [&](const QString& name) {
            if (name == QLatin1String("00001.jpg"))
                writeBytes(platform::joinPath(platform::joinPath(box.temp, "ps"), "go"), "");
        };
        render(box, "gs",
               "printf 1 > current00001.jpg\nprintf 2 > current00002.jpg\n"
               "while [ ! -e go ]; do sleep 0.05; done\n"
               "printf 3 > current00003.jpg\nrm -f go current.pdf\n",
               "report.pdf");
        // All three pages arrive in order, and stalled stays false, so page 3 was written after
        // the handover and within the limit.
        QCOMPARE(box.pages.names, (QStringList{"00001.jpg", "00002.jpg", "00003.jpg"}));
        QVERIFY(box.state.pagesCreated);
        QVERIFY(!box.state.stalled);
        QCOMPARE(box.feedback.boxSteps, QList<int>());
    }

    // First page only: the script learns it may stop after page 1, and is ended once that
    // page is complete if it goes on all the same.
    void firstPageOnlyEndsTheScript() {
        // The script writes RASTRELLE_LAST_PAGE into page 1 and then loops. The content must read
        // last=1, and the run must end well inside the 10 s limit with only page 1 handed over.
        Sandbox box;
        box.choices.firstPageOnly = 1;
        box.choices.timeoutSeconds = 10;
        QElapsedTimer clock;
        clock.start();
        render(box, "gs",
               "printf \"last=$RASTRELLE_LAST_PAGE\" > current00001.jpg\n"
               "printf 2 > current00002.jpg\nwhile :; do sleep 0.05; done\n",
               "report.pdf");
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(box.pages.names, QStringList{"00001.jpg"});
        QCOMPARE(box.pages.pcxNames, QStringList{"report-001.pcx"});
        QCOMPARE(readAll(box.output + "00001.jpg"), QByteArray("last=1"));
        QVERIFY(box.state.pagesCreated);
        checkWorkingFolderClean(box, "gs");
    }

    // A document that never yields a page is given up after the limit; nothing keeps running.
    void stalledScriptIsEnded() {
        // The script writes its shell's pid to ../pid and loops without writing a page. With a 1 s
        // limit the run must return within 6 s with stalled set.
        Sandbox box;
        box.choices.timeoutSeconds = 1;
        QElapsedTimer clock;
        clock.start();
        render(box, "gs", "echo $$ > ../pid\nwhile :; do sleep 0.05; done\n", "report.pdf");
        QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(box.state.stalled);
        QVERIFY(!box.state.pagesCreated);
        QVERIFY(box.pages.names.isEmpty());
        const QByteArray pid = readAll(platform::joinPath(box.temp, "pid")).trimmed();
        QVERIFY(!pid.isEmpty());
        // Reads the pid the script wrote and checks the process itself is no longer running, so
        // the time limit also ends the script.
        QVERIFY(processIsGone(pid.toLongLong()));
        checkWorkingFolderClean(box, "gs");
        // Given up, the document leaves no working folder.
        QVERIFY(!QFileInfo::exists(platform::joinPath(box.temp, "ps")));
    }

    // Three nested loops write current0000.jpg to current0999.jpg with contents 000 to 999.
    // Numbered by name order from 1, current0000 becomes 00001.jpg and current0999 becomes
    // 01000.jpg. The last PCX name shows the suffix growing to four digits.
    void thousandPages() {
        QByteArray script = "for a in 0 1 2 3 4 5 6 7 8 9; do for b in 0 1 2 3 4 5 6 7 8 9; do\n"
                            "for c in 0 1 2 3 4 5 6 7 8 9; do printf $a$b$c > current0$a$b$c.jpg\n"
                            "done; done; done\nrm current.pdf\n";
        Sandbox box;
        render(box, "gs", script, "big.pdf");
        QVERIFY(box.feedback.boxSteps.isEmpty());
        QVERIFY(box.state.pagesCreated);
        QCOMPARE(box.outputNames().size(), 1000);
        QCOMPARE(readAll(box.output + "00001.jpg"), QByteArray("000"));
        QCOMPARE(readAll(box.output + "00999.jpg"), QByteArray("998"));
        QCOMPARE(readAll(box.output + "01000.jpg"), QByteArray("999"));
        QCOMPARE(box.pages.pcxNames.last(), QStringLiteral("big-1000.pcx"));
        checkWorkingFolderClean(box, "gs");
    }

    // A working folder whose mode lets others write must be refused before the script runs. The
    // script would have touched script-ran, and current.pdf must not be left there either.
    void workingFolderOthersCanChangeIsNeverRun() {
        Sandbox box;
        const QString work = platform::joinPath(box.temp, "ps");
        QDir().mkpath(work);
        QFile::setPermissions(work, QFileDevice::Permissions(0x7777)); // rwx for everyone
        const QString ran = box.path("script-ran");
        render(box, "gs", "touch '" + ran.toUtf8() + "'\nrm current.pdf\n", "doc.pdf");

        // Exactly one box, with step 102, whose text says nothing in the folder was run.
        QCOMPARE(box.feedback.boxSteps, QList<int>{102});
        QVERIFY(box.feedback.errorBoxes.first().contains("nothing in it was run"));
        QVERIFY(!QFileInfo::exists(ran));
        QVERIFY(!box.state.pagesCreated);
        QVERIFY(!QFileInfo::exists(platform::joinPath(work, "current.pdf")));
    }

    void missingInstallation_data() {
        QTest::addColumn<bool>("workingFolderLeft");
        QTest::addColumn<QList<int>>("boxes");
        // A working folder left from an earlier run takes the copy; the script is missing.
        QTest::newRow("working folder left over") << true << QList<int>{102};
        // Without one the working folder is made before the installation copy fails.
        QTest::newRow("no working folder") << false << QList<int>{102};
    }
    // No script is installed in this Sandbox, so copying from the installation fails with Path not
    // found. pagesCreated starts true to prove the failure clears it, and the pointer must still
    // end as Default.
    void missingInstallation() {
        QFETCH(bool, workingFolderLeft);
        QFETCH(QList<int>, boxes);
        Sandbox box;
        box.state.pagesCreated = true;
        if (workingFolderLeft)
            QDir().mkpath(platform::joinPath(box.temp, "ps"));
        const QString source = box.path("report.pdf");
        writeBytes(source, "%PDF-source");
        PDF_To_JPG_GS(source, box.ctx);

        QCOMPARE(box.feedback.boxSteps, boxes);
        QVERIFY(box.feedback.errorBoxes.first().startsWith("Path not found"));
        QVERIFY(!box.state.pagesCreated);
        QCOMPARE(box.outputNames(), QStringList());
        checkWorkingFolderClean(box, "gs");
    }

    // A missing document, and one that exists under a name whose bytes are not UTF-8
    // (listed with U+FFFD, so it cannot be opened by that name): the box says which.
    void missingSourceDocument_data() {
        QTest::addColumn<QByteArray>("rawName");
        QTest::addColumn<bool>("nameExplained");
        QTest::newRow("absent") << QByteArray() << false;
        QTest::newRow("not UTF-8") << QByteArray("bad\xff\xfename.pdf") << true;
    }
    // For the second row the file is made with POSIX calls on raw bytes, since no QString path
    // reaches it. decodeName turns the bytes into U+FFFD, so the renderer receives a name that
    // cannot open the existing file.
    void missingSourceDocument() {
        QFETCH(QByteArray, rawName);
        QFETCH(bool, nameExplained);
        Sandbox box;
        box.installScript("ps", "pdf2tiff.sh", kThreePages);
        QString source = box.path("absent.pdf");
        QByteArray rawPath;
        if (!rawName.isEmpty()) {
            rawPath = QFile::encodeName(box.root.path() + platform::separator()) + rawName;
            const int fd = ::open(rawPath.constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            QVERIFY(::write(fd, "%PDF-1.4\n", 9) == 9);
            ::close(fd);
            source = QFile::decodeName(rawPath);
            QVERIFY(source.contains(QChar::ReplacementCharacter));
        }
        PDF_To_JPG_GS(source, box.ctx);
        // Removed by its raw bytes, the only name that reaches it, before any check can end the
        // case early.
        if (!rawPath.isEmpty())
            ::unlink(rawPath.constData());
        // The box at step 112 must start with "File not found: " and the name as given. Only the
        // row whose file exists adds the UTF-8 explanation.
        QVERIFY(box.feedback.boxSteps.contains(112));
        const QString text = box.feedback.errorBoxes.at(box.feedback.boxSteps.indexOf(112));
        QVERIFY2(text.startsWith("File not found: " + source), qPrintable(text));
        QCOMPARE(text.contains("the file name is not valid UTF-8"), nameExplained);
    }

    // The script is told the range; the pages keep the document's numbers.
    void pageRange_data() {
        // A first page of 1 and a last page of 0 leave the variables empty, so the whole document
        // shows ":". From page 9 the two images become r-009 and r-010. First page only sets the
        // last page to 1 and hands over one page.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("firstPageOnly");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("whole document") << 1 << 0 << 0 << QStringList{"r-001.pcx=:", "r-002.pcx=x"};
        QTest::newRow("pages 3 to 4") << 3 << 4 << 0 << QStringList{"r-003.pcx=3:4", "r-004.pcx=x"};
        QTest::newRow("from page 9") << 9 << 0 << 0 << QStringList{"r-009.pcx=9:", "r-010.pcx=x"};
        QTest::newRow("first page only") << 1 << 0 << 1 << QStringList{"r-001.pcx=:1"};
    }
    void pageRange() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, firstPageOnly);
        Sandbox box;
        box.choices.first = first;
        box.choices.last = last;
        box.choices.firstPageOnly = firstPageOnly;
        render(box, "gs",
               "printf \"$RASTRELLE_FIRST_PAGE:$RASTRELLE_LAST_PAGE\" > current1.jpg\n"
               "printf x > current2.jpg\nrm current.pdf\n",
               "r.pdf");
        QVERIFY(box.feedback.boxSteps.isEmpty());
        QStringList found;
        for (const QString& name : box.outputNames()) {
            const qsizetype handed = box.pages.names.indexOf(name);
            QVERIFY(handed >= 0);
            found << box.pages.pcxNames.at(handed) + "=" +
                         QString::fromUtf8(readAll(box.output + name));
        }
        QTEST(found, "pages");
    }

    // A failing script's first words become the reason the document was not rendered.
    void failureMessage_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("message");
        // Blank lines are skipped and the first line with text is trimmed. Standard output counts
        // as well. A silent failure gives "exit status 3", and a success leaves the message empty.
        QTest::newRow("its first line")
            << QByteArray("echo ' ' >&2\necho '  Ghostscript said no ' >&2\necho more\nexit 1\n")
            << "Ghostscript said no";
        QTest::newRow("on standard output too") << QByteArray("echo out\nexit 1\n") << "out";
        QTest::newRow("nothing said") << QByteArray("exit 3\n") << "exit status 3";
        QTest::newRow("success") << QByteArray("echo fine\nrm current.pdf\n") << "";
    }
    void failureMessage() {
        QFETCH(QByteArray, script);
        Sandbox box;
        // Uses the bw renderer, whose script's exit and output decide rendererMessage.
        render(box, "bw", script, "r.pdf");
        QTEST(box.state.rendererMessage, "message");
    }
};

QTEST_MAIN(ScriptRasteriserTest)
#include "tst_scriptrasteriser.moc"
