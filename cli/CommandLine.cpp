#include "CommandLine.h"
#include "StopSignals.h"
#include "StartupArguments.h"
#include "UsableCores.h"

#include "CommandLineOptions.h"
#include "ConsoleFeedback.h"
#include "ConsoleLines.h"
#include "ConsoleProgress.h"
#include "ConsoleReport.h"
#include "ConversionRun.h"
#include "DocumentPages.h"
#include "DroppedPaths.h"
#include "ErrorBoxLines.h"
#include "MemorySettingsStore.h"
#include "ObserverList.h"
#include "OptionChoices.h"
#include "ParallelRun.h"
#include "ProcessRunner.h"
#include "RasteriserFor.h"
#include "RenderResolution.h"
#include "WorkerEvents.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace {

constexpr int kUsageError = 2;

// Settings that live as long as the conversion: nothing of the user's store is read or
// written from the command line.
class SettingsInMemory {
public:
    SettingsInMemory() { platform::setSettingsStore(&store_); }
    ~SettingsInMemory() { platform::setSettingsStore(nullptr); }
    SettingsInMemory(const SettingsInMemory&) = delete;
    SettingsInMemory& operator=(const SettingsInMemory&) = delete;

private:
    platform::MemorySettingsStore store_;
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

// Tells a method that renders up to the page its pages box names (GflAx) how many pages the
// next document has.
class PageCountForPagesBox : public RunObserver {
public:
    explicit PageCountForPagesBox(OptionChoices& choices) : choices_(choices) {}
    void fileStarted(int, int, const QString& source) override {
        const std::optional<RenderMethod> method = choices_.method();
        if (method && renderMethodRow(*method).readsPageBoxes)
            choices_.setDocumentPageCount(documentPageCount(source));
    }

private:
    OptionChoices& choices_;
};

// What the renderers print stays off the terminal unless asked for (--verbose); so do the
// PDF library's complaints, which arrive as debug messages.
void routeRendererOutput(bool verbose) {
    if (verbose)
        setScriptOutputSink(
            [](const QByteArray& bytes) { ConsoleLines::standardError().raw(bytes); });
    else
        setScriptOutputSink({});
    static bool showDebug = false;
    showDebug = verbose;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if ((type == QtDebugMsg || type == QtInfoMsg) && !showDebug)
            return;
        printErrorLine(QStringLiteral("rastrelle: ") + text);
    });
}

// Why a document gave no pages when its range starts after its end.
ErrorBoxLines::Explanation rangeExplanation(int firstPage) {
    return [firstPage](const FileReport& report) {
        const int pages = firstPage > 1 ? documentPageCount(report.source) : 0;
        if (pages == 0 || firstPage <= pages)
            return QString();
        return QStringLiteral("it has no page %1, only %2 %3")
            .arg(firstPage)
            .arg(pages)
            .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"));
    };
}

// The expanded list: files as given, folders by the --ext rule.
QStringList expand(const CommandLineOptions& options, platform::ErrorBoxSink& errors) {
    if (options.extension == QLatin1String("*"))
        return ExpandDroppedPaths(options.paths, errors);
    return ExpandPathsWithExtension(options.paths, options.extension, errors);
}

QStringList filesFromStandardInput() {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return {};
    QStringList files;
    for (const QByteArray& path : input.readAll().split('\0'))
        if (!path.isEmpty())
            files << QString::fromLocal8Bit(path);
    return files;
}

// A worker of a --jobs run: its files come on standard input, its events go out as lines.
int convertAsWorker(const CommandLineOptions& options) {
    ConsoleFeedback feedback;
    CommandLineRows rows(filesFromStandardInput());
    OptionChoices choices(options);
    PageCountForPagesBox pageCount(choices);
    WorkerEventWriter events(printOutputLine);
    ConsoleReport report([](const QString&) {}, [](const QString&) {});
    ObserverList observers;
    observers.add(pageCount);
    observers.add(events);
    observers.add(report);
    ErrorBoxLines errors(observers, printErrorLine, rangeExplanation(options.firstPage));
    feedback.setErrorBoxSink([&errors](const QString& error) { errors.errorBox(error); });
    ConversionRun run(rows, choices, feedback, rasteriserFor, &errors);
    run.shareOutputNames(qEnvironmentVariable(ParallelRun::workerNameFolderVariable().toLatin1()));
    run.start();
    return report.exitStatus();
}

