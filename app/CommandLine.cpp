#include "CommandLine.h"
#include "CommandLineSignals.h"
#include "StartupArguments.h"

#include "AcrobatRasteriser.h"
#include "BlackWhiteRasteriser.h"
#include "CommandLineOptions.h"
#include "ConsoleFeedback.h"
#include "ConsoleReport.h"
#include "ConversionRun.h"
#include "DroppedPaths.h"
#include "GflAxRasteriser.h"
#include "GhostscriptRasteriser.h"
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

// The expanded file list.
class CommandLineRows : public FileRows {
public:
    explicit CommandLineRows(QStringList rows) : rows_(std::move(rows)) {}
    int rowCount() const override { return int(rows_.size()); }
    QString rowText(int row) const override { return rows_.value(row - 1); }

private:
    QStringList rows_;
};

int convert(CommandLineOptions options) {
    for (QString& path : options.paths)
        path = absoluteNativePath(path);
    if (!options.outputFolder.isEmpty())
        options.outputFolder = absoluteNativePath(options.outputFolder);

    // The list of PCX files must not mix with what the renderers' programs print.
    reserveStandardOutput();
    ConsoleFeedback feedback;
    const QStringList rows =
        options.extension.isEmpty()
            ? ExpandDroppedPaths(options.paths, feedback)
            : ExpandPathsWithExtension(options.paths, options.extension, feedback);
    CommandLineRows fileRows(rows);
    const OptionChoices choices(options);
    ConsoleReport report(options.quiet, printOutputLine, printErrorLine);
    ConversionRun run(fileRows, choices, feedback,
                      RasteriserSet{&PDF_To_JPG_Acro, &PDF_To_JPG_GS, &PDF_To_JPG_BW,
                                    &PDF_To_JPG_GFAX},
                      &report);
    run.start();
    // A list that came out empty converted nothing: that is not a success either.
    return report.exitStatus();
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
