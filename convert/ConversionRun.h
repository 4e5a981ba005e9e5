#pragma once

#include "DocumentOutputs.h"
#include "ErrorTrap.h"
#include "PcxNames.h"
#include "RasteriserContext.h"
#include "RunEvents.h"
#include "RunInterfaces.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PageConveyor;
class PageRangeChoices;
class RunFolder;
struct PageJob;
struct PageResult;

// The renderer of each method (rasteriserFor() in the program, fakes in tests); a method
// whose renderer is null renders nothing.
using RasteriserLookup = std::function<Rasteriser(RenderMethod)>;

// Why a document is not even handed to a renderer, found by a front end's own check.
struct SourceRefusal {
    FileOutcome outcome = FileOutcome::Refused;
    QString reason; // "pages 5 to 7 are past the last page, 3"
};
// Looks at a document before it is rendered; nothing when it may go ahead.
using SourceCheck = std::function<std::optional<SourceRefusal>(const QString& source)>;

// One "Start Converting" click: every listed PDF is rendered to page images in a folder
// private to the run, each page is turned into a PCX file in the output folder by the
// converter as soon as the renderer hands it over, and the page image is deleted.
//
// The step numbers passed to the error trap appear in the error box users see (and send
// in); tests assert them, so they never change.
class ConversionRun : private PageSink {
public:
    ConversionRun(FileRows& rows, const RunChoices& choices, RunFeedback& feedback,
                  RasteriserLookup rasterisers, RunObserver* observer = nullptr);
    ~ConversionRun() override;

    // Where the run takes the converter's bytes from: the program's own resource unless
    // another source is given (a stand-in converter, in tests).
    void setConverterSource(std::function<QByteArray()> source) {
        converterSource_ = std::move(source);
    }

    // For a run spread over several processes: every PCX name is reserved once for all of
    // them through marker files in `folder` (see PcxNames).
    void shareOutputNames(const QString& folder) { pcxNames_.shareThrough(folder); }

    // A check each document must pass before its renderer starts; one that fails it is
    // reported at once with the check's reason.
    void setSourceCheck(SourceCheck check) { sourceCheck_ = std::move(check); }

    // Names each document's files before it is rendered (see DocumentOutputs.h), and with
    // rules.skipExisting leaves out what an earlier run wrote.
    void setOutputRules(OutputRules rules) { rules_ = std::move(rules); }

    // Where the passwords of documents that need one come from (none: such documents fail
    // with "password required").
    void setPasswordSource(PasswordSource* passwords) { passwords_ = passwords; }

    void start();
    bool isConverting() const { return converting_; }
    // Asks the run under way to stop after the page being converted: the renderer is
    // ended, the PCX files written so far stay, the run's folder goes, and the run ends
    // with the bar idle and one box saying what was done. Does nothing when no run is
    // under way.
    void requestStop();
    bool stopRequested() const { return state_.stopRequested; }
    RunState& state() { return state_; }
    // The folder of the last file's PCX files, ending in the separator.
    const QString& outputFolder() const { return outputFolder_; }

    // The converter's arguments for one page image.
    static QStringList converterArguments(const QString& outputFolder, const QString& pcxName,
                                          const QString& imageFolder, const QString& imageName,
                                          const QStringList& options = {});
    // The same as one command line, for logs: "CONVERTER" -out pcx -c 1 -o "OUT" "IN".
    static QString converterCommandLine(const QString& converterPath, const QStringList& arguments);
    // The PCX name of a page image: its ending (".pcx", ".jpg", ".ppm", ".pgm", ".pbm", in
    // any letter case) becomes ".pcx".
    static QString pcxNameFor(const QString& imageName);

private:
    class CountingFeedback;

    void prepare(platform::ErrorTrap& trap);
    void convertFile(int row, int rowCount, platform::ErrorTrap& trap);
    void renderPages(const QString& source, platform::ErrorTrap& trap);
    // Names the document's files up front (with rules_); a reason not to render it at all
    // (skipped: done before; refused: the names would clash).
    std::optional<SourceRefusal> planOutputs(const QString& source);
    QString pcxPathFor(const QString& imageName, const QString& rendererName);
    void convertLeftoverPages(platform::ErrorTrap& trap);
    void finish(platform::ErrorTrap& trap, RunMessage closing, const QString& text);
    Rasteriser selectedRasteriser(int* callStep) const;
    void clearPageFolder();
    void writeDocumentDcx(platform::ErrorTrap& trap);
    void waitForAllPages();
    void handOver(const PageJob& job);

    // PageSink
    void pageReady(const QString& name, const QString& pcxName) override;
    void pageReady(const QString& name, const QString& pcxName, double headerDpi,
                   double headerDpiDown) override;
    void restartDocument() override;
    void pagesExpected(int count) override;
    void pageDone(const PageResult& result);

    FileRows& rows_;
    const RunChoices& choices_;
    std::unique_ptr<CountingFeedback> feedback_;
    RasteriserLookup rasterisers_;
    RunObserver* observer_;
    RunObserver silentObserver_;
    RunState state_;
    QString outputFolder_;
    bool converting_ = false;
    std::function<QByteArray()> converterSource_;
    SourceCheck sourceCheck_;
    OutputRules rules_;
    DocumentOutputs outputs_;
    int documentPages_ = 0; // the page count of the document being converted (0: unknown)
    // The choices its renderer reads: the run's, or narrowed to the pages still missing.
    const RunChoices* renderChoices_ = nullptr;
    std::unique_ptr<PageRangeChoices> missingPages_;

    PasswordSource* passwords_ = nullptr;
    // The header resolution of the page being handed over (pageReady with one); 0: none.
    int headerDpi_ = 0;
    int headerDpiDown_ = 0;
    QString converterPath_;
    bool converterReady_ = false; // the converter passed its safety check in this run

    std::unique_ptr<RunFolder> runFolder_;
    std::unique_ptr<PageConveyor> conveyor_;
    std::vector<std::unique_ptr<PageConveyor>> extraConveyors_; // one more per extra renderer
    platform::ErrorTrap* trap_ = nullptr;
    PcxNames pcxNames_;
    FileReport report_;
    QSet<QString> handedOver_; // page images of the current file already given to the converter
    QSet<QString> reported_;   // PCX files of the current file already reported
    int pagesHandedOver_ = 0;
    int pagesExpected_ = 0; // what the renderer said the document gives; 0: not known
    bool renameReported_ = false;
    bool cannotWrite_ = false; // the converter could not write a PCX file of this document
    // With a DCX file: its pages, converted into the run's folder, in page order.
    QStringList dcxPages_;
    QString dcxPageFolder_;
    int rowCount_ = 0;
};
