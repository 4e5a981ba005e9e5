#include "ConversionRun.h"

#include "ConverterFile.h"
#include "DcxFile.h"
#include "DocumentCheck.h"
#include "Environment.h"
#include "FileByName.h"
#include "FileSystem.h"
#include "NativeNames.h"
#include "OutputFolders.h"
#include "PageConveyor.h"
#include "PageImageNames.h"
#include "PageRangeChoices.h"
#include "PathUtils.h"
#include "ResumeCheck.h"
#include "Rounding.h"
#include "RunFolder.h"
#include "RunTexts.h"
#include "Separator.h"
#include "WorkArea.h"

#include <QDir>
#include <QFile>

#include <algorithm>

using platform::ErrorTrap;
using platform::PointerKind;

namespace {

// The converter's exit status when it could not write the PCX file, and how its messages
// begin.
constexpr int kConverterCannotWrite = 3;
const QString kConverterMessagePrefix = QStringLiteral("nconvert: ");

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Deletes one page image. A name with wildcard characters is removed by itself, so that
// it can never take another file with it.
void deletePageImage(const QString& path, const QString& name) {
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        QFile::remove(path);
    else
        DeleteFiles(path);
}

bool isWritableFolder(const QString& folder) {
    const platform::FileFacts info = platform::fileFacts(folder);
    return info.isFolder && info.writable;
}

} // namespace

// Passes everything on to the front end's feedback, counting the error boxes, so that a
// file during which a trapped error happened is not reported as a success.
class ConversionRun::CountingFeedback : public RunFeedback {
public:
    explicit CountingFeedback(RunFeedback& inner) : inner_(inner) {}
    int errorBoxes() const { return errorBoxes_; }

    double progressValue() const override { return inner_.progressValue(); }
    void setProgressValue(double percent) override { inner_.setProgressValue(percent); }
    QString progressText() const override { return inner_.progressText(); }
    void setProgressText(const QString& text) override { inner_.setProgressText(text); }
    void showErrorBox(const QString& text) override {
        ++errorBoxes_;
        inner_.showErrorBox(text);
    }
    platform::PointerKind pointer() const override { return inner_.pointer(); }
    void setPointer(platform::PointerKind kind) override { inner_.setPointer(kind); }
    void showMessage(const QString& text) override { inner_.showMessage(text); }
    void showRunMessage(RunMessage kind, const QString& text) override {
        inner_.showRunMessage(kind, text);
    }
    void processEvents() override { inner_.processEvents(); }

private:
    RunFeedback& inner_;
    int errorBoxes_ = 0;
};

ConversionRun::ConversionRun(FileRows& rows, const RunChoices& choices, RunFeedback& feedback,
                             RasteriserLookup rasterisers, RunObserver* observer)
    : rows_(rows), choices_(choices), feedback_(std::make_unique<CountingFeedback>(feedback)),
      rasterisers_(std::move(rasterisers)), observer_(observer ? observer : &silentObserver_) {}

ConversionRun::~ConversionRun() = default;

QStringList ConversionRun::converterArguments(const QString& outputFolder, const QString& pcxName,
                                              const QString& imageFolder, const QString& imageName,
                                              const QStringList& options) {
    const QString output = outputFolder + pcxName;
    // Arguments reach the converter as text: a name that is not valid text goes as its bytes.
    const QStringList outputOption =
        platform::holdsUndecodedBytes(output)
            ? QStringList{QStringLiteral("-ohex"),
                          QString::fromLatin1(platform::encodeFileName(output).toHex())}
            : QStringList{QStringLiteral("-o"), output};
    return QStringList{QStringLiteral("-out"), QStringLiteral("pcx"), QStringLiteral("-c"),
                       QStringLiteral("1")} +
           options + outputOption +
           QStringList{CollapseBackslashes(imageFolder + platform::separator() + imageName)};
}

QString ConversionRun::converterCommandLine(const QString& converterPath,
                                            const QStringList& arguments) {
    QString line = quoted(converterPath);
    qsizetype output = arguments.indexOf(QStringLiteral("-o"));
    if (output < 0)
        output = arguments.indexOf(QStringLiteral("-ohex"));
    for (qsizetype i = 0; i < arguments.size(); ++i)
        line += QLatin1Char(' ') + (i > output ? quoted(arguments[i]) : arguments[i]);
    return line;
}

