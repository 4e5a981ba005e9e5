// The real main window converts real PDFs with real Ghostscript, from a filled list to
// "Done.".
#include "Environment.h"
#include "FileByName.h"
#include "FileListView.h"
#include "FileSystem.h"
#include "Form1.h"
#include "NativeNames.h"
#include "PlatformDoubles.h"
#include "ProgressBarWithText.h"
#include "RunsAlone.h"
#include "ScriptedDialogs.h"
#include "Separator.h"
#include "StartupOps.h"
#include "TestFiles.h"
#include "TestProcesses.h"
#include "UsableCores.h"
#include "WindowChoices.h"

#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <algorithm>

using testsupport::pathIn;
using testsupport::RunningProcess;
using testsupport::runningProcesses;

namespace {

// A PDF of the given page count, each page marked with its number, made by Ghostscript.
bool makePdf(const QString& path, int pages) {
    // Each page draws "Page N" and a blue bar 100 × N points wide and 300 high, so every page
    // differs from the others. Page 3's bar is 300 points wide.
    QString postscript;
    for (int page = 1; page <= pages; ++page) {
        postscript +=
            QStringLiteral("/Helvetica findfont 48 scalefont setfont 72 700 moveto (Page %1) show "
                           "0.2 0.4 0.8 setrgbcolor 72 200 %2 300 rectfill showpage\n")
                .arg(page)
                .arg(100 * page);
    }
    // Ghostscript reads the PostScript from standard input ("-") and writes A4 pages to path. The
    // call waits up to 60 seconds, and any non-zero exit counts as failure.
    QProcess gs;
    gs.start(QStringLiteral("gs"), {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
                                    "-sPAPERSIZE=a4", "-sOutputFile=" + path, "-"});
    gs.write(postscript.toLatin1());
    // Closing the write channel ends Ghostscript's input. Without it, Ghostscript would wait for
    // more and waitForFinished would time out.
    gs.closeWriteChannel();
    return gs.waitForFinished(60000) && gs.exitCode() == 0;
}

// Width and height from a PCX header; an invalid size when it is no PCX file.
QSize pcxSize(const QString& path) {
    QFile file;
    // A missing or unreadable file gives an invalid QSize, the same as a file that is not a PCX
    // file.
    if (!platform::openForReading(file, path))
        return {};
    const QByteArray header = file.read(128);
    // A file shorter than the 128-byte header is rejected before any byte is read from it. The
    // first two bytes must then match the values this code expects of a PCX header.
    if (header.size() < 128 || header.at(0) != 10 || header.at(1) != 5)
        return {};
    // Reads a little-endian 16-bit word: the low byte at `at`, the high byte at `at + 1`. Each
    // byte is cast through uchar so that bytes above 127 are not sign-extended.
    auto word = [&](int at) {
        return int(uchar(header.at(at))) | (int(uchar(header.at(at + 1))) << 8);
    };
    // The header holds inclusive bounds, so each side is max − min + 1. Bounds of 0 and 1189 give
    // a width of 1190.
    return QSize(word(8) - word(4) + 1, word(10) - word(6) + 1);
}

// Every file of a folder, by name, with its bytes.
QMap<QString, QByteArray> filesIn(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Lists only files, not subfolders. A file that cannot be opened is left out of the map
    // instead of failing the call.
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(pathIn(folder, name));
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

// Converts `source` into `out` with the program built: rastrelle --convert OPTIONS.
bool convertOnTheCommandLine(const QStringList& options, const QString& out,
                             const QString& source) {
    QProcess cli;
    // Merged channels collect the program's errors and its output in one buffer, which is printed
    // whole when the conversion fails.
    cli.setProcessChannelMode(QProcess::MergedChannels);
    // Runs the rastrelle built in RASTRELLE_BIN_DIR with -q, the given options, then -o and the
    // source. A crash, a non-zero exit or three minutes without finishing count as failure.
    cli.start(QStringLiteral(RASTRELLE_BIN_DIR "/rastrelle"),
              QStringList{QStringLiteral("--convert"), QStringLiteral("-q")} + options +
                  QStringList{QStringLiteral("-o"), out, source});
    const bool converted = cli.waitForFinished(180000) &&
                           cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
    if (!converted)
        qWarning("%s", cli.readAll().constData());
    return converted;
}

// What kind of file it is: "DCX", or a PCX file's bits per pixel and planes ("1x4").
QString kindOf(const QByteArray& file) {
    // A file is taken as DCX by its first four bytes. Anything else must be at least a 128-byte
    // header whose first byte is 10 to be read as PCX.
    if (file.startsWith(QByteArray::fromHex("b168de3a")))
        return QStringLiteral("DCX");
    if (file.size() < 128 || file.at(0) != 10)
        return QString();
    // Header bytes 3 and 65 give bits per pixel and planes, printed as "bitsxplanes", e.g. "8x1"
    // for the grey row below.
    return QStringLiteral("%1x%2").arg(int(uchar(file.at(3)))).arg(int(uchar(file.at(65))));
}

} // namespace

// Drives Form1 end to end with real Ghostscript, the built converter and real PDFs, while
// ScriptedDialogs records every box the window would show.
class TestWindowRun : public QObject {
    Q_OBJECT

