#pragma once

#include "ErrorTrap.h"
#include "PageImageSnapshot.h"
#include "RasteriserContext.h"
#include "RunInterfaces.h"

#include <QString>
#include <QStringList>

// The renderers the run may call, in the order it prefers them; a null entry never runs.
struct RasteriserSet {
    Rasteriser acrobat = nullptr;
    Rasteriser ghostscript = nullptr;
    Rasteriser blackWhite = nullptr;
    Rasteriser gflax = nullptr;
};

// One "Start Converting" click: every listed PDF is rendered to JPEG pages, each page is
// turned into a PCX file beside it by the converter, and the page image is deleted.
class ConversionRun {
public:
    ConversionRun(FileRows& rows, const RunChoices& choices, RunFeedback& feedback,
                  RasteriserSet rasterisers);

    void start();
    bool isConverting() const { return converting_; }
    RunState& state() { return state_; }

    // The converter's arguments for one page image.
    static QStringList converterArguments(const QString& outputFolder, const QString& pcxName,
                                          const QString& imageName);
    // The same as one command line, for logs: "CONVERTER" -out pcx -c 1 -o "OUT" "IN".
    static QString converterCommandLine(const QString& converterPath, const QStringList& arguments);
    // The PCX name of a page image: its ".jpg" ending, in any letter case, becomes ".pcx".
    static QString pcxNameFor(const QString& imageName);

private:
    void prepare(platform::ErrorTrap& trap);
    void convertFile(int row, int rowCount, platform::ErrorTrap& trap);
    void renderPages(const QString& source, platform::ErrorTrap& trap);
    // False when the page was one of this file's but no PCX file came of it.
    bool convertPage(const QString& name, int rowCount, platform::ErrorTrap& trap);
    void finish(platform::ErrorTrap& trap);
    Rasteriser selectedRasteriser() const;
    // Deletes the page images that appeared in the output folder since the snapshot.
    void deletePagesWrittenSince(const PageImageSnapshot& before);

    FileRows& rows_;
    const RunChoices& choices_;
    RunFeedback& feedback_;
    RasteriserSet rasterisers_;
    RunState state_;
    bool converting_ = false;
    QString converterPath_;
    bool converterReady_ = false; // the converter passed its safety check in this run
    PageImageSnapshot before_;    // the output folder's JPEGs before the renderer ran
};