QString ConversionRun::pcxNameFor(const QString& imageName) {
    // Any letter case: "page.JPG" must not become the converter's output and input at once.
    const QString ending = pageImageEnding(imageName);
    return imageName.left(imageName.size() - ending.size()) + QStringLiteral(".pcx");
}

void ConversionRun::start() {
    // A click while a run is waiting (the window stays responsive) does nothing. Steps 100
    // (the check) and 102/190 (setting and clearing the flag) cannot fail, so they are not
    // trapped.
    if (converting_)
        return;
    ErrorTrap trap(ErrorTrap::tagFor(QStringLiteral("Form1"), QStringLiteral("PushButton2_Click")),
                   *feedback_);
    trap_ = &trap;
    converting_ = true;
    state_.stopRequested = false;
    RunTotals totals;
    bool stopped = false; // asked to stop before everything was converted
    const int boxesBefore = feedback_->errorBoxes();

    if (trap.test(104, [&] { return rows_.rowCount() == 0; })) {
        trap.step(188, [&] {
            feedback_->showRunMessage(RunMessage::NoFilesAdded, runtexts::noFilesAdded());
        });
    } else if (!trap.test(106, [&] {
                   return FolderExists(choices_.outputFolderText()) ||
                          choices_.saveBesideSourceSelected();
               })) {
        trap.step(186, [&] {
            feedback_->showRunMessage(RunMessage::FolderDoesNotExist,
                                      runtexts::folderDoesNotExist());
        });
    } else {
        prepare(trap);
        rowCount_ = 0;
        trap.step(118, [&] { rowCount_ = rows_.rowCount(); });
        pcxNames_.clear();
        report_ = FileReport();
        for (int row = 1; row <= rowCount_ && !state_.stopRequested; ++row) {
            convertFile(row, rowCount_, trap);
            ++totals.files;
            totals.pagesConverted += report_.pagesConverted;
            if (report_.succeeded())
                ++totals.filesConverted;
            else if (report_.skipped())
                ++totals.filesSkipped;
            else
                ++totals.filesFailed;
        }
        // A stop that came once every document was done changes nothing.
        stopped = totals.files < rowCount_ || report_.outcome == FileOutcome::Stopped;
        if (stopped)
            finish(trap, RunMessage::Stopped,
                   runtexts::stopped(totals.filesConverted, rowCount_, totals.pagesConverted));
        else
            finish(trap, RunMessage::Done, runtexts::done());
    }
    extraConveyors_.clear();
    conveyor_.reset();
    runFolder_.reset(); // removes the page images and working copies that are left
    totals.errorBoxes = feedback_->errorBoxes() - boxesBefore;
    trap_ = nullptr;
    converting_ = false;
    if (stopped)
        observer_->runStopped(totals, rowCount_);
    state_.stopRequested = false;
    observer_->runFinished(totals);
}

void ConversionRun::requestStop() {
    if (converting_)
        state_.stopRequested = true;
}