    QTemporaryDir temp_;

private slots:
    void initTestCase() {
        // The application folder is the build's binary folder. aFailedDocumentLeavesNoWorkingFiles
        // changes it for one run and sets it back afterwards.
        platform::setApplicationFolder(QStringLiteral(RASTRELLE_BIN_DIR));
        // TEMP and the desktop both point at temp_, so the run's working files land there, and the
        // tests that look for leftovers search temp_.
        qputenv("TEMP", temp_.path().toUtf8());
        setDesktopLocationProvider([this] { return temp_.path(); });
    }

    void ghostscriptBesideTheSources() {
        QTemporaryDir docs;
        QVERIFY(makePdf(pathIn(docs.path(), "report.final.pdf"), 3));
        QVERIFY(makePdf(pathIn(docs.path(), "memo.pdf"), 1));
        QFile bad(pathIn(docs.path(), "broken.pdf"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is no PDF");
        bad.close();
        QImage(10, 10, QImage::Format_RGB32).save(pathIn(docs.path(), "holiday.jpg"));

        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        form.show();
        // Option6 is chosen and no output folder is typed, so the PCX files are expected beside
        // their sources in docs.
        form.Option6->click();
        form.addPathsAsDropped(
            {pathIn(docs.path(), "report.final.pdf"), pathIn(docs.path(), "broken.pdf")});
        // Two documents come in by drop and a third through PushButton1's open box, which takes
        // this answer from openAnswers, making three rows.
        dialogs.openAnswers.push_back({{pathIn(docs.path(), "memo.pdf")}, false});
        form.PushButton1->click();
        QCOMPARE(form.ListView1->rowCount(), 3);

        // The click returns once the run is over. broken.pdf gives one "Could not create PCX" box,
        // and the run still goes on to "Done.".
        form.PushButton2->click();

        QCOMPARE(
            dialogs.messageTexts(),
            (QStringList{"Could not create PCX on " + pathIn(docs.path(), "broken.pdf"), "Done."}));
        // "report.final.pdf" gives "report-NNN.pcx": only the name up to its first dot is kept,
        // and pages are numbered with three digits.
        for (const char* name :
             {"report-001.pcx", "report-002.pcx", "report-003.pcx", "memo-001.pcx"}) {
            const QSize size = pcxSize(pathIn(docs.path(), name));
            QVERIFY2(size.isValid(), name);
            // A4 is about 8.27 × 11.69 inches, which at 144 dpi is about 1190 × 1683 pixels, above
            // the 1000 × 1400 checked.
            QVERIFY2(size.width() > 1000 && size.height() > 1400, name); // A4 at 144 dpi
        }
        const QStringList jpegs = QDir(docs.path()).entryList({"*.jpg"}, QDir::Files);
        QCOMPARE(jpegs, QStringList{"holiday.jpg"}); // the user's own picture stays
        // After the run the bar shows its idle text at 0, the pointer is back to default and no
        // conversion is under way.
        QCOMPARE(form.progressText(), QStringLiteral("Progress Bar"));
        QCOMPARE(form.progressValue(), 0.0);
        QCOMPARE(form.pointer(), platform::PointerKind::Default);
        QVERIFY(!form.isConverting());
    }

    // Esc in the middle of a long document: the pages converted so far stay, the renderer
    // and everything it started are ended, nothing of the run is left, the list stays as
    // it was, and one box says what was done.
    void escapeStopsARunAfterThePageBeingConverted() {
        RASTRELLE_RUNS_ALONE();
        // Sixty pages keep the run going well past the third written page, when Esc is sent.
        constexpr int kPages = 60;
        QTemporaryDir docs;
        QTemporaryDir out;
        QVERIFY(makePdf(pathIn(docs.path(), "long.pdf"), kPages));
        QVERIFY(makePdf(pathIn(docs.path(), "after.pdf"), 1));

        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Text1 ends with the separator, naming the folder the PCX files go to.
        form.Text1->setText(out.path() + platform::separator());
        const QStringList listed{pathIn(docs.path(), "long.pdf"), pathIn(docs.path(), "after.pdf")};
        form.addPathsAsDropped(listed);
        QTRY_COMPARE(form.ListView1->rowCount(), 2);
        // The stop action is disabled before any run has started.
        QVERIFY(!form.stopConvertingAction()->isEnabled());

        // Once three pages are written, Esc; meanwhile every program the run started (and
        // the process groups they lead) is noted.
        const qint64 self = ::getpid();
        QSet<qint64> started;
        int writtenAtEscape = -1;
        QTimer timer;
        // Every 20 ms while converting, notes each child of this process. Once three PCX files
        // exist, sends one Esc to the focused widget, or to the form. writtenAtEscape stays set
        // after that, so Esc is sent only once.
        connect(&timer, &QTimer::timeout, [&] {
            if (!form.isConverting())
                return;
            for (const RunningProcess& process : runningProcesses())
                if (process.parent == self)
                    started.insert(process.pid);
            const int written = QDir(out.path()).entryList({"*.pcx"}, QDir::Files).size();
            if (writtenAtEscape < 0 && written >= 3) {
                writtenAtEscape = written;
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                            : static_cast<QWidget*>(&form),
                                Qt::Key_Escape);
            }
        });
        timer.start(20);
        // The click returns only when the run has stopped. The timer's slot fires during the run,
        // so the run keeps the event loop turning.
        form.PushButton2->click();
        timer.stop();

        QVERIFY(writtenAtEscape >= 3);
        const QStringList pcx = QDir(out.path()).entryList(QDir::Files, QDir::Name);
        // The page being converted at the Esc, and at most the one the renderer had ready,
        // are finished; nothing after them. Renderers side by side (one per core) each have
        // their own two.
        const int renderers = std::min(platform::usableCores(), kPages);
        QVERIFY2(pcx.size() >= writtenAtEscape && pcx.size() <= writtenAtEscape + 2 * renderers,
                 qPrintable(pcx.join(QLatin1Char(' ')) + QStringLiteral(" after Esc at ") +
                            QString::number(writtenAtEscape)));
        // Stopping must leave fewer files than the document has pages.
        QVERIFY(pcx.size() < kPages);
        // Pages done side by side may be any of the document's.
        const QRegularExpression pageName(QStringLiteral("^long-(\\d{3})\\.pcx$"));
        for (const QString& name : pcx) {
            const QRegularExpressionMatch match = pageName.match(name);
            QVERIFY2(match.hasMatch(), qPrintable(name));
            const int page = match.captured(1).toInt();
            QVERIFY2(page >= 1 && page <= kPages, qPrintable(name));
            QVERIFY2(pcxSize(pathIn(out.path(), name)).isValid(), qPrintable(name));
        }
        // Exactly one box: 0 of the 2 files counts as converted, and the page count equals the
        // files left in out.
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{
                     QStringLiteral("Stopped: 0 of 2 files converted, %1 pages.").arg(pcx.size())});
        QVERIFY(dialogs.errorTexts().isEmpty());

        // No page image and no run folder anywhere in TEMP; the converter stays.
        QDirIterator inTemp(temp_.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
        while (inTemp.hasNext()) {
            const QString path = inTemp.next();
            QVERIFY2(!path.endsWith(".jpg", Qt::CaseInsensitive), qPrintable(path));
            QVERIFY2(!inTemp.fileName().startsWith("rastrelle-run-"), qPrintable(path));
        }
        // No program the run started, nor anything those started, still runs.
        QVERIFY(!started.isEmpty());
        for (const RunningProcess& process : runningProcesses()) {
            QVERIFY2(process.parent != self, qPrintable(QString::number(process.pid)));
            // The group check also catches what a started program spawned in its own process
            // group, even after that program has ended.
            QVERIFY2(!started.contains(process.pid) && !started.contains(process.group),
                     qPrintable(QString::number(process.pid)));
        }

        // The list as it was, the bar idle, the window ready for the next run.
        QCOMPARE(form.ListView1->rowCount(), 2);
        // rowText counts rows from 1. The list must still hold both documents in their order.
        QCOMPARE(form.ListView1->rowText(1), listed.at(0));
        QCOMPARE(form.ListView1->rowText(2), listed.at(1));
        QCOMPARE(form.progressText(), QStringLiteral("Progress Bar"));
        QCOMPARE(form.progressValue(), 0.0);
        QCOMPARE(form.pointer(), platform::PointerKind::Default);
        QVERIFY(!form.isConverting());
        QVERIFY(!form.stopConvertingAction()->isEnabled());
        // after.pdf, which came after the Esc, must give no page at all.
        QVERIFY(!QFile::exists(pathIn(out.path(), "after-001.pcx")));
    }

    void componentMethods_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QStringList>("expected");
        // GflAx with "2" in Txt_Pages writes two of the three pages, named report1.pcx and
        // report2.pcx.
        QTest::newRow("GflAx, two of three pages")
            << "Option4"
            << "2" << QStringList{"report1.pcx", "report2.pcx"};
        // Acrobat writes all three pages even with "1" in Txt_Pages, named report_Page_NNNN.pcx.
        QTest::newRow("Acrobat, every page")
            << "Option1"
            << "1"
            << QStringList{"report_Page_0001.pcx", "report_Page_0002.pcx", "report_Page_0003.pcx"};
    }

