// The conversion run with fake renderers: messages, progress, which page images are
// converted and deleted, the converter's arguments, the run's events, the step numbers of
// its error boxes, and the real converter's output.
#include "ConversionRun.h"
#include "ConverterFile.h"
#include "DcxFile.h"
#include "FakeChoices.h"
#include "FakeRows.h"
#include "RecordingFeedback.h"
#include "RunsAlone.h"
#include "RuntimeError.h"
#include "Separator.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>

using namespace testsupport;

namespace {

// What the fake renderers do; "{base}" in a page name is the PDF's base name. A PDF whose
// name contains "empty" gets no pages and no success; one named "broken" gets pages but
// no success.
struct RendererPlan {
    // Each rendered PDF gets these two pages unless a test replaces the list; "{base}" becomes the
    // PDF's base name, so a.pdf yields a-001.jpg and a-002.jpg.
    QStringList pages{QStringLiteral("{base}-001.jpg"), QStringLiteral("{base}-002.jpg")};
    QStringList calls; // "renderer:source"
    // during runs at the very start of every render, before the raise and "empty" checks. Tests
    // use it to look at the run while it is in the middle of a file.
    std::function<void()> during;
    std::function<void(const QString& page)> handedOver; // after each page handed over
    bool handOver = true; // hand each page over as it is written, as the real renderers do
    bool raise = false;   // the renderer fails with a runtime error
    std::optional<RenderMethod> withoutRenderer; // a method the run finds no renderer for
    double resolution = 0;     // what the renderer says its pages were rendered at
    double resolutionDown = 0; // the same down, where it differs
    int expected = -1;         // the page count the renderer announces; -1: none
};

// The fake renderers are plain functions that capture nothing, so they reach their settings
// through this one static plan. init() resets it to the defaults before every test.
RendererPlan& plan() {
    static RendererPlan current;
    return current;
}

// Records "renderer:source" and runs during, then either throws or returns early for an "empty"
// base. Otherwise it sets the resolutions, announces the page count when one is planned, and
// writes each page into the run's page folder. Each page is handed over to the run in turn, unless
// handOver is off.
void fakeRender(const QString& renderer, const QString& source, RasteriserContext& context) {
    plan().calls << renderer + QLatin1Char(':') + source;
    if (plan().during)
        plan().during();
    if (plan().raise)
        throw platform::RuntimeError(platform::ErrPathFileAccess, QStringLiteral("renderer"));
    const QString base = QFileInfo(source).completeBaseName();
    // An "empty" PDF returns before pagesCreated is written, so whatever value the run left there
    // decides the outcome. fileWithoutPagesIsReportedAndTheNextConverts depends on this.
    if (base.contains(QStringLiteral("empty")))
        return;
    context.state.pageResolution = plan().resolution;
    context.state.pageResolutionDown = plan().resolutionDown;
    if (plan().expected >= 0)
        context.pages.pagesExpected(plan().expected);
    for (QString page : plan().pages) {
        page.replace(QStringLiteral("{base}"), base);
        // writeJpeg always saves JPEG data, so a page named "{base}-001.ppm" holds JPEG bytes
        // under a .ppm name. The fake converter never reads the image, so only the name matters.
        writeJpeg(context.state.pageFolder + page);
        if (plan().handOver)
            context.pages.pageReady(page);
        if (plan().handedOver)
            plan().handedOver(page);
        // As the real renderers do: no further page once the run is asked to stop.
        if (context.state.stopRequested)
            return;
    }
    // A "broken" PDF fails after writing its pages.
    context.state.pagesCreated = !base.contains(QStringLiteral("broken"));
}

void fakeAcrobat(const QString& s, RasteriserContext& c) {
    fakeRender(QStringLiteral("acrobat"), s, c);
}
void fakeGhostscript(const QString& s, RasteriserContext& c) {
    fakeRender(QStringLiteral("ghostscript"), s, c);
}
void fakeBlackWhite(const QString& s, RasteriserContext& c) {
    fakeRender(QStringLiteral("blackWhite"), s, c);
}
void fakeGflax(const QString& s, RasteriserContext& c) {
    fakeRender(QStringLiteral("gflax"), s, c);
}

// The run asks this for the renderer of a method. Setting withoutRenderer makes that one method
// yield nullptr, and an empty withoutRenderer matches none. The last return is reached only for a
// value outside the four enumerators.
Rasteriser fakeRasteriserFor(RenderMethod method) {
    if (plan().withoutRenderer == method)
        return nullptr;
    switch (method) {
    case RenderMethod::Ghostscript:
        return fakeGhostscript;
    case RenderMethod::BlackWhite:
        return fakeBlackWhite;
    case RenderMethod::Acrobat:
        return fakeAcrobat;
    case RenderMethod::GflAx:
        return fakeGflax;
    }
    return nullptr;
}

// Records its arguments (one a line, "--end--" after each call) and writes a stand-in PCX
// where -o says. It leaves the page image, -D or not: the run deletes what is left.
const QString kFakeConverter =
    QStringLiteral("for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$RASTRELLE_TEST_CALLS\"\n"
                   "printf '%s\\n' '--end--' >> \"$RASTRELLE_TEST_CALLS\"\n"
                   "while [ \"$1\" != -o ]; do shift; done\n"
                   "printf 'PCX' > \"$2\"\n");

// The PCX file a recorded converter call writes: what follows -o.
QString outputOf(const QStringList& call) {
    // indexOf gives -1 when "-o" is missing, so value(0) returns the first argument instead. An
    // "-o" at the very end gives an empty string.
    return call.value(call.indexOf(QStringLiteral("-o")) + 1);
}

// Records the run's events as lines.
class RecordingObserver : public RunObserver {
public:
    // The events are plain text lines, so a test can compare a whole run's sequence at once. Only
    // file names are kept, not folders.
    void fileStarted(int index, int count, const QString& source) override {
        events << QStringLiteral("start %1/%2 %3")
                      .arg(index)
                      .arg(count)
                      .arg(QFileInfo(source).fileName());
    }
    void pageConverted(int page, const QString& pcxPath) override {
        events << QStringLiteral("page %1 %2").arg(page).arg(QFileInfo(pcxPath).fileName());
    }
    // The first argument is not recorded; only the usual name and the chosen name are.
    void pcxRenamed(const QString&, const QString& usual, const QString& chosen) override {
        events << QStringLiteral("renamed %1 %2")
                      .arg(QFileInfo(usual).fileName(), QFileInfo(chosen).fileName());
    }
    void fileFinished(const FileReport& report) override {
        events << QStringLiteral("end %1 %2 %3/%4")
                      .arg(report.index)
                      .arg(describeOutcome(report.outcome))
                      .arg(report.pagesConverted)
                      .arg(report.pagesFailed);
        reports << report;
    }
    // listed is the number of files in the list, not the number started. In
    // stopAfterThePageBeingConverted this gives "1 of 3" while the totals count 2 files.
    void runStopped(const RunTotals& t, int listed) override {
        events << QStringLiteral("stopped %1 of %2 files converted, %3 pages")
                      .arg(t.filesConverted)
                      .arg(listed)
                      .arg(t.pagesConverted);
    }
    void pagesDone(int done, int expected) override {
        progress << QStringLiteral("%1/%2").arg(done).arg(expected);
    }
    void runFinished(const RunTotals& t) override {
        events << QStringLiteral("run %1 files, %2 converted, %3 failed, %4 pages, %5 boxes")
                      .arg(t.files)
                      .arg(t.filesConverted)
                      .arg(t.filesFailed)
                      .arg(t.pagesConverted)
                      .arg(t.errorBoxes);
    }
    QStringList events;
    QStringList progress; // pages done of expected, as "1/3"
    QList<FileReport> reports;
};

// Sorted by name, so expected lists can be written in alphabetical order.
QStringList jpegsIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
}

} // namespace