void ConversionRun::prepare(ErrorTrap& trap) {
    converterReady_ = false;
    QByteArray converterBytes;
    trap.step(108, [&] { feedback_->setPointer(PointerKind::Hourglass); });
    // Page images and the renderers' working copies live in a folder of this run alone,
    // never in the user's folders; what killed runs left behind is cleared first.
    trap.step(110, [&] {
        const QString parent = platform::userWorkFolder();
        RunFolder::clearAbandoned(parent);
        runFolder_ = RunFolder::create(parent);
    });
    trap.step(112, [&] {
        converterBytes = converterSource_ ? converterSource_() : LoadConverterResource();
    });
    // The converter file is checked against the program's own copy on every run: an empty,
    // foreign or planted file in its place is replaced, never run.
    trap.step(114, [&] {
        converterPath_ = ConverterPath();
        EnsureConverterFile(converterBytes);
    });
    trap.step(116, [&] {
        converterPath_ = ConverterPath();
        CheckConverterIsSafeToRun(converterPath_);
        converterReady_ = runFolder_ != nullptr;
    });
    if (!converterReady_)
        return;
    const auto makeConveyor = [this] {
        return std::make_unique<PageConveyor>(
            converterPath_,
            [this](const PageJob& job) {
                QStringList options = choices_.converterOptions();
                if (job.headerDpi > 0)
                    options << QStringLiteral("-dpi-out")
                            << QStringLiteral("%1x%2").arg(job.headerDpi).arg(
                                   job.headerDpiDown > 0 ? job.headerDpiDown : job.headerDpi);
                // A resolution the options name already (XxY) is not replaced.
                if (job.dpi > 0 && (job.dpiFirm || !options.contains(QStringLiteral("-dpi"))))
                    options << QStringLiteral("-dpi")
                            << (job.dpiDown > 0 && job.dpiDown != job.dpi
                                    ? QStringLiteral("%1x%2").arg(job.dpi).arg(job.dpiDown)
                                    : QString::number(job.dpi));
                // The page image goes once converted (step 172 removes one left behind):
                // a page already coded as the PCX file becomes it, uncopied.
                options << QStringLiteral("-D");
                return converterArguments(GetFolderPath(job.pcxPath), GetFileName(job.pcxPath),
                                          job.imageFolder, job.imageName, options);
            },
            [this](const PageResult& result) { pageDone(result); });
    };
    conveyor_ = makeConveyor();
    // Renderers side by side get a converter each, so that converting keeps up with them.
    extraConveyors_.clear();
    for (int lane = 1; lane < choices_.renderersPerDocument(); ++lane)
        extraConveyors_.push_back(makeConveyor());
    state_.pageFolder = runFolder_->subfolder(QStringLiteral("pages"));
    dcxPageFolder_ = runFolder_->subfolder(QStringLiteral("dcx"));
}