    void componentMethods() {
        QFETCH(QString, option);
        QFETCH(QString, pages);
        QFETCH(QStringList, expected);
        QTemporaryDir docs;
        QTemporaryDir out;
        QVERIFY(makePdf(pathIn(docs.path(), "report.pdf"), 3));

        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        // The method's radio button is found by its object name, as given in the row.
        form.findChild<QRadioButton*>(option)->click();
        form.Txt_Pages->setText(pages);
        form.Text1->setText(out.path() + platform::separator());
        form.addPathsAsDropped({pathIn(docs.path(), "report.pdf")});
        QTRY_COMPARE(form.ListView1->rowCount(), 1);
        form.PushButton2->click();

        QCOMPARE(dialogs.messageTexts(), QStringList{"Done."});
        // entryList sorts by name. An exact match also means no extra file was written.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), expected);
        for (const QString& name : expected)
            QVERIFY2(pcxSize(pathIn(out.path(), name)).isValid(), qPrintable(name));
    }

    // A document that needs a password asks for it in a box, once per document, with every
    // method: the right one converts it, Cancel skips it ("Could not create PCX"), and the
    // document after it is converted. Nothing of the password is left behind.
    void passwordsAskedOncePerDocument_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("Ghostscript") << "Option2";
        QTest::newRow("Black/White") << "Option3";
        QTest::newRow("Acrobat") << "Option1";
        QTest::newRow("GflAx") << "Option4";
    }