// Drives ConversionRun with fake renderers, a fake converter script and recording fakes for the
// list, the choices, the feedback and the observer. init() rebuilds all of it for each test.
class ConversionRunTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void earlyExits_data();
    void earlyExits();
    void saveBesideSourceIgnoresAMissingFolder();
    void progressForThreeFiles();
    void fileWithoutPagesIsReportedAndTheNextConverts();
    void pagesOfAFailedRenderAreRemoved();
    void noPagesFromANameThatCannotBeOpenedSaysWhy();
    void eachMethodItsRenderer_data();
    void eachMethodItsRenderer();
    void whichImagesAreConverted_data();
    void whichImagesAreConverted();
    void existingConverterIsUsedWithExactArguments();
    void pageResolutionGoesToTheConverter();
    void pageResolutionDownGoesToTheConverter_data();
    void pageResolutionDownGoesToTheConverter();
    void unsafeConverterIsReplaced();
    void missingConverterRendersNothing();
    void failingConverterIsReportedPerFile();
    void aFailedPageDoesNotStopItsFile_data();
    void aFailedPageDoesNotStopItsFile();
    void secondStartDuringARunDoesNothing();
    void picturesInTempAreLeftAlone();
    void realConverterMakesValidPcxFiles();
    void pcxNames_data();
    void pcxNames();
    void commandLineText();
    void eventsOfARun();
    void pagesDoneOfThoseExpected_data();
    void pagesDoneOfThoseExpected();
    void aRefusedDocumentSaysWhyInTheBox();
    void stopAfterThePageBeingConverted();
    void longWaitStartsFromTheRoundedBar();
    void failureReasons_data();
    void failureReasons();
    void sameNamesInOneRunAreKept();
    void moreThanADcxFileHoldsIsCountedNotConverted();
    void pageFolderIsPrivateAndRemoved();
    void stepNumbersOfTheBoxes_data();
    void stepNumbersOfTheBoxes();

private:
    QString source(const QString& name);
    void placeFakeConverter(mode_t mode = 0700);
    // The run's converter becomes this script (the program's own copy in a real run).
    void useConverter(const QString& body, mode_t mode = 0700);
    QList<QStringList> converterCalls() const;
    void run();

    // Created in init() and deleted in cleanup(), so every test gets a fresh temporary tree
    // holding temp, out, src and the converter's call log.
    QTemporaryDir* root_ = nullptr;
    QByteArray oldTemp_;
    QString temp_, out_, src_, callLog_;
    RecordingFeedback feedback_;
    FakeChoices choices_;
    FakeRows rows_;
    RecordingObserver observer_;
    FaultPlan faults_;
    ConversionRun* run_ = nullptr;
};

// TEMP points into the test's tree, so the run's page folder and its converter land there.
// RASTRELLE_TEST_CALLS tells the fake converter where to log. The fakes are reset by assignment,
// so they keep the addresses passed to the new ConversionRun, and all three report to the same
// faults_.
void ConversionRunTest::init() {
    root_ = new QTemporaryDir;
    temp_ = pathIn(root_->path(), QStringLiteral("temp"));
    out_ = pathIn(root_->path(), QStringLiteral("out"));
    src_ = pathIn(root_->path(), QStringLiteral("src"));
    callLog_ = pathIn(root_->path(), QStringLiteral("calls.txt"));
    QVERIFY(QDir().mkpath(temp_) && QDir().mkpath(out_) && QDir().mkpath(src_));
    oldTemp_ = qgetenv("TEMP");
    qputenv("TEMP", QFile::encodeName(temp_));
    qputenv("RASTRELLE_TEST_CALLS", QFile::encodeName(callLog_));
    plan() = RendererPlan();
    feedback_ = RecordingFeedback();
    choices_ = FakeChoices();
    choices_.outputFolder = out_;
    rows_ = FakeRows();
    observer_ = RecordingObserver();
    faults_ = FaultPlan();
    feedback_.faults = &faults_;
    // The choices report each call by name here, which lets FaultPlan fail "outputFolderText",
    // "saveToFolderSelected" or "method" as well as the feedback and row calls.
    choices_.onCall = [this](const char* call) { faults_.touch(call); };
    rows_.faults = &faults_;
    run_ = new ConversionRun(rows_, choices_, feedback_, fakeRasteriserFor, &observer_);
}

// The run is deleted first and TEMP is restored. Deleting root_ then removes every file and folder
// the test made.
void ConversionRunTest::cleanup() {
    delete run_;
    qputenv("TEMP", oldTemp_);
    delete root_;
}

// Writes only a PDF header; the fake renderers never read the file. Calling it again for the same
// name rewrites the file and returns the same path, which aRefusedDocumentSaysWhyInTheBox uses to
// build its expected texts.
QString ConversionRunTest::source(const QString& name) {
    const QString path = pathIn(src_, name);
    writeBytes(path, "%PDF-1.4");
    return path;
}

void ConversionRunTest::placeFakeConverter(mode_t mode) {
    useConverter(kFakeConverter, mode);
}

// In the batch loop, an empty NUL-terminated item ends a page's arguments. convert_one runs in a
// subshell, so an "exit 1" in the body ends only that page. Its standard output is dropped, its
// standard error is captured, and the ${said%%$'\n'*} expansion keeps only the first line.
void ConversionRunTest::useConverter(const QString& body, mode_t mode) {
    // The body converts one page from its arguments. Started with -batch, as a run starts
    // it, the script takes its pages from standard input instead (each argument ending in
    // NUL, a page in one more) and answers each with its status and the first line it
    // printed on standard error, as the real converter does.
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    QVERIFY(!bash.isEmpty());
    writeBytes(ConverterPath(),
               (QStringLiteral("#!") + bash + QStringLiteral("\n"
                                                            "convert_one() {\n") +
                body +
                QStringLiteral("\n}\n"
                               "if [ \"$1\" != -batch ]; then convert_one \"$@\"; exit; fi\n"
                               "args=()\n"
                               "while IFS= read -r -d '' a; do\n"
                               "  if [ -n \"$a\" ]; then args+=(\"$a\"); continue; fi\n"
                               "  said=$( (convert_one \"${args[@]}\") 2>&1 >/dev/null )\n"
                               "  printf '%d\\t%s\\n' $? \"${said%%$'\\n'*}\"\n"
                               "  args=()\n"
                               "done\n"))
                   .toUtf8());
    ::chmod(QFile::encodeName(ConverterPath()).constData(), mode);
    const QByteArray bytes = readAll(ConverterPath());
    // The run gets this script's own bytes as the converter it should have.
    // unsafeConverterIsReplaced expects the file to be written back to exactly these bytes.
    run_->setConverterSource([bytes] { return bytes; });
}