void ConversionRun::convertFile(int row, int rowCount, ErrorTrap& trap) {
    QString source;
    const int boxesBefore = feedback_->errorBoxes();
    report_ = FileReport();
    report_.index = row;
    handedOver_.clear();
    reported_.clear();
    pagesHandedOver_ = 0;
    pagesExpected_ = 0;
    renameReported_ = false;
    cannotWrite_ = false;
    dcxPages_.clear();
    outputs_.clear();
    documentPages_ = 0;
    missingPages_.reset();
    renderChoices_ = &choices_;

    trap.step(120, [&] { source = rows_.rowText(row); });
    report_.source = source;
    trap.step(122, [&] { feedback_->setProgressValue(double(row) / rowCount * 100.0); });
    trap.step(124, [&] { feedback_->setProgressText(runtexts::processing(GetFileName(source))); });
    // After the bar's own steps, so that an observer that moves the bar has the last word.
    observer_->fileStarted(row, rowCount, source);
    trap.step(126, [&] { feedback_->processEvents(); });
    trap.step(128, [&] { feedback_->setPointer(PointerKind::Hourglass); });
    if (trap.test(130, [&] { return choices_.saveToFolderSelected(); })) {
        // The folder as typed, with a separator appended when it lacks one: PCX paths are
        // formed by appending a bare name to it.
        trap.step(132, [&] {
            outputFolder_ = platform::withTrailingSeparator(choices_.outputFolderText());
        });
    } else if (trap.test(134, [&] { return choices_.saveBesideSourceSelected(); })) {
        trap.step(136, [&] { outputFolder_ = GetFolderPath(source); });
    }
    const QString ownFolder = rows_.rowOutputFolder(row);
    if (!ownFolder.isEmpty())
        outputFolder_ = platform::withTrailingSeparator(ownFolder);
    pcxNames_.beginDocument(row, source);

    if (!converterReady_) {
        // Without a converter (or a private folder for the pages) nothing is rendered.
        trap.step(156, [&] {
            feedback_->showRunMessage(RunMessage::CouldNotCreatePcx,
                                      runtexts::couldNotCreatePcx(source));
        });
        report_.outcome = FileOutcome::ConverterFailed;
        report_.detail = QStringLiteral("the converter could not be prepared");
    } else if (const auto refusal = sourceCheck_ ? sourceCheck_(source) : std::nullopt) {
        // Said in the box of a document that gives no PCX file, with the check's reason.
        trap.step(156, [&] {
            feedback_->showRunMessage(RunMessage::CouldNotCreatePcx,
                                      runtexts::couldNotCreatePcx(source, refusal->reason));
        });
        report_.outcome = refusal->outcome;
        report_.detail = refusal->reason;
    } else if (const auto planned = planOutputs(source)) {
        report_.outcome = planned->outcome;
        report_.detail = planned->reason;
    } else {
        if (!rows_.rowOutputFolder(row).isEmpty())
            makeFolders(outputFolder_); // a failure shows as the PCX files' own
        renderPages(source, trap);
        // A stop that comes after the renderer finished lets this document end whole.
        const bool renderStopped = state_.stopRequested;
        waitForAllPages();
        if (renderStopped) {
            // Stopped in the middle: the pages converted so far stay, nothing more is
            // converted and nothing is reported as a failure.
            report_.outcome = FileOutcome::Stopped;
        } else if (trap.test(154, [&] { return !state_.pagesCreated; })) {
            // A renderer that only says "no" (Acrobat's Open) gives no reason; a name
            // that cannot be opened is one the user can mend, so the box says so.
            trap.step(156, [&] {
                feedback_->showRunMessage(
                    RunMessage::CouldNotCreatePcx,
                    runtexts::couldNotCreatePcx(source, platform::undecodableNameReason(source)));
            });
            if (state_.stalled) {
                report_.outcome = FileOutcome::NoProgress;
                report_.detail =
                    QStringLiteral("for %1 s").arg(choices_.noProgressTimeoutSeconds());
            } else if (state_.refusal != FileOutcome::Converted) {
                report_.outcome = state_.refusal;
                report_.detail = state_.refusalDetail;
            } else {
                report_.outcome = diagnoseUnrenderedDocument(source);
                if (report_.outcome == FileOutcome::RendererFailed)
                    report_.detail = readableReason(state_.rendererMessage);
            }
        } else {
            convertLeftoverPages(trap);
            if (report_.pagesFailed > 0) {
                // A page the converter could not turn into PCX is reported, not passed over.
                trap.step(176, [&] {
                    feedback_->showRunMessage(RunMessage::CouldNotCreatePcx,
                                              runtexts::couldNotCreatePcx(source));
                });
                report_.outcome = cannotWrite_ || !isWritableFolder(outputFolder_)
                                      ? FileOutcome::CouldNotWrite
                                      : FileOutcome::ConverterFailed;
            } else if (pagesHandedOver_ == 0 && report_.outcome != FileOutcome::Stopped) {
                report_.outcome = FileOutcome::RendererFailed;
                report_.detail = QStringLiteral("no page images were found");
            } else if (choices_.dcxSelected()) {
                writeDocumentDcx(trap);
            }
        }
        clearPageFolder();
    }
    report_.errorBoxes = feedback_->errorBoxes() - boxesBefore;
    observer_->fileFinished(report_);
}

Rasteriser ConversionRun::selectedRasteriser(int* callStep) const {
    const std::optional<RenderMethod> method = choices_.method();
    if (!method)
        return nullptr;
    *callStep = renderMethodRow(*method).renderStep;
    return rasterisers_ ? rasterisers_(*method) : nullptr;
}

void ConversionRun::renderPages(const QString& source, ErrorTrap& trap) {
    Rasteriser rasteriser = nullptr;
    int callStep = 0;
    trap.step(138, [&] {
        // Reset, so that a file no renderer handles does not reuse the previous file's result.
        state_.pagesCreated = false;
        state_.stalled = false;
        state_.pageResolution = 0;
        state_.pageResolutionDown = 0;
        state_.converterPerPage = false;
        state_.pageResolutionFirm = false;
        state_.rendererMessage.clear();
        state_.refusal = FileOutcome::Converted;
        state_.refusalDetail.clear();
        rasteriser = selectedRasteriser(&callStep);
    });
    if (!rasteriser || state_.stopRequested)
        return;
    const QString workFolder = runFolder_->path();
    trap.step(callStep, [&] {
        RasteriserContext context{state_, *renderChoices_, *feedback_, *this, workFolder, passwords_};
        rasteriser(source, context);
    });
}