    void passwordsAskedOncePerDocument() {
        QFETCH(QString, option);
        // qpdf is needed to make the encrypted documents. Without it the test is skipped, not
        // failed.
        if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
            QSKIP("qpdf is missing (scripts/setup.sh installs it)");
        // The password holds a non-ASCII letter. The search at the end looks for its UTF-8 bytes.
        const QString secret = QStringLiteral("open s\u00e9same");
        QTemporaryDir docs;
        QTemporaryDir out;
        QVERIFY(makePdf(pathIn(docs.path(), "plain.pdf"), 2));
        // qpdf --encrypt with the user password secret, the owner password "owner-only" and a
        // 256-bit key copies plain.pdf into first.pdf and second.pdf.
        for (const char* name : {"first.pdf", "second.pdf"})
            QCOMPARE(QProcess::execute(QStringLiteral("qpdf"),
                                       {"--encrypt", secret, "owner-only", "256", "--",
                                        pathIn(docs.path(), "plain.pdf"), pathIn(docs.path(), name)}),
                     0);
        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        // Answers are given in order: the password to the first box, an empty string, meaning
        // Cancel, to the second.
        dialogs.inputAnswers = {secret, QString()}; // the second: Cancel
        Form1 form(&dialogs);
        form.Form_Load();
        form.findChild<QRadioButton*>(option)->click();
        // Txt_Pages 2 covers every page of these two-page documents.
        form.Txt_Pages->setText(QStringLiteral("2"));
        form.Text1->setText(out.path() + platform::separator());
        form.addPathsAsDropped({pathIn(docs.path(), "first.pdf"), pathIn(docs.path(), "second.pdf"),
                                pathIn(docs.path(), "plain.pdf")});
        QTRY_COMPARE(form.ListView1->rowCount(), 3);
        form.PushButton2->click();

        QStringList asked;
        // The first word of each input box is the document's name. A document asked for twice
        // would appear twice and fail the comparison.
        for (const ShownBox& box : dialogs.boxes)
            if (box.kind == QLatin1String("input"))
                asked << box.text.section(QLatin1Char(' '), 0, 0);
        QCOMPARE(asked, (QStringList{"first.pdf", "second.pdf"}));
        QCOMPARE(dialogs.messageTexts(),
                 (QStringList{"Could not create PCX on " + pathIn(docs.path(), "second.pdf"),
                              "Done."}));
        const QStringList written = QDir(out.path()).entryList(QDir::Files);
        // first.pdf is expected to give two files, second.pdf none and plain.pdf two.
        QVERIFY2(written.filter(QStringLiteral("first")).size() == 2, qPrintable(written.join(' ')));
        QVERIFY2(written.filter(QStringLiteral("second")).isEmpty(), qPrintable(written.join(' ')));
        QVERIFY2(written.filter(QStringLiteral("plain")).size() == 2, qPrintable(written.join(' ')));
        // Every file under temp_, hidden ones included, must be free of the password's UTF-8
        // bytes.
        QDirIterator left(temp_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (left.hasNext()) {
            QFile file(left.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(secret.toUtf8()), qPrintable(file.fileName()));
        }
    }

    // A document whose name is not valid UTF-8, found by a folder scan, is converted by every
    // method, its PCX files named from its name's bytes.
    void namesThatAreNotUtf8_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("ending");
        // Each row gives the ending the method appends to the raw name bytes. Acrobat on a
        // one-page document writes no page number.
        QTest::newRow("Ghostscript") << "Option2" << QByteArray("-001.pcx");
        QTest::newRow("black and white") << "Option3" << QByteArray("-001.pcx");
        QTest::newRow("Acrobat, one page") << "Option1" << QByteArray(".pcx");
        QTest::newRow("GflAx") << "Option4" << QByteArray("1.pcx");
    }

