#include "CommandLine.h"
#include "FileByName.h"
#include "NativeNames.h"
#include "StartupArguments.h"
#include "StopSignals.h"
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
#include "InputCheck.h"
#include "MemorySettingsStore.h"
#include "ObserverList.h"
#include "OptionChoices.h"
#include "ParallelRun.h"
#include "PasswordFile.h"
#include "ProcessRunner.h"
#include "RasteriserFor.h"
#include "RenderResolution.h"
#include "RuntimeError.h"
#include "WorkArea.h"
#include "WorkerEvents.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <unistd.h>
#endif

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

// The line after a stop, while a conversion runs: what was written and what was not.
std::function<QString()>& stoppedLine() {
    static std::function<QString()> line;
    return line;
}

// A worker ends as on a termination request when the program that started it is gone
// (killed outright): it removes its folders instead of converting for no one.
void endWhenParentEnds() {
#ifdef Q_OS_LINUX
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        std::_Exit(128 + SIGTERM);
#endif
}

// The expanded list: files as given, folders by the --ext rule.
// A file named twice (by two paths to it, or in a folder named too) is converted once.
QStringList expand(const CommandLineOptions& options, platform::ErrorBoxSink& errors) {
    const QStringList expanded =
        options.extension == QLatin1String("*")
            ? ExpandDroppedPaths(options.paths, errors)
            : ExpandPathsWithExtension(options.paths, options.extension, errors);
    QStringList files;
    QSet<QString> seen;
    for (const QString& file : expanded) {
        const QString real = platform::canonicalPath(file);
        if (seen.contains(real.isEmpty() ? file : real))
            continue;
        seen.insert(real.isEmpty() ? file : real);
        files << file;
    }
    return files;
}

// What a worker reads on standard input: the output folder, then its files, each ended by
// a zero byte. They come as bytes, not as arguments: arguments are text on the way, and a
// name that is not valid text would arrive changed.
struct WorkerInput {
    QByteArray password; // first, when the worker was given --password-file -
    QString outputFolder;
    QStringList files;
};

WorkerInput workerInput(bool password) {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return {};
    WorkerInput read;
    QList<QByteArray> records = input.readAll().split('\0');
    if (password && !records.isEmpty())
        read.password = records.takeFirst();
    if (!records.isEmpty())
        read.outputFolder = platform::decodeFileName(records.first());
    for (qsizetype i = 1; i < records.size(); ++i)
        if (!records[i].isEmpty())
            read.files << platform::decodeFileName(records[i]);
    return read;
}

// A worker of a --jobs run: its files come on standard input, its events go out as lines.
int convertAsWorker(CommandLineOptions options) {
    ConsoleFeedback feedback;
    WorkerInput input = workerInput(!options.passwordFile.isEmpty());
    GivenPassword password(input.password);
    setDocumentPassword(input.password);
    input.password.fill('\0');
    options.outputFolder = input.outputFolder;
    CommandLineRows rows(input.files);
    OptionChoices choices(options);
    PageCountForPagesBox pageCount(choices);
    WorkerEventWriter events(printOutputLine);
    ConsoleReport report([](const QString&) {}, [](const QString&) {});
    ObserverList observers;
    observers.add(pageCount);
    observers.add(events);
    observers.add(report);
    ErrorBoxLines errors(observers, printErrorLine);
    feedback.setErrorBoxSink([&errors](const QString& error) { errors.errorBox(error); });
    ConversionRun run(rows, choices, feedback, rasteriserFor, &errors);
    run.shareOutputNames(qEnvironmentVariable(ParallelRun::workerNameFolderVariable().toLatin1()));
    run.setSourceCheck(inputCheckFor(options.output, options.firstPage, options.lastPage));
    if (!options.passwordFile.isEmpty())
        run.setPasswordSource(&password);
    run.start();
    return report.exitStatus();
}