// The log holds one argument per line and "--end--" after each call, so each call becomes one
// list. When no converter ran, the log does not exist, readAll gives empty bytes, and the result
// is an empty list.
QList<QStringList> ConversionRunTest::converterCalls() const {
    QList<QStringList> calls;
    QStringList current;
    for (const QString& line : QString::fromUtf8(readAll(callLog_)).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("--end--")) {
            calls << current;
            current.clear();
        } else if (!line.isEmpty()) {
            current << line;
        }
    }
    return calls;
}

// start() runs the whole conversion before it returns, so tests check the results straight after.
// Afterwards the run must no longer report that it is converting.
void ConversionRunTest::run() {
    run_->start();
    QVERIFY(!run_->isConverting());
}

// An empty list gives "No files added." even when the folder is also missing, so the file check
// comes before the folder check.
void ConversionRunTest::earlyExits_data() {
    QTest::addColumn<bool>("withFiles");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("message");
    QTest::newRow("no files") << false << true << "No files added.";
    QTest::newRow("no files and no folder") << false << false << "No files added.";
    QTest::newRow("missing output folder")
        << true << false << "Folder does not exist. Please select another folder.";
}

void ConversionRunTest::earlyExits() {
    QFETCH(bool, withFiles);
    QFETCH(bool, folderExists);
    QFETCH(QString, message);
    if (withFiles)
        rows_.rows << source(QStringLiteral("a.pdf"));
    if (!folderExists)
        choices_.outputFolder = pathIn(root_->path(), QStringLiteral("absent"));
    placeFakeConverter();

    run();

    // An early exit touches nothing else: no pointer change, no bar value or text, no renderer
    // call and no error box.
    QCOMPARE(feedback_.messages, QStringList{message});
    QVERIFY(feedback_.pointers.isEmpty());
    QVERIFY(feedback_.bar.values.isEmpty());
    QVERIFY(feedback_.bar.texts.isEmpty());
    QVERIFY(plan().calls.isEmpty());
    QVERIFY(feedback_.errorBoxes.isEmpty());
}

// With "beside the source" chosen, the missing output folder is never checked. The PCX files go
// next to a.pdf in src_, one converter call per page, and no page image is left there.
void ConversionRunTest::saveBesideSourceIgnoresAMissingFolder() {
    choices_.saveToFolder = false;
    choices_.saveBesideSource = true;
    choices_.outputFolder = pathIn(root_->path(), QStringLiteral("absent"));
    rows_.rows << source(QStringLiteral("a.pdf"));
    placeFakeConverter();

    run();

    QCOMPARE(feedback_.messages, QStringList{QStringLiteral("Done.")});
    QCOMPARE(converterCalls().size(), 2);
    QCOMPARE(outputOf(converterCalls().at(0)), pathIn(src_, QStringLiteral("a-001.pcx")));
    QVERIFY(QFile::exists(pathIn(src_, QStringLiteral("a-002.pcx"))));
    QCOMPARE(jpegsIn(src_), QStringList());
}

// With three files the bar steps by 100/3 after each file, 33.33, 66.67 and 100, and is then reset
// to 0. The text starts at the first file, ends as "Progress Bar", and there are 6 converter calls
// for 3 files of 2 pages.
void ConversionRunTest::progressForThreeFiles() {
    rows_.rows << source(QStringLiteral("a.pdf")) << source(QStringLiteral("b.pdf"))
               << source(QStringLiteral("c.pdf"));
    placeFakeConverter();

    run();

    const QVector<double>& values = feedback_.bar.values;
    QCOMPARE(values.size(), 4);
    QCOMPARE(values[0], 100.0 / 3);
    QCOMPARE(values[1], 200.0 / 3);
    QCOMPARE(values[2], 100.0);
    QCOMPARE(values[3], 0.0);
    const QStringList& texts = feedback_.bar.texts;
    QCOMPARE(texts.first(), QStringLiteral("Processing: a.pdf"));
    QVERIFY(texts.contains(QStringLiteral("Processing: c.pdf")));
    QCOMPARE(texts.last(), QStringLiteral("Progress Bar"));
    QCOMPARE(feedback_.pointers.first(), platform::PointerKind::Hourglass);
    QCOMPARE(feedback_.pointers.last(), platform::PointerKind::Default);
    QCOMPARE(feedback_.messages, QStringList{QStringLiteral("Done.")});
    QCOMPARE(converterCalls().size(), 6);
    QVERIFY(feedback_.errorBoxes.isEmpty());
}

void ConversionRunTest::fileWithoutPagesIsReportedAndTheNextConverts() {
    const QString empty = source(QStringLiteral("empty.pdf"));
    // The file before succeeds: its result must not carry over to the empty one.
    rows_.rows << source(QStringLiteral("a.pdf")) << empty << source(QStringLiteral("c.pdf"));
    placeFakeConverter();

    run();

    QCOMPARE(feedback_.messages, (QStringList{QStringLiteral("Could not create PCX on ") + empty,
                                              QStringLiteral("Done.")}));
    QCOMPARE(QDir(out_).entryList({QStringLiteral("*.pcx")}, QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("a-001.pcx"), QStringLiteral("a-002.pcx"),
                          QStringLiteral("c-001.pcx"), QStringLiteral("c-002.pcx")}));
}

// The broken PDF writes its pages without handing them over and reports no success. The run
// removes those page images but leaves the user's own mine.jpg in out_. No converter ever ran, so
// the call log was never created.
void ConversionRunTest::pagesOfAFailedRenderAreRemoved() {
    const QString broken = source(QStringLiteral("broken.pdf"));
    writeJpeg(pathIn(out_, QStringLiteral("mine.jpg")));
    plan().handOver = false; // left in the page folder, as a renderer that fails may leave them
    rows_.rows << broken;
    placeFakeConverter();

    run();

    QCOMPARE(feedback_.messages, (QStringList{QStringLiteral("Could not create PCX on ") + broken,
                                              QStringLiteral("Done.")}));
    QCOMPARE(jpegsIn(out_), QStringList{QStringLiteral("mine.jpg")});
    QVERIFY(!QFile::exists(callLog_));
}

// A name read with bytes that are not UTF-8 (shown with U+FFFD) cannot be opened by that
// name: a renderer that only reports "no pages" gets the reason added to its box.
void ConversionRunTest::noPagesFromANameThatCannotBeOpenedSaysWhy() {
    // U+FFFD in the name makes the run add the naming reason to the box. The plain "empty.pdf"
    // that follows gets the bare message.
    const QString undecodable = source(QStringLiteral("empty\uFFFDname.pdf"));
    const QString plain = source(QStringLiteral("empty.pdf"));
    rows_.rows << undecodable << plain;
    placeFakeConverter();

    run();

    QCOMPARE(
        feedback_.messages,
        (QStringList{QStringLiteral("Could not create PCX on ") + undecodable +
                         QStringLiteral(" (the file name is not valid UTF-8, so it cannot be "
                                        "opened by that name; rename it (for example with "
                                        "convmv -f latin1 -t utf-8 --notest))"),
                     QStringLiteral("Could not create PCX on ") + plain, QStringLiteral("Done.")}));
}

