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
#include "FileLists.h"
#include "InputList.h"
#include "ErrorBoxLines.h"
#include "InputCheck.h"
#include "MemorySettingsStore.h"
#include "NameTemplate.h"
#include "ObserverList.h"
#include "OptionChoices.h"
#include "ParallelRun.h"
#include "PasswordFile.h"
#include "ProcessRunner.h"
#include "RasteriserFor.h"
#include "RenderResolution.h"
#include "RunFolder.h"
#include "RuntimeError.h"
#include "StandardStreams.h"
#include "WorkArea.h"
#include "WorkerEvents.h"

#include <QCoreApplication>
#include <QFile>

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

// The expanded file list, each file with its own output folder where it has one.
class CommandLineRows : public FileRows {
public:
    CommandLineRows(QStringList rows, QStringList folders)
        : rows_(std::move(rows)), folders_(std::move(folders)) {}
    int rowCount() const override { return int(rows_.size()); }
    QString rowText(int row) const override { return rows_.value(row - 1); }
    QString rowOutputFolder(int row) const override { return folders_.value(row - 1); }

private:
    QStringList rows_;
    QStringList folders_;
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

// How the files of each document are named before it is rendered, and whether what an
// earlier run wrote is left out.
OutputRules outputRulesFor(const CommandLineOptions& options) {
    OutputRules rules;
    rules.pageCount = documentPageCount;
    rules.skipExisting = options.skipExisting;
    QString error;
    if (const auto name = NameTemplate::parse(options.nameTemplate, &error)) {
        const QString method = renderMethodRow(options.method).word;
        rules.naming = [name = *name, method](const QString& base, int page, int pages) {
            return name.fileName(base, page, pages, method);
        };
        rules.namingHasPage = name->hasPage();
    }
    return rules;
}

// What a worker reads on standard input: the output folder, then each file and the folder of
// its own its files go to (empty: the run's), each ended by a zero byte. They come as bytes,
// not as arguments: arguments are text on the way, and a name that is not valid text would
// arrive changed.
struct WorkerInput {
    QByteArray password; // first, when the worker was given --password-file -
    QString outputFolder;
    QStringList files;
    QStringList ownFolders;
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
    for (qsizetype i = 1; i + 1 < records.size(); i += 2) {
        if (records[i].isEmpty())
            continue;
        read.files << platform::decodeFileName(records[i]);
        read.ownFolders << platform::decodeFileName(records[i + 1]);
    }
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
    CommandLineRows rows(input.files, input.ownFolders);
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
    run.setOutputRules(outputRulesFor(options));
    if (!options.passwordFile.isEmpty())
        run.setPasswordSource(&password);
    run.start();
    return report.exitStatus();
}

// The documents a --files-from or --files0-from list names, absolute; each empty entry or
// folder said on one line. False when the list cannot be read.
bool readListedFiles(const CommandLineOptions& options, QStringList& files, int& problems) {
    if (options.filesFrom.isEmpty())
        return true;
    QByteArray bytes;
    QString error;
    if (!readListBytes(options.filesFrom, bytes, &error)) {
        printErrorLine(QStringLiteral("rastrelle: ") + error);
        return false;
    }
    const QString name = options.filesFrom == QLatin1String("-")
                             ? QStringLiteral("standard input")
                             : options.filesFrom;
    const FileList list = readFileList(bytes, options.filesFromNul ? '\0' : '\n', name);
    for (const QString& problem : list.problems)
        printErrorLine(QStringLiteral("rastrelle: ") + problem);
    problems = int(list.problems.size());
    files.reserve(list.paths.size());
    for (const QString& path : list.paths)
        files << absoluteNativePath(path);
    return true;
}

// The run of the expanded list, in this process or shared among workers.
int convertBatch(CommandLineOptions options, const QByteArray& givenPassword) {
    QStringList listed;
    int listProblems = 0;
    if (!readListedFiles(options, listed, listProblems))
        return kUsageError;
    // Standard input as a document, and the one file for standard output, live in a
    // folder of the run's own.
    const bool readsInput = options.paths.contains(QStringLiteral("-"));
    std::unique_ptr<RunFolder> pipeFolder;
    QString inputFile;
    QString inputFolder;
    if (readsInput || options.toStandardOutput) {
        QString error;
        try {
            pipeFolder = RunFolder::create(platform::userWorkFolder());
        } catch (const platform::RuntimeError& failure) {
            error = failure.description();
        }
        if (pipeFolder && readsInput) {
            inputFile = pipeFolder->subfolder(QStringLiteral("input")) + QStringLiteral("stdin.pdf");
            saveStandardInput(inputFile, &error);
            // Without --out its files go to the current folder.
            if (options.outputFolder.isEmpty() && !options.toStandardOutput)
                inputFolder = absoluteNativePath(QStringLiteral("."));
        }
        if (!error.isEmpty()) {
            printErrorLine(QStringLiteral("rastrelle: ") + error);
            return 1;
        }
    }

    ConsoleFeedback feedback;
    const InputFiles inputs = collectInputs(options, listed, inputFile, inputFolder, feedback);
    listed = QStringList();
    const QStringList& files = inputs.files;
    if (options.toStandardOutput) {
        const QString problem = oneOutputFileProblem(
            options, files, files.value(0) == inputFile ? QStringLiteral("standard input") : files.value(0));
        if (!problem.isEmpty()) {
            printErrorLine(QStringLiteral("rastrelle: ") + problem);
            return kUsageError;
        }
        options.outputFolder = pipeFolder->subfolder(QStringLiteral("output"));
    }
    ConsoleLines& console = ConsoleLines::standardError();
    const bool nul = options.nullSeparated;
    QStringList written; // for standard output
    const bool toOutput = options.toStandardOutput;
    ConsoleReport fullReport(
        [nul, toOutput, &written](const QString& path) {
            if (toOutput)
                written << path;
            else
                printOutputPath(path, nul);
        },
        printErrorLine);
    StandardInputName report(fullReport, inputFile);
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
    stoppedLine() = [&fullReport, fileCount] { return fullReport.stoppedLine(fileCount); };
    if (options.jobs > 1 && files.size() > 1) {
        ParallelRun run(
            options, inputs, report,
            [&progress](int worker) { return progress ? &progress->worker(worker) : nullptr; },
            printErrorLine);
        run.setPassword(givenPassword);
        run.run();
        if (progress)
            progress->runFinished(fullReport.totals());
    } else {
        ObserverList observers;
        observers.add(report);
        std::unique_ptr<StandardInputName> shownProgress;
        if (progress) {
            shownProgress = std::make_unique<StandardInputName>(*progress, inputFile);
            observers.add(*shownProgress);
        }
        CommandLineRows rows(files, inputs.ownFolders);
        OptionChoices choices(options);
        PageCountForPagesBox pageCount(choices);
        observers.add(pageCount);
        ErrorBoxLines errors(observers, printErrorLine);
        feedback.setErrorBoxSink([&errors](const QString& error) { errors.errorBox(error); });
        ConversionRun run(rows, choices, feedback, rasteriserFor, &errors);
        run.setSourceCheck(inputCheckFor(options.output, options.firstPage, options.lastPage));
        run.setOutputRules(outputRulesFor(options));
        GivenPassword password(givenPassword);
        if (!options.passwordFile.isEmpty())
            run.setPasswordSource(&password);
        run.start();
    }
    stoppedLine() = nullptr;
    // A list that came out empty converted nothing: that is not a success either.
    int status = fullReport.exitStatus();
    if (toOutput && status == 0) {
        if (written.size() != 1 || !copyToStandardOutput(written.first())) {
            printErrorLine(QStringLiteral("rastrelle: the file could not be written to "
                                          "standard output"));
            status = 1;
        }
    }
    return listProblems > 0 && status == 0 ? 1 : status;
}

int convert(CommandLineOptions options, const QByteArray& givenPassword) {
    for (QString& path : options.paths)
        if (path != QLatin1String("-"))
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

    return convertBatch(options, givenPassword);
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