int convert(CommandLineOptions options, const QByteArray& givenPassword) {
    for (QString& path : options.paths)
        path = absoluteNativePath(path);
    // A worker's output folder is its run's, checked there.
    if (!options.outputFolder.isEmpty() && !options.worker) {
        const platform::FileFacts folder = platform::fileFacts(options.outputFolder);
        if (!folder.isFolder) {
            printErrorLine(QStringLiteral("rastrelle: the output folder '%1' %2")
                               .arg(options.outputFolder, folder.exists
                                                              ? QStringLiteral("is not a folder")
                                                              : QStringLiteral("does not exist")));
            return kUsageError;
        }
        options.outputFolder = absoluteNativePath(options.outputFolder);
    }
    // Without a folder for the working files nothing can be converted: said once, up front.
    try {
        platform::userWorkFolder();
    } catch (const platform::RuntimeError& error) {
        printErrorLine(QStringLiteral("rastrelle: ") + error.description());
        return 1;
    }
    if (options.jobs == 0)
        options.jobs = platform::usableCores();
    const ResolutionForRenderers resolution(options.output.resolution);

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

    const int fileCount = int(files.size());
    stoppedLine() = [&report, fileCount] { return report.stoppedLine(fileCount); };
    if (options.jobs > 1 && files.size() > 1) {
        ParallelRun run(
            options, files, report,
            [&progress](int worker) { return progress ? &progress->worker(worker) : nullptr; },
            printErrorLine);
        run.setPassword(givenPassword);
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
        ErrorBoxLines errors(observers, printErrorLine);
        feedback.setErrorBoxSink([&errors](const QString& error) { errors.errorBox(error); });
        ConversionRun run(rows, choices, feedback, rasteriserFor, &errors);
        run.setSourceCheck(inputCheckFor(options.output, options.firstPage, options.lastPage));
        GivenPassword password(givenPassword);
        if (!options.passwordFile.isEmpty())
            run.setPasswordSource(&password);
        run.start();
    }
    stoppedLine() = nullptr;
    // A list that came out empty converted nothing: that is not a success either.
    return report.exitStatus();
}

} // namespace

int runCommandLine(int argc, char* argv[]) {
    // No display is needed: a core application, never a GUI one.
    QCoreApplication application(argc, argv);
    const ParsedCommandLine parsed = parseCommandLine(platform::decodedArguments(argc, argv));
    if (parsed.options.help) {
        printOutputLine(usageText().trimmed());
        return 0;
    }
    if (parsed.options.version) {
        printOutputLine(versionText());
        return 0;
    }
    if (parsed.options.listDevices) {
        printOutputLine(deviceListText());
        return 0;
    }
    if (!parsed.ok()) {
        printErrorLine(QStringLiteral("rastrelle: ") + parsed.error);
        if (!parsed.complete)
            printErrorLine(tryHelpText());
        return kUsageError;
    }
    // The password is read before anything else happens; a worker's comes with its files.
    QByteArray password;
    if (!parsed.options.passwordFile.isEmpty() && !parsed.options.worker) {
        PasswordRead read = readPasswordFile(parsed.options.passwordFile);
        if (!read.error.isEmpty()) {
            printErrorLine(QStringLiteral("rastrelle: ") + read.error);
            return kUsageError;
        }
        password = std::move(read.password);
    }
    SettingsInMemory settings;
    // A worker's stop is told by the program that started it, once for the whole run.
    const bool worker = parsed.options.worker;
    if (worker)
        endWhenParentEnds();
    endStartedProcessesOnSignals(
        [] {
            ConsoleLines::standardError().endStatus();
            ParallelRun::stopWorkersForExit();
        },
        [worker] {
            if (!worker)
                printErrorLine(QStringLiteral("rastrelle: ") +
                               (stoppedLine() ? stoppedLine()() : QStringLiteral("stopped")));
        },
        true);
    setDocumentPassword(password);
    const int status = convert(parsed.options, password);
    setDocumentPassword(QByteArray());
    password.fill('\0');
    return status;
}

int explainNoDisplay() {
    printErrorLine(QStringLiteral(
        "rastrelle: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY "
        "are unset); to convert without a window: rastrelle --convert FILE_OR_FOLDER..."));
    return kUsageError;
}