// In the "none" row the method word is empty, so renderMethodNamed gives no method. This replaces
// the choices' default, and no renderer is called at all.
void ConversionRunTest::eachMethodItsRenderer_data() {
    QTest::addColumn<QString>("method"); // the command line's word; empty: none chosen
    QTest::addColumn<bool>("hasRenderer");
    QTest::addColumn<QString>("used");
    QTest::newRow("acrobat") << "acrobat" << true << "acrobat";
    QTest::newRow("ghostscript") << "gs" << true << "ghostscript";
    QTest::newRow("black and white") << "bw" << true << "blackWhite";
    QTest::newRow("gflax") << "gflax" << true << "gflax";
    QTest::newRow("none") << "" << true << "";
    QTest::newRow("a method without a renderer") << "bw" << false << "";
}

void ConversionRunTest::eachMethodItsRenderer() {
    QFETCH(QString, method);
    QFETCH(bool, hasRenderer);
    QFETCH(QString, used);
    choices_.chosenMethod = renderMethodNamed(method);
    // Checks the mapping itself: a method for every word and none for the empty word.
    QCOMPARE(choices_.chosenMethod.has_value(), !method.isEmpty());
    if (!hasRenderer)
        plan().withoutRenderer = choices_.chosenMethod;
    const QString pdf = source(QStringLiteral("a.pdf"));
    rows_.rows << pdf;
    placeFakeConverter();

    run();

    if (used.isEmpty()) {
        QVERIFY(plan().calls.isEmpty());
        QCOMPARE(feedback_.messages.first(), QStringLiteral("Could not create PCX on ") + pdf);
    } else {
        QCOMPARE(plan().calls, QStringList{used + QLatin1Char(':') + pdf});
        QCOMPARE(feedback_.messages, QStringList{QStringLiteral("Done.")});
    }
}

// The rows check that only the renderer's pages are converted. A user's file in the output folder
// is never touched, even one named like a page. Names starting with "~" are skipped. Pages not
// handed over are found afterwards in name order, so a-001 comes before a-002 even though it was
// written later. Upper-case endings count, and "?" in a name is taken literally, not as a
// wildcard.
void ConversionRunTest::whichImagesAreConverted_data() {
    QTest::addColumn<QStringList>("usersFiles");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<bool>("handOver");
    QTest::addColumn<QStringList>("converted"); // image name -> PCX name, in order

    QTest::newRow("user's JPEG left untouched")
        << QStringList{"holiday.jpg"} << QStringList{"a-001.jpg"} << true
        << QStringList{"a-001.jpg>a-001.pcx"};
    QTest::newRow("user's JPEG named like a page")
        << QStringList{"a-001.jpg", "a.jpg", "a1.jpg"} << QStringList{"a-001.jpg"} << true
        << QStringList{"a-001.jpg>a-001.pcx"};
    QTest::newRow("~ names skipped") << QStringList{} << QStringList{"~page.jpg", "a-001.jpg"}
                                     << true << QStringList{"a-001.jpg>a-001.pcx"};
    QTest::newRow("pages not handed over are found")
        << QStringList{"a-001.jpg"} << QStringList{"~page.jpg", "a-002.jpg", "a-001.jpg"} << false
        << QStringList{"a-001.jpg>a-001.pcx", "a-002.jpg>a-002.pcx"};
    QTest::newRow("upper-case extension")
        << QStringList{} << QStringList{"page.JPG", "Scan.Jpg"} << true
        << QStringList{"page.JPG>page.pcx", "Scan.Jpg>Scan.pcx"};
    QTest::newRow("wildcard characters in a name")
        << QStringList{"a-x01.jpg"} << QStringList{"a-?01.jpg"} << true
        << QStringList{"a-?01.jpg>a-?01.pcx"};
}

void ConversionRunTest::whichImagesAreConverted() {
    QFETCH(QStringList, usersFiles);
    QFETCH(QStringList, pages);
    QFETCH(bool, handOver);
    QFETCH(QStringList, converted);
    for (const QString& name : usersFiles)
        writeBytes(pathIn(out_, name), "users own");
    plan().pages = pages;
    plan().handOver = handOver;
    rows_.rows << source(QStringLiteral("a.pdf"));
    placeFakeConverter();

    run();

    const QString folder = platform::withTrailingSeparator(out_);
    QStringList seen;
    for (const QStringList& call : converterCalls()) {
        // Eight arguments: -out pcx -c 1 -D -o, then the PCX path and the page image. No -dpi
        // appears, because these pages are JPEG names.
        QCOMPARE(call.size(), 8);
        QVERIFY(outputOf(call).startsWith(folder));
        // Page images are read from the run's own folder inside TEMP, never the output.
        QVERIFY2(call.last().startsWith(temp_), qPrintable(call.last()));
        seen << QFileInfo(call.last()).fileName() + QLatin1Char('>') +
                    outputOf(call).mid(folder.size());
    }
    QCOMPARE(seen, converted);
    // The user's files are exactly as they were, whatever their names.
    QStringList expected = usersFiles;
    expected.sort();
    QCOMPARE(jpegsIn(out_), expected);
    for (const QString& name : usersFiles)
        QCOMPARE(readAll(pathIn(out_, name)), QByteArray("users own"));
    for (const QString& pair : converted)
        QVERIFY(QFile::exists(pathIn(out_, pair.section(QLatin1Char('>'), 1))));
    QCOMPARE(observer_.reports.size(), 1);
    QVERIFY(observer_.reports.first().succeeded());
}

void ConversionRunTest::existingConverterIsUsedWithExactArguments() {
    // The folder name holds double quotes, "$(touch x)" and an apostrophe. Any shell reading of
    // the arguments would change the recorded paths or create "x", so equal lists show that each
    // argument reaches the converter as it is.
    const QString odd = pathIn(root_->path(), QStringLiteral("out \"q\" $(touch x) it's"));
    QVERIFY(QDir().mkpath(odd));
    choices_.outputFolder = odd; // typed without a trailing separator
    rows_.rows << source(QStringLiteral("a.pdf"));
    placeFakeConverter();
    const QByteArray converter = readAll(ConverterPath());

    run();

    // The converter file's content is the same after the run as before it.
    QCOMPARE(readAll(ConverterPath()), converter);
    const QString folder = odd + platform::separator();
    // -D: the converter deletes a page image once converted.
    const QStringList common{QStringLiteral("-out"), QStringLiteral("pcx"), QStringLiteral("-c"),
                             QStringLiteral("1"),    QStringLiteral("-D"),  QStringLiteral("-o")};
    const QList<QStringList> calls = converterCalls();
    QCOMPARE(calls.size(), 2);
    const QString pages = run_->state().pageFolder;
    QCOMPARE(calls.at(0), common + QStringList({folder + QStringLiteral("a-001.pcx"),
                                                pages + QStringLiteral("a-001.jpg")}));
    QCOMPARE(calls.at(1), common + QStringList({folder + QStringLiteral("a-002.pcx"),
                                                pages + QStringLiteral("a-002.jpg")}));
    // The folder typed without a trailing separator is stored with one, and the PCX paths above
    // are built from it.
    QCOMPARE(run_->outputFolder(), folder);
    QVERIFY(feedback_.errorBoxes.isEmpty());
}

