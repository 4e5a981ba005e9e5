#include "CommandLine.h"
#include "StopSignals.h"
#include "StartupArguments.h"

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
#include "ProcessRunner.h"
#include "RasteriserFor.h"
#include "RenderResolution.h"
#include "RuntimeError.h"
#include "WorkArea.h"
#include "WorkerEvents.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace {

constexpr int kUsageError = 2;
constexpr double kUsualDpi = 144; // the renderers' own resolution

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
        const QString real = QFileInfo(file).canonicalFilePath();
        if (seen.contains(real.isEmpty() ? file : real))
            continue;
        seen.insert(real.isEmpty() ? file : real);
        files << file;
    }
    return files;
}

// The checks before each document's renderer starts.
InputCheck inputCheckFor(const CommandLineOptions& options) {
    InputCheck check;
    check.firstPage = options.firstPage;
    check.lastPage = options.lastPage;
    check.dpi = options.resolution.isEmpty() ? kUsualDpi : options.resolution.toDouble();
    return check;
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
    ErrorBoxLines errors(observers, printErrorLine);
    feedback.setErrorBoxSink([&errors](const QString& error) { errors.errorBox(error); });
    ConversionRun run(rows, choices, feedback, rasteriserFor, &errors);
    run.setSourceCheck(inputCheckFor(options));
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
    // Without a folder for the working files nothing can be converted: said once, up front.
    try {
        platform::userWorkFolder();
    } catch (const platform::RuntimeError& error) {
        printErrorLine(QStringLiteral("rastrelle: ") + error.description());
        return 1;
    }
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

    const int fileCount = int(files.size());
    stoppedLine() = [&report, fileCount] { return report.stoppedLine(fileCount); };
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
        ErrorBoxLines errors(observers, printErrorLine);
        feedback.setErrorBoxSink([&errors](const QString& error) { errors.errorBox(error); });
        ConversionRun run(rows, choices, feedback, rasteriserFor, &errors);
        run.setSourceCheck(inputCheckFor(options));
        run.start();
    }
    stoppedLine() = nullptr;
    // A list that came out empty converted nothing: that is not a success either.
    return report.exitStatus();
}

bool isOneOf(const char* argument, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!std::strcmp(argument, name))
            return true;
    return false;
}

// The long name of an option with its dashes and any "=VALUE" taken off ("-style=x" and
// "--style x" both give "style").
std::string optionName(const char* argument) {
    const char* name = argument + (argument[1] == '-' ? 2 : 1);
    return std::string(name, std::strcspn(name, "="));
}

bool isOurOption(const char* argument) {
    if (isOneOf(argument, {"-h", "-?", "-m", "-o", "-r", "-f", "-l", "-q", "-v", "-0", "-j"}))
        return true;
    if (std::strncmp(argument, "--", 2) != 0)
        return false;
    const std::string name = optionName(argument);
    for (const char* option :
         {"convert",    "method",  "out",     "beside", "resolution", "from",  "to",   "pages",
          "first-page", "mono",    "dither",  "gray",   "grey",       "ext",   "jobs", "null",
          "quiet",      "verbose", "timeout", "help",   "version",    "worker"})
        if (name == option)
            return true;
    return false;
}

// Qt's own options for the window, with one dash or two; *takesValue when the next
// argument is its value.
bool isToolkitOption(const char* argument, bool* takesValue) {
    const std::string name = optionName(argument);
    const bool valueAttached = std::strchr(argument, '=') != nullptr;
    for (const char* option :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
          "qwindowgeometry", "qwindowtitle", "qwindowicon", "style", "stylesheet", "session",
          "display", "geometry", "title", "name", "visual", "cmap", "ncols"})
        if (name == option) {
            *takesValue = !valueAttached;
            return true;
        }
    *takesValue = false;
    for (const char* option : {"reverse", "widgetcount", "nograb", "dograb", "sync", "fn", "font",
                               "bg", "background", "fg", "foreground", "btn", "button"})
        if (name == option)
            return true;
    return false;
}

bool hasDisplay(int argc, char* argv[]) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    // "-platform offscreen" chooses a platform as the variable does.
    for (int i = 1; i < argc; ++i)
        if (optionName(argv[i]) == "platform" && argv[i][0] == '-')
            return true;
    return false;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

} // namespace

StartMode startModeFor(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!std::strcmp(argument, "--"))
            break; // files alone follow
        if (argument[0] != '-' || argument[1] == '\0')
            continue; // a file ("-" too)
        // Any option of the conversion, help or the version: a command line without
        // --convert is then told so. An option nobody knows is a slip of the command line,
        // never a reason to open the window.
        bool takesValue = false;
        if (isOurOption(argument) || !isToolkitOption(argument, &takesValue))
            return StartMode::CommandLine;
        if (takesValue)
            ++i;
    }
    return hasDisplay(argc, argv) ? StartMode::Window : StartMode::NoDisplay;
}

int explainNoDisplay() {
    printErrorLine(QStringLiteral(
        "rastrelle: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY "
        "are unset); to convert without a window: rastrelle --convert FILE_OR_FOLDER..."));
    return kUsageError;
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
        if (!parsed.complete)
            printErrorLine(tryHelpText());
        return kUsageError;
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
    return convert(parsed.options);
}
