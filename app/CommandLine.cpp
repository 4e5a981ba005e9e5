#include "CommandLine.h"
#include "CommandLineSignals.h"
#include "StartupArguments.h"

#include "AcrobatRasteriser.h"
#include "BlackWhiteRasteriser.h"
#include "CommandLineOptions.h"
#include "ConsoleFeedback.h"
#include "ConversionRun.h"
#include "DroppedPaths.h"
#include "GflAxRasteriser.h"
#include "GhostscriptRasteriser.h"
#include "PcxOutputRecorder.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

#include <cstring>

namespace {

// Settings that live as long as the conversion: nothing of the user's store is read or
// written from the command line.
class MemorySettingsStore : public platform::SettingsStore {
public:
    MemorySettingsStore() { platform::setSettingsStore(this); }
    ~MemorySettingsStore() override { platform::setSettingsStore(nullptr); }
    QString read(const QString& name, const QString& defaultValue) const override {
        return values_.value(name, defaultValue);
    }
    void write(const QString& name, const QString& value) override { values_[name] = value; }

private:
    QHash<QString, QString> values_;
};

// The expanded file list. Handing out a row tells the feedback that the run takes up the
// next file.
class CommandLineRows : public FileRows {
public:
    CommandLineRows(QStringList rows, ConsoleFeedback& feedback)
        : rows_(std::move(rows)), feedback_(feedback) {}
    int rowCount() const override { return int(rows_.size()); }
    QString rowText(int row) const override {
        feedback_.nextFileTaken();
        return rows_.value(row - 1);
    }

private:
    QStringList rows_;
    ConsoleFeedback& feedback_;
};

int convert(CommandLineOptions options) {
    for (QString& path : options.paths)
        path = absoluteNativePath(path);
    if (!options.outputFolder.isEmpty())
        options.outputFolder = absoluteNativePath(options.outputFolder);

    // The list of PCX files must not mix with what the renderers' programs print.
    reserveStandardOutput();
    ConsoleFeedback feedback(options.quiet);
    const QStringList rows =
        options.extension.isEmpty()
            ? ExpandDroppedPaths(options.paths, feedback)
            : ExpandPathsWithExtension(options.paths, options.extension, feedback);
    feedback.setFileCount(int(rows.size()));
    CommandLineRows fileRows(rows, feedback);
    const OptionChoices choices(options);
    PcxOutputRecorder recorder([](const QString& pcxPath) { printOutputLine(pcxPath); });
    ConversionRun run(fileRows, choices, feedback,
                      recorder.wrap(RasteriserSet{&PDF_To_JPG_Acro, &PDF_To_JPG_GS, &PDF_To_JPG_BW,
                                                  &PDF_To_JPG_GFAX}));
    run.start();
    recorder.finish();
    // A list that came out empty converted nothing: that is not a success either; nor is a
    // file with a page the converter could not turn into PCX.
    const bool allConverted = !rows.isEmpty() && recorder.sourcesWithPcx() == rows.size() &&
                              feedback.filesReportedFailed() == 0;
    return allConverted ? 0 : 1;
}

} // namespace

bool isCommandLineConversion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--"))
            return false;
        if (!std::strcmp(argv[i], "--convert") || !std::strcmp(argv[i], "--help") ||
            !std::strcmp(argv[i], "--version"))
            return true;
    }
    return false;
}

int runCommandLine(int argc, char* argv[]) {
    // No display is needed: a core application, never a GUI one.
    QCoreApplication application(argc, argv);
    const ParsedCommandLine parsed = parseCommandLine(QCoreApplication::arguments().mid(1));
    if (parsed.options.help) {
        printOutputLine(usageText().trimmed());
        return 0;
    }
    if (parsed.options.version) {
        printOutputLine(versionText());
        return 0;
    }
    if (!parsed.ok()) {
        printErrorLine(QStringLiteral("rastrelle: ") + parsed.error);
        printErrorLine(usageText().trimmed());
        return 2;
    }
    MemorySettingsStore settings;
    endStartedProcessesOnSignals();
    return convert(parsed.options);
}