// Page images without a resolution of their own (PNM) get the one the renderer rendered
// them at, in whole dots per inch.
void ConversionRunTest::pageResolutionGoesToTheConverter() {
    rows_.rows << source(QStringLiteral("a.pdf"));
    plan().pages = QStringList{QStringLiteral("{base}-001.ppm")};
    // 150.6 rounds to "-dpi 151", which is placed before -D and only for the .ppm page.
    plan().resolution = 150.6;
    placeFakeConverter();

    run();

    const QList<QStringList> calls = converterCalls();
    QCOMPARE(calls.size(), 1);
    const QString pages = run_->state().pageFolder;
    QCOMPARE(calls.at(0), (QStringList{"-out", "pcx", "-c", "1", "-dpi", "151", "-D", "-o",
                                       pathIn(out_, QStringLiteral("a-001.pcx")),
                                       pages + QStringLiteral("a-001.ppm")}));
}

// A resolution down of its own goes with it as XxY; the same down as across is the one
// number.
void ConversionRunTest::pageResolutionDownGoesToTheConverter_data() {
    QTest::addColumn<double>("down");
    QTest::addColumn<QString>("dpi");
    // 196 stays distinct, giving "151x196". 150.6 down rounds to the same 151 as across and
    // collapses to "151". 98.4 rounds to 98, giving "151x98".
    QTest::newRow("fax") << 196.0 << "151x196";
    QTest::newRow("rounds to across") << 150.6 << "151";
    QTest::newRow("less down") << 98.4 << "151x98";
}
void ConversionRunTest::pageResolutionDownGoesToTheConverter() {
    QFETCH(double, down);
    QFETCH(QString, dpi);
    rows_.rows << source(QStringLiteral("a.pdf"));
    plan().pages = QStringList{QStringLiteral("{base}-001.ppm")};
    plan().resolution = 150.6;
    plan().resolutionDown = down;
    placeFakeConverter();

    run();

    const QList<QStringList> calls = converterCalls();
    QCOMPARE(calls.size(), 1);
    const QString pages = run_->state().pageFolder;
    QCOMPARE(calls.at(0), (QStringList{"-out", "pcx", "-c", "1", "-dpi", dpi, "-D", "-o",
                                       pathIn(out_, QStringLiteral("a-001.pcx")),
                                       pages + QStringLiteral("a-001.ppm")}));
}

void ConversionRunTest::unsafeConverterIsReplaced() {
    rows_.rows << source(QStringLiteral("a.pdf"));
    // With mode 0777 and foreign content, the run rewrites the file with its own bytes and clears
    // the group and other write bits before running it, so both pages still convert.
    placeFakeConverter(0777); // others may change it: never run as it is
    const QByteArray own = readAll(ConverterPath());
    writeBytes(ConverterPath(), "#!/bin/sh\nexit 0\n"); // and its content is not ours

    run();

    QVERIFY2(feedback_.errorBoxes.isEmpty(), qPrintable(feedback_.errorBoxes.join('\n')));
    QCOMPARE(readAll(ConverterPath()), own);
    QCOMPARE(QFileInfo(ConverterPath()).permissions() &
                 (QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QCOMPARE(converterCalls().size(), 2);
    QCOMPARE(feedback_.messages, QStringList{QStringLiteral("Done.")});
}

// An empty converter source gives two error boxes, the first naming step 114. No renderer is
// called and no PCX file appears, but the run still reports the file and ends with "Done.".
void ConversionRunTest::missingConverterRendersNothing() {
    rows_.rows << source(QStringLiteral("a.pdf"));
    run_->setConverterSource([] { return QByteArray(); }); // no converter to be had

    run();

    QCOMPARE(feedback_.errorBoxes.size(), 2);
    QVERIFY(feedback_.errorBoxes.first().contains(QStringLiteral("at line 114")));
    QVERIFY(plan().calls.isEmpty());
    QCOMPARE(QDir(out_).entryList({QStringLiteral("*.pcx")}, QDir::Files), QStringList());
    QCOMPARE(feedback_.messages,
             (QStringList{QStringLiteral("Could not create PCX on ") + rows_.rows.first(),
                          QStringLiteral("Done.")}));
}

void ConversionRunTest::failingConverterIsReportedPerFile() {
    rows_.rows << source(QStringLiteral("a.pdf")) << source(QStringLiteral("b.pdf"))
               << source(QStringLiteral("c.pdf"));
    // Fails on both pages of b.pdf.
    useConverter(QStringLiteral("for page; do :; done\ncase \"$page\" in *b-0*) exit 1;; esac\n") +
                 kFakeConverter);

    run();

    QCOMPARE(feedback_.messages,
             (QStringList{QStringLiteral("Could not create PCX on ") + rows_.rows.at(1),
                          QStringLiteral("Done.")}));
    QCOMPARE(QDir(out_).entryList({QStringLiteral("*.pcx")}, QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("a-001.pcx"), QStringLiteral("a-002.pcx"),
                          QStringLiteral("c-001.pcx"), QStringLiteral("c-002.pcx")}));
}

void ConversionRunTest::aFailedPageDoesNotStopItsFile_data() {
    QTest::addColumn<bool>("handOver");
    QTest::newRow("pages handed over") << true;
    QTest::newRow("pages found after rendering") << false;
}

// The first page of a.pdf cannot be converted: the file's other pages still are, and no
// page image outlives its conversion, failed or not.
void ConversionRunTest::aFailedPageDoesNotStopItsFile() {
    QFETCH(bool, handOver);
    plan().pages = QStringList{QStringLiteral("{base}-001.jpg"), QStringLiteral("{base}-002.jpg"),
                               QStringLiteral("{base}-003.jpg")};
    plan().handOver = handOver;
    rows_.rows << source(QStringLiteral("a.pdf")) << source(QStringLiteral("b.pdf"));
    // Each call records the page it converts and every page image present then.
    const QString folders = pathIn(root_->path(), QStringLiteral("folders.txt"));
    // Read by the converter script below. The variable stays set for the rest of the process,
    // since cleanup does not remove it.
    qputenv("RASTRELLE_TEST_FOLDERS", QFile::encodeName(folders));
    useConverter(
        QStringLiteral("for page; do :; done\n"
                       "{ printf '%s:' \"${page##*/}\"; ls \"${page%/*}\" | tr '\\n' ' '; echo; } "
                       ">> \"$RASTRELLE_TEST_FOLDERS\"\n"
                       "case \"$page\" in *a-001*) exit 1;; esac\n") +
        kFakeConverter);

    run();

    QCOMPARE(QDir(out_).entryList({QStringLiteral("*.pcx")}, QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("a-002.pcx"), QStringLiteral("a-003.pcx"),
                          QStringLiteral("b-001.pcx"), QStringLiteral("b-002.pcx"),
                          QStringLiteral("b-003.pcx")}));
    // The fourth event: "start", two "page" events for a-002 and a-003, then "end". A failed page
    // gets no "page" event, and the counts read 2 converted and 1 failed.
    QCOMPARE(observer_.events.at(3), QStringLiteral("end 1 the converter failed 2/1"));
    // A file with one failed page counts as a failed file, yet its two good pages join the page
    // total: 2 from a.pdf and 3 from b.pdf make 5.
    QCOMPARE(observer_.events.last(),
             QStringLiteral("run 2 files, 1 converted, 1 failed, 5 pages, 0 boxes"));
    // Each logged line is "page:" followed by the names then in the page folder. Every name still
    // present must sort at or after the page being converted, so an earlier page left behind, such
    // as the failed a-001.jpg while a-002.jpg is being converted, fails the check.
    QStringList converted;
    for (const QString& line :
         QString::fromUtf8(readAll(folders)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString page = line.section(QLatin1Char(':'), 0, 0);
        converted << page;
        for (const QString& present :
             line.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(present >= page,
                     qPrintable(present + QStringLiteral(" left behind: ") + line));
    }
    QCOMPARE(converted, (QStringList{QStringLiteral("a-001.jpg"), QStringLiteral("a-002.jpg"),
                                     QStringLiteral("a-003.jpg"), QStringLiteral("b-001.jpg"),
                                     QStringLiteral("b-002.jpg"), QStringLiteral("b-003.jpg")}));
}

// The render hook calls start() again while a file renders. The run reports itself converting, and
// the nested start adds no renderer calls: 2 files give 2 calls and 4 converter calls. After the
// run ends, a plain start works again.
void ConversionRunTest::secondStartDuringARunDoesNothing() {
    rows_.rows << source(QStringLiteral("a.pdf")) << source(QStringLiteral("b.pdf"));
    placeFakeConverter();
    QList<bool> convertingDuringRender;
    plan().during = [&] {
        convertingDuringRender << run_->isConverting();
        run_->start();
    };

    run();

    QCOMPARE(plan().calls.size(), 2);
    QCOMPARE(convertingDuringRender, (QList<bool>{true, true}));
    QCOMPARE(feedback_.messages, QStringList{QStringLiteral("Done.")});
    QCOMPARE(converterCalls().size(), 4);

    // The run is over: the next click runs again.
    plan().during = nullptr;
    run();
    QCOMPARE(plan().calls.size(), 4);
    QCOMPARE(feedback_.messages.size(), 2);
}

void ConversionRunTest::picturesInTempAreLeftAlone() {
    // TEMP may be shared with other programs: their pictures are none of the run's business.
    writeBytes(pathIn(temp_, QStringLiteral("holiday.jpg")), "x");
    rows_.rows << source(QStringLiteral("a.pdf"));
    placeFakeConverter();

    run();

    QCOMPARE(jpegsIn(temp_), QStringList{QStringLiteral("holiday.jpg")});
}

void ConversionRunTest::realConverterMakesValidPcxFiles() {
#ifndef RASTRELLE_TEST_CONVERTER
    // The real converter is tested only when the build defines the macro with its path.
    QSKIP("the converter is not part of this build");
#else
    const QByteArray converter = readAll(QStringLiteral(RASTRELLE_TEST_CONVERTER));
    QVERIFY(!converter.isEmpty());
    // The program's built-in converter must be byte for byte the file the build points at.
    QCOMPARE(LoadConverterResource(), converter);
    rows_.rows << source(QStringLiteral("a.pdf")) << source(QStringLiteral("b.pdf"));

    run();

    QVERIFY2(feedback_.errorBoxes.isEmpty(), qPrintable(feedback_.errorBoxes.join('\n')));
    // Written from the program's own copy, for the owner only.
    QCOMPARE(readAll(ConverterPath()), converter);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(ConverterPath()).constData(), &info), 0);
    // Only the permission bits are compared: read, write and execute for the owner and nothing
    // else.
    QCOMPARE(info.st_mode & 07777, mode_t(0700));
    QCOMPARE(jpegsIn(out_), QStringList());
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    const QStringList pages{QStringLiteral("a-001"), QStringLiteral("a-002"),
                            QStringLiteral("b-001"), QStringLiteral("b-002")};
    for (const QString& base : pages) {
        const QString pcx = pathIn(out_, base + QStringLiteral(".pcx"));
        const QByteArray bytes = readAll(pcx);
        QVERIFY2(bytes.size() > 128, qPrintable(pcx));
        QCOMPARE(int(bytes[0]), 10); // PCX maker byte
        QCOMPARE(int(bytes[2]), 1);  // run-length encoded
        if (identify.isEmpty())
            continue;
        QProcess reader;
        reader.start(identify, {pcx});
        QVERIFY(reader.waitForFinished());
        QCOMPARE(reader.exitCode(), 0);
        const QString description = QString::fromUtf8(reader.readAllStandardOutput());
        // 24x16 is writeJpeg's default size, so the PCX must keep the page's dimensions. This
        // check runs only when identify is installed.
        QVERIFY2(description.contains(QStringLiteral("PCX 24x16")), qPrintable(description));
    }
#endif
}