int convert(CommandLineOptions options) {
    for (QString& path : options.paths)
        path = absoluteNativePath(path);
    if (!options.outputFolder.isEmpty()) {
        const QFileInfo folder(options.outputFolder);
        if (!folder.isDir()) {
            printErrorLine(QStringLiteral("rastrelle: the output folder '%1' %2")
                               .arg(options.outputFolder, folder.exists()
                                                              ? QStringLiteral("is not a folder")
                                                              : QStringLiteral("does not exist")));
            return kUsageError;
        }
        options.outputFolder = absoluteNativePath(options.outputFolder);
    }
    if (options.jobs == 0)
        options.jobs = platform::usableCores();
    if (!options.resolution.isEmpty())
        qputenv(resolutionVariable().toLocal8Bit(), options.resolution.toLocal8Bit());

    // The list of PCX files must not mix with what the renderers' programs print.
    reserveStandardOutput();
    routeRendererOutput(options.verbose);
    if (options.worker)
        return convertAsWorker(options);

    ConsoleFeedback feedback;
    const QStringList files = expand(options, feedback);
    ConsoleLines& console = ConsoleLines::standardError();
    const bool nul = options.nullSeparated;
    ConsoleReport report([nul](const QString& path) { printOutputPath(path, nul); },
                         printErrorLine);
    std::unique_ptr<ConsoleProgress> progress;
    if (!options.quiet) {
        ConsoleProgress::Output output;
        output.terminal = console.isTerminal();
        output.line = printErrorLine;
        output.status = [&console](const QString& text) { console.status(text); };
        output.clearStatus = [&console] { console.clearStatus(); };
        progress = std::make_unique<ConsoleProgress>(int(files.size()), options.firstPage,
                                                     options.lastPage, output, documentPageCount);
    }

    if (options.jobs > 1 && files.size() > 1) {
        ParallelRun run(
            options, files, report,
            [&progress](int worker) { return progress ? &progress->worker(worker) : nullptr; },
            printErrorLine);
        run.run();
        if (progress)
            progress->runFinished(report.totals());
    } else {
        ObserverList observers;
        observers.add(report);
        if (progress)
            observers.add(*progress);
        CommandLineRows rows(files);
        OptionChoices choices(options);
        PageCountForPagesBox pageCount(choices);
        observers.add(pageCount);
        ErrorBoxLines errors(observers, printErrorLine, rangeExplanation(options.firstPage));
        feedback.setErrorBoxSink([&errors](const QString& error) { errors.errorBox(error); });
        ConversionRun run(rows, choices, feedback, rasteriserFor, &errors);
        run.start();
    }
    // A list that came out empty converted nothing: that is not a success either.
    return report.exitStatus();
}

bool isOneOf(const char* argument, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!std::strcmp(argument, name))
            return true;
    return false;
}

} // namespace

bool isCommandLineConversion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--"))
            return false;
        // Help, the version, and any option of the conversion: a command line without
        // --convert is then told so, rather than a window opened. Qt's own options for the
        // window (-platform, --style, -reverse, ...) are none of these.
        if (isOneOf(argv[i], {"-h", "-?", "-m", "-o", "-r", "-f", "-l", "-q", "-v", "-0", "-j"}))
            return true;
        const char* name = argv[i];
        if (std::strncmp(name, "--", 2) != 0)
            continue;
        const size_t length = std::strcspn(name + 2, "=");
        for (const char* option :
             {"convert", "method",     "out",   "beside",  "resolution", "from",    "to",
              "pages",   "first-page", "mono",  "dither",  "gray",       "grey",    "ext",
              "jobs",    "null",       "quiet", "verbose", "help",       "version", "worker"})
            if (std::strlen(option) == length && !std::strncmp(name + 2, option, length))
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
        printErrorLine(tryHelpText());
        return kUsageError;
    }
    SettingsInMemory settings;
    endStartedProcessesOnSignals([] {
        ParallelRun::stopWorkersForExit();
        ConsoleLines::standardError().line(QStringLiteral("rastrelle: stopped"));
    });
    return convert(parsed.options);
}