void ConversionRun::pageReady(const QString& name, const QString& pcxName, double headerDpi,
                              double headerDpiDown) {
    headerDpi_ = headerDpi > 0 ? platform::wholeDpi(headerDpi) : 0;
    headerDpiDown_ = headerDpiDown > 0 ? platform::wholeDpi(headerDpiDown) : 0;
    pageReady(name, pcxName);
    headerDpi_ = headerDpiDown_ = 0;
}

void ConversionRun::pageReady(const QString& name, const QString& pcxName) {
    // The window stays live between pages, whatever the renderer.
    feedback_->processEvents();
    // "~" names are unfinished files by convention; each page is converted once; after a
    // stop request no further page is started.
    if (name.startsWith(QLatin1Char('~')) || handedOver_.contains(name) || state_.stopRequested)
        return;
    handedOver_.insert(name);
    PageJob job;
    job.page = ++pagesHandedOver_;
    job.imageName = name;
    job.imageFolder = state_.pageFolder;
    job.ownProcess = state_.converterPerPage;
    // The PCX header holds whole dots per inch.
    if (state_.pageResolution > 0)
        job.dpi = platform::wholeDpi(state_.pageResolution);
    if (state_.pageResolutionDown > 0)
        job.dpiDown = platform::wholeDpi(state_.pageResolutionDown);
    job.dpiFirm = state_.pageResolutionFirm;
    job.headerDpi = headerDpi_;
    job.headerDpiDown = headerDpiDown_;
    if (choices_.dcxSelected()) {
        // The pages of a DCX file are only a step on the way: they stay in the run's folder.
        // Past the most a DCX file holds, pages are only counted.
        if (job.page > kDcxMostPages) {
            deletePageImage(CollapseBackslashes(job.imageFolder + platform::separator() + name),
                            name);
            return;
        }
        job.pcxPath = dcxPageFolder_ + pcxNameFor(name);
        trap_->step(170, [&] { handOver(job); });
        return;
    }
    const QString rendererName = pcxName.isEmpty() ? pcxNameFor(name) : pcxName;
    const int planned = outputs_.pageOf(rendererName);
    if (planned > 0 && outputs_.done(planned)) {
        // Written whole by an earlier run: the page is not converted again.
        deletePageImage(CollapseBackslashes(job.imageFolder + platform::separator() + name), name);
        return;
    }
    trap_->step(166, [&] {
        job.pcxPath = planned > 0 ? outputs_.path(planned) : pcxPathFor(name, rendererName);
    });
    trap_->step(170, [&] { handOver(job); });
}

void ConversionRun::handOver(const PageJob& job) {
    conveyor_->setProgress(feedback_.get(), rowCount_);
    // The converter with the least to do; one renderer has one converter.
    PageConveyor* conveyor = conveyor_.get();
    for (const auto& other : extraConveyors_)
        if (other->pending() < conveyor->pending())
            conveyor = other.get();
    conveyor->add(job);
    // The previous page must be done before the renderer goes on: never more than one
    // page image waits per converter, and never more than one converter per renderer.
    conveyor->waitUntilAtMost(1);
}