// Only a known page-image ending is replaced, in any case: .jpg, .ppm, .pgm and .pbm. Only the
// last ending counts, so "x.jpg.jpg" gives "x.jpg.pcx". Any other ending is kept and ".pcx" is
// appended, so "a.png" gives "a.png.pcx".
void ConversionRunTest::pcxNames_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("pcx");
    QTest::newRow("lower") << "a-001.jpg"
                           << "a-001.pcx";
    QTest::newRow("upper") << "A-001.JPG"
                           << "A-001.pcx";
    QTest::newRow("mixed") << "scan.jPg"
                           << "scan.pcx";
    QTest::newRow("only the ending") << "x.jpg.jpg"
                                     << "x.jpg.pcx";
    QTest::newRow("colour page") << "a-001.ppm"
                                 << "a-001.pcx";
    QTest::newRow("grey page") << "a-001.PGM"
                               << "a-001.pcx";
    QTest::newRow("black and white page") << "a.ppm.pbm"
                                          << "a.ppm.pcx";
    QTest::newRow("no page image ending") << "a.png"
                                          << "a.png.pcx";
}

void ConversionRunTest::pcxNames() {
    QFETCH(QString, image);
    QFETCH(QString, pcx);
    QCOMPARE(ConversionRun::pcxNameFor(image), pcx);
}

// The program and every path are wrapped in double quotes. These arguments have no -D, unlike the
// calls a run makes.
void ConversionRunTest::commandLineText() {
    const QString folder = platform::withTrailingSeparator(out_);
    const QString pages = platform::withTrailingSeparator(temp_);
    const QStringList arguments = ConversionRun::converterArguments(folder, QStringLiteral("p.pcx"),
                                                                    pages, QStringLiteral("p.jpg"));
    QCOMPARE(ConversionRun::converterCommandLine(QStringLiteral("conv"), arguments),
             QStringLiteral("\"conv\" -out pcx -c 1 -o \"") + folder +
                 QStringLiteral("p.pcx\" \"") + pages + QStringLiteral("p.jpg\""));
}

// Eight files: the first shows 12.5 on the bar; a conversion that takes over five seconds
// starts its bar movement from 12 (halves to even), never 13.
void ConversionRunTest::longWaitStartsFromTheRoundedBar() {
    RASTRELLE_RUNS_ALONE();
    for (int i = 1; i <= 8; ++i)
        rows_.rows << source(QStringLiteral("f%1.pdf").arg(i));
    // One page per file, so f1's only page is the first conversion. The converter sleeps 5.4
    // seconds on it, just past the five-second mark.
    plan().pages = QStringList{QStringLiteral("{base}-001.jpg")};
    useConverter(
        QStringLiteral("for page; do :; done\ncase \"$page\" in *f1-001*) sleep 5.4;; esac\n") +
        kFakeConverter);

    run();

    const QVector<double>& values = feedback_.bar.values;
    // 100/8 gives 12.5 after the first file. The wait then restarts the bar from 12, with the half
    // rounded to even, not 13.
    QCOMPARE(values.first(), 12.5);
    QCOMPARE(values.at(1), 12.0); // set when the wait has lasted five seconds
    QVERIFY(!values.contains(13.0));
    QVERIFY(feedback_.bar.texts.contains(QStringLiteral("Processing: f1.pdf, Please wait.. 0")));
    QCOMPARE(feedback_.messages, QStringList{QStringLiteral("Done.")});
}