    void namesThatAreNotUtf8() {
        QFETCH(QString, option);
        QFETCH(QByteArray, ending);
        QTemporaryDir docs;
        QTemporaryDir out;
        // The byte 0xe9 followed by 'l' is not valid UTF-8, so the name cannot be decoded.
        const QByteArray name = QByteArray("old\xe9") + "letter";
        QVERIFY(makePdf(pathIn(docs.path(), "plain.pdf"), 1));
        // rename gets the raw bytes, so the name reaches the disk without passing through a
        // QString.
        QVERIFY(::rename(QFile::encodeName(pathIn(docs.path(), "plain.pdf")).constData(),
                         (QFile::encodeName(docs.path()) + '/' + name + ".pdf").constData()) == 0);

        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        form.findChild<QRadioButton*>(option)->click();
        form.Text1->setText(out.path() + platform::separator());
        // Dropping the folder makes the window scan it, and the scan is how the odd name gets
        // listed.
        form.addPathsAsDropped({docs.path()});
        QTRY_COMPARE(form.ListView1->rowCount(), 1);
        form.PushButton2->click();

        QCOMPARE(dialogs.messageTexts(), QStringList{"Done."});
        const QStringList written =
            platform::listDirectory(out.path(), QStringLiteral("*"), platform::ListKind::Files);
        QCOMPARE(written.size(), 1);
        // encodeFileName turns the listed name back into bytes, which must be the original bytes
        // plus the method's ending.
        QCOMPARE(platform::encodeFileName(written[0]), name + ending);
        QVERIFY(pcxSize(pathIn(out.path(), written[0])).isValid());
    }