void ConversionRun::pageDone(const PageResult& result) {
    const PageJob& job = result.job;
    // Reported before anything else happens: deleting lets window events run, and an exit
    // requested then must not leave a written PCX file unreported.
    if (result.exitCode == 0 && platform::fileFacts(job.pcxPath).isFile) {
        if (choices_.dcxSelected()) {
            if (!dcxPages_.contains(job.pcxPath)) {
                dcxPages_ << job.pcxPath; // announced with the DCX file
                observer_->pagesDone(int(dcxPages_.size()), pagesExpected_);
            }
        } else if (!reported_.contains(job.pcxPath)) {
            reported_.insert(job.pcxPath);
            ++report_.pagesConverted;
            observer_->pageConverted(job.page, job.pcxPath);
            observer_->pagesDone(int(reported_.size()), pagesExpected_);
        }
    } else {
        ++report_.pagesFailed;
        if (result.exitCode == kConverterCannotWrite)
            cannotWrite_ = true;
        if (report_.detail.isEmpty()) {
            report_.detail = result.message;
            if (report_.detail.startsWith(kConverterMessagePrefix))
                report_.detail.remove(0, kConverterMessagePrefix.size());
        }
    }
    if (result.exiting)
        return; // the run's folder goes with the program, page images and all
    trap_->step(172, [&] {
        deletePageImage(
            CollapseBackslashes(job.imageFolder + platform::separator() + job.imageName),
            job.imageName);
    });
}

void ConversionRun::waitForAllPages() {
    conveyor_->waitUntilAtMost(0);
    for (const auto& conveyor : extraConveyors_)
        conveyor->waitUntilAtMost(0);
}

void ConversionRun::restartDocument() {
    waitForAllPages();
    handedOver_.clear();
    pagesHandedOver_ = 0;
}

void ConversionRun::pagesExpected(int count) {
    pagesExpected_ = std::max(0, count);
    const qsizetype done = choices_.dcxSelected() ? dcxPages_.size() : reported_.size();
    observer_->pagesDone(int(done), pagesExpected_);
}

void ConversionRun::convertLeftoverPages(ErrorTrap& trap) {
    // Pages a renderer wrote without handing them over are converted now, in listing order.
    FileNameArray names;
    trap.step(158, [&] { names = ListPageImages(state_.pageFolder); });
    if (trap.test(160, [&] { return names.isEmpty(); }))
        return;
    if (state_.stopRequested) {
        report_.outcome = FileOutcome::Stopped;
        return;
    }
    for (const QString& name : names) {
        if (trap.test(164, [&] { return !name.startsWith(QLatin1Char('~')); }))
            pageReady(name, QString());
    }
    waitForAllPages();
}

void ConversionRun::clearPageFolder() {
    for (const QString& path : {state_.pageFolder, dcxPageFolder_}) {
        QDir folder(path);
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            folder.remove(name);
    }
}

void ConversionRun::writeDocumentDcx(ErrorTrap& trap) {
    if (pagesHandedOver_ > kDcxMostPages) {
        report_.outcome = FileOutcome::TooManyPages;
        report_.detail = tooManyPagesForDcx(pagesHandedOver_);
        return;
    }
    // Named as the document's PCX files are, up to the first dot: report.pdf gives report.dcx.
    QString path = outputs_.dcxPath();
    QString error;
    trap.step(174, [&] {
        bool renamed = false;
        QString name = documentBaseName(report_.source);
        if (rules_.naming)
            name = rules_.naming(name, 1, documentPages_).chopped(4); // without ".pcx"
        const QString usual = outputFolder_ + name + QStringLiteral(".dcx");
        if (path.isEmpty())
            path = pcxNames_.choose(usual, &renamed);
        if (renamed)
            observer_->pcxRenamed(report_.source, usual, path);
        std::stable_sort(
            dcxPages_.begin(), dcxPages_.end(),
            [](const QString& a, const QString& b) { return pageNumberInName(a) < pageNumberInName(b); });
        error = writeDcx(dcxPages_, path);
    });
    if (!error.isEmpty()) {
        report_.outcome = FileOutcome::CouldNotWrite;
        report_.detail = error;
        return;
    }
    report_.pagesConverted = int(dcxPages_.size());
    observer_->pageConverted(report_.pagesConverted, path);
}

void ConversionRun::finish(ErrorTrap& trap, RunMessage closing, const QString& text) {
    // The bar goes back to idle; the closing box is "Done.", or what a stopped run did.
    trap.step(178, [&] { feedback_->setPointer(PointerKind::Default); });
    trap.step(180, [&] { feedback_->setProgressValue(0); });
    trap.step(182, [&] { feedback_->setProgressText(runtexts::idleBar()); });
    trap.step(184, [&] { feedback_->showRunMessage(closing, text); });
}