// A document of more pages than one DCX file holds, found out as its pages come (the command
// line refuses such a document before it is rendered, when it can count its pages): the
// pages past the most are only counted, and no DCX file is written.
void ConversionRunTest::moreThanADcxFileHoldsIsCountedNotConverted() {
    rows_.rows << source(QStringLiteral("long.pdf"));
    plan().pages.clear();
    // kDcxMostPages + 2 pages, numbered with four zero-padded digits ({base}-0001.jpg and on), so
    // they sort in page order.
    for (int page = 1; page <= kDcxMostPages + 2; ++page)
        plan().pages << QStringLiteral("{base}-%1.jpg").arg(page, 4, 10, QLatin1Char('0'));
    choices_.dcx = true;
    placeFakeConverter();

    run();

    QCOMPARE(observer_.reports.size(), 1);
    QCOMPARE(observer_.reports.first().outcome, FileOutcome::TooManyPages);
    QCOMPARE(observer_.reports.first().detail, tooManyPagesForDcx(kDcxMostPages + 2));
    // Only the pages up to the most are converted and the two past it are counted. The output
    // folder ends with nothing in it at all.
    QCOMPARE(converterCalls().size(), kDcxMostPages);
    QCOMPARE(QDir(out_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// empty.pdf gets no pages from the fake renderer, and its outcome reads "not a PDF or damaged"; no
// "page" events are sent for it.
void ConversionRunTest::eventsOfARun() {
    rows_.rows << source(QStringLiteral("a.pdf")) << source(QStringLiteral("empty.pdf"));
    placeFakeConverter();

    run();

    QCOMPARE(observer_.events,
             (QStringList{QStringLiteral("start 1/2 a.pdf"), QStringLiteral("page 1 a-001.pcx"),
                          QStringLiteral("page 2 a-002.pcx"), QStringLiteral("end 1 converted 2/0"),
                          QStringLiteral("start 2/2 empty.pdf"),
                          QStringLiteral("end 2 not a PDF or damaged 0/0"),
                          QStringLiteral("run 2 files, 1 converted, 1 failed, 2 pages, 0 boxes")}));
}

// An announced count is reported at once as 0/2 and then once per page. Without an announcement no
// starting report appears, and each page reads against 0.
void ConversionRunTest::pagesDoneOfThoseExpected_data() {
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("progress");
    QTest::newRow("announced") << 2 << QStringList{"0/2", "1/2", "2/2"};
    QTest::newRow("not known") << -1 << QStringList{"1/0", "2/0"};
}

// Every page through the converter is one more done, of what the renderer announced.
void ConversionRunTest::pagesDoneOfThoseExpected() {
    QFETCH(int, expected);
    QFETCH(QStringList, progress);
    rows_.rows << source(QStringLiteral("a.pdf"));
    plan().expected = expected;
    placeFakeConverter();

    run();

    QCOMPARE(observer_.progress, progress);
}

// A document a front end's check refuses gets the box of a document without PCX files,
// with the check's reason; the run goes on.
void ConversionRunTest::aRefusedDocumentSaysWhyInTheBox() {
    rows_.rows << source(QStringLiteral("huge.pdf")) << source(QStringLiteral("a.pdf"));
    placeFakeConverter();
    run_->setSourceCheck([](const QString& path) -> std::optional<SourceRefusal> {
        if (!path.endsWith(QStringLiteral("huge.pdf")))
            return std::nullopt;
        return SourceRefusal{FileOutcome::Refused, QStringLiteral("page 1 is too large")};
    });

    run();

    QCOMPARE(feedback_.messages,
             (QStringList{QStringLiteral("Could not create PCX on ") +
                              source(QStringLiteral("huge.pdf")) +
                              QStringLiteral(" (page 1 is too large)"),
                          QStringLiteral("Done.")}));
    QCOMPARE(plan().calls, QStringList{"ghostscript:" + source(QStringLiteral("a.pdf"))});
}

// A stop asked for before any run is ignored. The stop after b-002 is handed over lets that page
// convert, then the renderer returns, b ends "stopped 2/0", and c.pdf is never started. The bar,
// its text and the pointer are reset, the page folder is removed, and the stop flag is cleared.
void ConversionRunTest::stopAfterThePageBeingConverted() {
    rows_.rows << source(QStringLiteral("a.pdf")) << source(QStringLiteral("b.pdf"))
               << source(QStringLiteral("c.pdf"));
    plan().pages << QStringLiteral("{base}-003.jpg");
    placeFakeConverter();
    QString pageFolder;
    run_->requestStop(); // no run under way: nothing to stop, the next run is not affected
    plan().handedOver = [&](const QString& page) {
        pageFolder = run_->state().pageFolder;
        if (page == QLatin1String("b-002.jpg"))
            run_->requestStop();
    };

    run();

    QCOMPARE(observer_.events,
             (QStringList{QStringLiteral("start 1/3 a.pdf"), QStringLiteral("page 1 a-001.pcx"),
                          QStringLiteral("page 2 a-002.pcx"), QStringLiteral("page 3 a-003.pcx"),
                          QStringLiteral("end 1 converted 3/0"), QStringLiteral("start 2/3 b.pdf"),
                          QStringLiteral("page 1 b-001.pcx"), QStringLiteral("page 2 b-002.pcx"),
                          QStringLiteral("end 2 stopped 2/0"),
                          QStringLiteral("stopped 1 of 3 files converted, 5 pages"),
                          QStringLiteral("run 2 files, 1 converted, 1 failed, 5 pages, 0 boxes")}));
    QCOMPARE(feedback_.messages,
             QStringList{QStringLiteral("Stopped: 1 of 3 files converted, 5 pages.")});
    QVERIFY(feedback_.errorBoxes.isEmpty());
    QCOMPARE(feedback_.bar.value, 0.0);
    QCOMPARE(feedback_.bar.text, QStringLiteral("Progress Bar"));
    QCOMPARE(feedback_.pointerKind, platform::PointerKind::Default);
    QCOMPARE(QDir(out_).entryList(QDir::Files),
             (QStringList{QStringLiteral("a-001.pcx"), QStringLiteral("a-002.pcx"),
                          QStringLiteral("a-003.pcx"), QStringLiteral("b-001.pcx"),
                          QStringLiteral("b-002.pcx")}));
    QVERIFY(!pageFolder.isEmpty() && !QFileInfo::exists(pageFolder));
    QVERIFY(!run_->stopRequested());

    // The next run is a whole one again.
    plan().handedOver = nullptr;
    feedback_.messages.clear();
    run();
    QCOMPARE(feedback_.messages, QStringList{QStringLiteral("Done.")});
    // A whole second run converts 3 files of 3 pages, replacing the 5 PCX files already there, so
    // 9 are left.
    QCOMPARE(QDir(out_).entryList(QDir::Files).size(), 9);
}

// Each name except "a.pdf" contains "empty", so the fake renderer makes no pages and the reason
// must come from the run's own look at the file. In the converter row the page renders and the
// converter fails, saying "bad page" on standard error.
void ConversionRunTest::failureReasons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
    QTest::addColumn<QString>("converter");  // extra converter script line
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "empty-gone.pdf" << QByteArray() << ""
                             << "no such file";
    QTest::newRow("not a PDF") << "empty-text.pdf" << QByteArray("hello") << ""
                               << "not a PDF or damaged";
    QTest::newRow("encrypted") << "empty-locked.pdf"
                               << QByteArray("%PDF-1.6\ntrailer << /Encrypt 5 0 R >>\n%%EOF\n")
                               << ""
                               << "password required";
    QTest::newRow("renderer") << "empty-odd.pdf" << QByteArray("%PDF-1.4\n%%EOF\n") << ""
                              << "the renderer failed";
    QTest::newRow("converter") << "a.pdf" << QByteArray("%PDF-1.4") << "echo 'bad page' >&2; exit 1"
                               << "the converter failed";
}

void ConversionRunTest::failureReasons() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, converter);
    QFETCH(QString, reason);
    const QString path = pathIn(src_, name);
    if (!content.isEmpty())
        writeBytes(path, content);
    rows_.rows << path;
    useConverter(converter + QLatin1Char('\n') + kFakeConverter);

    run();

    QCOMPARE(observer_.reports.size(), 1);
    QCOMPARE(describeOutcome(observer_.reports.first().outcome), reason);
    QVERIFY(!observer_.reports.first().succeeded());
    // The detail of a converter failure is the first line the converter wrote on standard error.
    if (!converter.isEmpty())
        QCOMPARE(observer_.reports.first().detail, QStringLiteral("bad page"));
}