    // A document whose renderers fail at their start, side by side on a machine of two
    // cores: while the box says so, and after the run, nothing of it is left in the working
    // folder; the next document is converted as usual.
    void aFailedDocumentLeavesNoWorkingFiles() {
        // Needs two usable cores for two renderers side by side, or the test is skipped.
        if (platform::usableCores() < 2)
            QSKIP("needs two cores, for two renderers side by side");
        QTemporaryDir docs;
        QTemporaryDir app;
        QVERIFY(makePdf(pathIn(docs.path(), "fails.pdf"), 4));
        QVERIFY(makePdf(pathIn(docs.path(), "works.pdf"), 1));
        // An installation whose Ghostscript script reads page lists and fails at once on a
        // document of four pages, and renders any other with Ghostscript.
        QVERIFY(QDir().mkpath(pathIn(app.path(), "ps")));
        // The script fails with a "Command too long" message whenever RASTRELLE_PAGE_LIST is set.
        // Otherwise it renders current.pdf to current%05d.pcx with pcx24b at 20 dpi and removes
        // current.pdf.
        testsupport::writeScript(
            pathIn(pathIn(app.path(), "ps"), "pdf2tiff.sh"),
            "# RASTRELLE_PAGE_LIST\n"
            "if [ -n \"$RASTRELLE_PAGE_LIST\" ]; then\n"
            "  echo \"Command too long: -sPageList=$RASTRELLE_PAGE_LIST\" >&2; exit 1\n"
            "fi\n"
            "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r20 "
            "-sOutputFile=current%05d.pcx current.pdf\n"
            "rm -f current.pdf\n");
        // From here until the line after the run, the window finds this script instead of the
        // built one.
        platform::setApplicationFolder(app.path());
        // work is where TEMP points. mid(work.size() + 1) strips it and the slash, leaving a
        // relative name.
        const QString work = QDir(temp_.path()).absolutePath();
        // Everything in the working folder but the converter, the run's own marker and its
        // two (empty) folders for pages.
        const auto leftovers = [&] {
            QStringList found;
            QDirIterator entries(work, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                 QDirIterator::Subdirectories);
            while (entries.hasNext()) {
                const QString name = entries.next().mid(work.size() + 1);
                // Allowed entries: nconvert.exe at the top, and a rastrelle-run- folder with only
                // owner, pages or dcx directly inside it. Everything else counts as a leftover.
                if (!name.contains(QRegularExpression(
                        QStringLiteral("^(nconvert\\.exe|rastrelle-run-[^/]+(/(owner|pages|dcx))?)$"))))
                    found << name;
            }
            return found;
        };

        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        QStringList leftDuringTheBox;
        // onMessage runs as each box is shown, so leftovers are taken while the failure box is up,
        // not only after the run.
        dialogs.onMessage = [&](const QString& text) {
            if (text.startsWith(QStringLiteral("Could not create PCX on")))
                leftDuringTheBox = leftovers();
        };
        Form1 form(&dialogs);
        form.Form_Load();
        form.Option6->click();
        form.addPathsAsDropped(
            {pathIn(docs.path(), "fails.pdf"), pathIn(docs.path(), "works.pdf")});
        QCOMPARE(form.ListView1->rowCount(), 2);
        form.PushButton2->click();
        // Sets the binary folder back for the tests that follow.
        platform::setApplicationFolder(QStringLiteral(RASTRELLE_BIN_DIR));

        QCOMPARE(dialogs.messageTexts(),
                 (QStringList{"Could not create PCX on " + pathIn(docs.path(), "fails.pdf"),
                              "Done."}));
        QCOMPARE(leftDuringTheBox, QStringList());
        QCOMPARE(leftovers(), QStringList());
        // works.pdf is still converted beside its source, while fails.pdf gives no page.
        QVERIFY(pcxSize(pathIn(docs.path(), "works-001.pcx")).isValid());
        QVERIFY(!QFileInfo::exists(pathIn(docs.path(), "fails-001.pcx")));
    }

    // A run from the window writes the very files the command line writes with the same
    // options, byte for byte: presets, kinds, thresholds, resolutions, with each method.
    void sameFilesAsTheCommandLine_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("files");
        // kind uses kindOf's format, e.g. "1x4" for 16 colours: 1 bit per pixel in 4 planes.
        QTest::addColumn<QString>("kind"); // of each file: DCX, or PCX bits x planes
        const QStringList pages{"report-001.pcx", "report-002.pcx", "report-003.pcx"};
        // Presets are chosen by their label in Combo_Device.
        QTest::newRow("fax-fine") << QStringList{"Combo_Device=Fax, fine (204 x 196 dpi, DCX)"}
                                  << QStringList{"--device", "fax-fine"}
                                  << QStringList{"report.dcx"} << "DCX";
        QTest::newRow("16 colours") << QStringList{"Combo_Kind=16 colours"}
                                    << QStringList{"--colors", "16"} << pages << "1x4";
        QTest::newRow("label 4 x 6, turned to fit")
            << QStringList{"Combo_Device=Label 4 x 6 in, 203 dpi"}
            << QStringList{"--device", "label-4x6-203"} << pages << "1x1";
        // "Option3=1" picks the Black/White method, which the command line names with -m bw.
        QTest::newRow("Black/White, black and white at 40% and 204x98")
            << QStringList{"Option3=1", "Combo_Kind=Black and white (1 bit)",
                           "Spin_Threshold=40", "Combo_OutputResolution=204x98"}
            << QStringList{"-m", "bw", "--mono", "--threshold", "40", "-r", "204x98"} << pages
            << "1x1";
        // GflAx with Txt_Pages 3 renders all three pages into one DCX file.
        QTest::newRow("GflAx, fax-fine")
            << QStringList{"Option4=1", "Txt_Pages=3",
                           "Combo_Device=Fax, fine (204 x 196 dpi, DCX)"}
            << QStringList{"-m", "gflax", "--device", "fax-fine"} << QStringList{"report.dcx"}
            << "DCX";
        QTest::newRow("Acrobat, grey at 100")
            << QStringList{"Option1=1", "Combo_Kind=8-bit grey", "Combo_OutputResolution=100"}
            << QStringList{"-m", "acrobat", "--gray", "-r", "100"}
            << QStringList{"report_Page_0001.pcx", "report_Page_0002.pcx", "report_Page_0003.pcx"}
            << "8x1";
    }

    void sameFilesAsTheCommandLine() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, options);
        QFETCH(QStringList, files);
        QFETCH(QString, kind);
        QTemporaryDir docs;
        QTemporaryDir fromWindow;
        QTemporaryDir fromCommandLine;
        const QString report = pathIn(docs.path(), "report.pdf");
        QVERIFY(makePdf(report, 3));

        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        testsupport::chooseAll(form, steps);
        form.Text1->setText(fromWindow.path() + platform::separator());
        form.addPathsAsDropped({report});
        QTRY_COMPARE(form.ListView1->rowCount(), 1);
        form.PushButton2->click();
        QCOMPARE(dialogs.messageTexts(), QStringList{"Done."});
        // The same report.pdf is then converted by the built program into its own folder.
        QVERIFY(convertOnTheCommandLine(options, fromCommandLine.path(), report));

        const QMap<QString, QByteArray> written = filesIn(fromWindow.path());
        // QMap keys come sorted by name, so the list must match exactly, with no extra file.
        QCOMPARE(written.keys(), files);
        for (const QByteArray& file : written)
            QCOMPARE(kindOf(file), kind);
        // Compares both maps whole: every name and every byte.
        QVERIFY(written == filesIn(fromCommandLine.path()));
    }

    // A page that would be larger than a PCX file holds at the resolution chosen: the box
    // that says a document gave no PCX file says why, and the run goes on to its end.
    void aPageTooLargeForPcxIsRefusedWithTheReason() {
        QTemporaryDir docs;
        QTemporaryDir out;
        const QString poster = pathIn(docs.path(), "poster.pdf");
        QProcess gs;
        gs.start(QStringLiteral("gs"), {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                        "-sDEVICE=pdfwrite", "-sOutputFile=" + poster, "-"});
        // A page of 14400 × 7200 points is 200 × 100 inches.
        gs.write("<< /PageSize [14400 7200] >> setpagedevice showpage\n");
        gs.closeWriteChannel();
        QVERIFY(gs.waitForFinished(60000) && gs.exitCode() == 0);

        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        // At 400 dpi the page is 80000 × 40000 pixels, over 65535. 65535 / 200 is about 327.7, so
        // 327 dpi is the largest whole resolution that fits.
        testsupport::choose(form, QStringLiteral("Combo_OutputResolution"), QStringLiteral("400"));
        form.Text1->setText(out.path() + platform::separator());
        form.addPathsAsDropped({poster});
        QTRY_COMPARE(form.ListView1->rowCount(), 1);
        form.PushButton2->click();

        QCOMPARE(dialogs.messageTexts(),
                 (QStringList{"Could not create PCX on " + poster +
                                  " (page 1 would be 80000 x 40000 pixels at 400 dpi, more than "
                                  "the 65535 a PCX file holds; 327 dpi is the most that fits)",
                              "Done."}));
        // The refused page leaves no file at all in out.
        QVERIFY(QDir(out.path()).isEmpty());
    }

    // While a document is converted the bar says which page of how many, and stands at the
    // list's share done, page by page.
    void theBarCountsThePages() {
        QTemporaryDir docs;
        QTemporaryDir out;
        QVERIFY(makePdf(pathIn(docs.path(), "long.pdf"), 5));
        QVERIFY(makePdf(pathIn(docs.path(), "short.pdf"), 1));

        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        form.Text1->setText(out.path() + platform::separator());
        form.addPathsAsDropped({pathIn(docs.path(), "long.pdf"), pathIn(docs.path(), "short.pdf")});
        QTRY_COMPARE(form.ListView1->rowCount(), 2);
        QStringList texts;
        QList<double> atPages;
        // Records every bar text, and for each page text the percent the bar stands at right then.
        connect(form.ProgressBar1, &ProgressBarWithText::barTextChanged, this,
                [&](const QString& text) {
                    texts << text;
                    if (text.contains(QStringLiteral("(page")))
                        atPages << form.ProgressBar1->percent();
                });
        form.PushButton2->click();

        QCOMPARE(dialogs.messageTexts(), QStringList{"Done."});
        // The document's name shows first, then one text per page, and the idle "Progress Bar" at
        // the end.
        QCOMPARE(texts, (QStringList{"Processing: long.pdf", "Processing: long.pdf (page 1 of 5)",
                                     "Processing: long.pdf (page 2 of 5)",
                                     "Processing: long.pdf (page 3 of 5)",
                                     "Processing: long.pdf (page 4 of 5)",
                                     "Processing: long.pdf (page 5 of 5)", "Processing: short.pdf",
                                     "Processing: short.pdf (page 1 of 1)", "Progress Bar"}));
        // long.pdf is half of a two-document list, split into five pages of 10% each. "page k of
        // 5" stands at (k − 1) × 10, and short.pdf's only page starts at 50.
        QCOMPARE(atPages, (QList<double>{0.0, 10.0, 20.0, 30.0, 40.0, 50.0}));
    }

    void blackWhiteFirstPageOnlyIntoAFolder() {
        QTemporaryDir docs;
        QTemporaryDir out;
        QVERIFY(makePdf(pathIn(docs.path(), "scan.pdf"), 3));

        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        form.Option3->click();
        // With Black/White chosen and Check5 clicked, only the first page is expected.
        form.Check5->click();
        form.Text1->setText(out.path() + platform::separator());
        // The folder is dropped, and the scan lists scan.pdf as the one row.
        form.addPathsAsDropped({docs.path()});
        QTRY_COMPARE(form.ListView1->rowCount(), 1);

        // The window stays live during the run: a second click does nothing.
        int ticks = 0;
        QTimer timer;
        // Clicks PushButton2 again on each tick while converting. A single "Done." shows that no
        // second run began.
        connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (form.isConverting())
                form.PushButton2->click();
        });
        timer.start(20);
        form.PushButton2->click();
        timer.stop();

        // ticks > 0 shows that the timer did fire during the run.
        QVERIFY(ticks > 0);
        QCOMPARE(dialogs.messageTexts(), QStringList{"Done."});
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"scan-001.pcx"});
        QProcess decode;
        // ImageMagick's convert prints the image type, which must be Bilevel or Grayscale for a
        // one-bit result.
        decode.start(QStringLiteral("convert"),
                     {pathIn(out.path(), "scan-001.pcx"), "-format", "%[type]", "info:"});
        QVERIFY(decode.waitForFinished(30000));
        const QByteArray type = decode.readAllStandardOutput();
        QVERIFY2(type == "Bilevel" || type == "Grayscale", type.constData());
    }
};

QTEST_MAIN(TestWindowRun)
#include "tst_window_run.moc"