// All three PDFs render pages named report-001 and report-002. The expected list shows the first
// file keeps those names. The second is renamed after its own base, "report.v2". The third, whose
// base is already "report", becomes "report_2". The file from before the run is simply
// overwritten.
void ConversionRunTest::sameNamesInOneRunAreKept() {
    rows_.rows << source(QStringLiteral("report.v1.pdf")) << source(QStringLiteral("report.v2.pdf"))
               << source(QStringLiteral("report.pdf"));
    plan().pages = QStringList{QStringLiteral("report-001.jpg"), QStringLiteral("report-002.jpg")};
    placeFakeConverter();
    // A file from before the run is replaced as it always was.
    writeBytes(pathIn(out_, QStringLiteral("report-001.pcx")), "old");

    run();

    QCOMPARE(QDir(out_).entryList({QStringLiteral("*.pcx")}, QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("report-001.pcx"), QStringLiteral("report-002.pcx"),
                          QStringLiteral("report.v2-001.pcx"), QStringLiteral("report.v2-002.pcx"),
                          QStringLiteral("report_2-001.pcx"), QStringLiteral("report_2-002.pcx")}));
    QVERIFY(readAll(pathIn(out_, QStringLiteral("report-001.pcx"))) != "old");
    QVERIFY(observer_.events.contains(QStringLiteral("renamed report-001.pcx report.v2-001.pcx")));
    QVERIFY(observer_.events.contains(QStringLiteral("renamed report-001.pcx report_2-001.pcx")));
    QCOMPARE(converterCalls().size(), 6);
}

void ConversionRunTest::pageFolderIsPrivateAndRemoved() {
    rows_.rows << source(QStringLiteral("a.pdf"));
    placeFakeConverter();
    QString pageFolder;
    QFileDevice::Permissions permissions;
    // Taken during the render, while the page folder exists: its own permissions and its parent's
    // are combined, and neither may grant group or other read or write.
    plan().during = [&] {
        pageFolder = run_->state().pageFolder;
        permissions =
            QFileInfo(platform::withoutTrailingSeparator(pageFolder)).permissions() |
            QFileInfo(QFileInfo(platform::withoutTrailingSeparator(pageFolder)).absolutePath())
                .permissions();
    };

    run();

    QVERIFY(pageFolder.startsWith(temp_));
    QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    // The page folder is removed once the run ends, and only the converter's file is left in TEMP.
    QVERIFY(!QFileInfo::exists(pageFolder));
    // Only the converter is left in TEMP for later runs.
    QCOMPARE(QDir(temp_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("nconvert.exe")});
}

// Each row either fails one named call (with "#n", its nth call) or chooses a method whose
// renderer throws. The number is the step the error box must name.
void ConversionRunTest::stepNumbersOfTheBoxes_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("step");
    QTest::newRow("output folder test") << "outputFolderText"
                                        << "" << 106;
    QTest::newRow("hourglass") << "setPointer"
                               << "" << 108;
    QTest::newRow("row text") << "rowText"
                              << "" << 120;
    QTest::newRow("bar value") << "setProgressValue"
                               << "" << 122;
    QTest::newRow("bar text") << "setProgressText"
                              << "" << 124;
    QTest::newRow("hourglass per file") << "setPointer#2"
                                        << "" << 128;
    QTest::newRow("save to folder test") << "saveToFolderSelected"
                                         << "" << 130;
    QTest::newRow("output folder") << "outputFolderText#2"
                                   << "" << 132;
    QTest::newRow("method selection") << "method"
                                      << "" << 138;
    QTest::newRow("acrobat") << ""
                             << "acrobat" << 140;
    QTest::newRow("ghostscript") << ""
                                 << "gs" << 144;
    QTest::newRow("black and white") << ""
                                     << "bw" << 148;
    QTest::newRow("gflax") << ""
                           << "gflax" << 152;
    QTest::newRow("pointer back") << "setPointer#3"
                                  << "" << 178;
    QTest::newRow("bar reset") << "setProgressValue#2"
                               << "" << 180;
    QTest::newRow("done") << "showMessage"
                          << "" << 184;
}

// Exactly one box appears with the expected step, followed by two carriage returns. The run still
// finishes: it is no longer converting and its last event counts one file and one box.
void ConversionRunTest::stepNumbersOfTheBoxes() {
    QFETCH(QString, failing);
    QFETCH(QString, method);
    QFETCH(int, step);
    rows_.rows << source(QStringLiteral("a.pdf"));
    placeFakeConverter();
    faults_.failing = failing;
    if (!method.isEmpty()) {
        choices_.chosenMethod = renderMethodNamed(method);
        QVERIFY(choices_.chosenMethod);
        plan().raise = true;
    }

    run();

    QCOMPARE(feedback_.errorBoxes.size(), 1);
    const QString box = feedback_.errorBoxes.first();
    QVERIFY2(
        box.contains(QStringLiteral("in Rastrelle2021/08/31.Form1.PushButton2_Click at line ") +
                     QString::number(step) + QStringLiteral("\r\r")),
        qPrintable(box));
    // The run goes on after the box and ends as usual.
    QVERIFY(!run_->isConverting());
    QCOMPARE(observer_.events.last().left(6), QStringLiteral("run 1 "));
    QVERIFY(observer_.events.last().endsWith(QStringLiteral("1 boxes")));
}

QTEST_MAIN(ConversionRunTest)
#include "tst_conversion_run.moc"
