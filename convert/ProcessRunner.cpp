/*
 * Starts files through a shell-style launch and, for scripts, keeps track of the process that was
 * started. Every public launch goes through shellLaunch and launch: a script file runs under the
 * platform's command interpreter as a StartedProcess, while a web address or an existing file or
 * folder is handed to the desktop. Results follow the shell convention of above 32 for success,
 * and a result from 0 to 32 is written into the shared error state through the failure table.
 * StartedScript keeps the launch's result together with the process for waiting, forwarding output
 * and ending it.
 */
#include "ProcessRunner.h"

#include "DesktopShell.h"
#include "LaunchPlan.h"
#include "RuntimeError.h"
#include "Separator.h"
#include "ShellFailures.h"
#include "StartedProcess.h"
#include "WaitAnimation.h"

#include <QFileInfo>

#include <cstdio>
#include <memory>

using platform::ProcessLaunch;
using platform::ProcessOutput;
using platform::StartedProcess;

namespace {

const QString kShellSource = QStringLiteral("rastrelle.GShell");
constexpr int kLaunchSucceeded = 42; // any result above 32 means success
constexpr int kResultFileNotFound = 2;
constexpr int kResultPathNotFound = 3;
constexpr int kResultAccessDenied = 5;
constexpr int kResultNoAssociation = 31;

// ---- GShell's launch ---------------------------------------------------------------------

struct LaunchOutcome {
    int result = 0;
    std::unique_ptr<StartedProcess> process; // set when a script was started
};

QString scriptInterpreter() {
#ifdef Q_OS_WIN
    return QStringLiteral("cmd.exe");
#else
    return platform::joinPath(platform::joinPath(QString(), QStringLiteral("bin")),
                              QStringLiteral("sh"));
#endif
}

QStringList interpreterArguments(const QString& script) {
#ifdef Q_OS_WIN
    return {QStringLiteral("/C"), script};
#else
    return {script};
#endif
}

// The script path is one argument of the interpreter; nothing is ever parsed as a command
// line, so no path can add or change arguments.
LaunchOutcome startScript(const LaunchPlan& plan, const QStringList& environment,
                          bool captureOutput) {
    LaunchOutcome outcome;
    const QFileInfo script(plan.file);
    // The checks run in a fixed order, so a missing script gives 2 before a missing working folder
    // can give 3; an empty working folder is not checked at all.
    if (!script.isFile()) {
        outcome.result = kResultFileNotFound;
        return outcome;
    }
    if (!plan.workingFolder.isEmpty() && !QFileInfo(plan.workingFolder).isDir()) {
        outcome.result = kResultPathNotFound;
        return outcome;
    }
    ProcessLaunch launch;
    launch.program = scriptInterpreter();
    // Absolute, so that neither the working folder nor a leading "-" changes its meaning.
    launch.arguments = interpreterArguments(script.absoluteFilePath());
    launch.workingFolder = plan.workingFolder;
    launch.environment = environment;
    launch.output = captureOutput ? ProcessOutput::Merged : ProcessOutput::Forwarded;
    auto process = std::make_unique<StartedProcess>();
    // A process that cannot be started is reported as access denied; only a started process is
    // handed out, together with the result 42.
    if (!process->start(launch)) {
        outcome.result = kResultAccessDenied;
        return outcome;
    }
    outcome.result = kLaunchSucceeded;
    outcome.process = std::move(process);
    return outcome;
}

bool isWebAddress(const QString& file) {
    return file.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
           file.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) ||
           file.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive);
}

LaunchOutcome launch(const LaunchPlan& plan, const QStringList& environment, bool captureOutput) {
    // Scripts are tested before web addresses, so the desktop only ever gets what is not a script.
    if (isScriptFile(plan.file))
        return startScript(plan, environment, captureOutput);
    LaunchOutcome outcome;
    if (isWebAddress(plan.file)) {
        outcome.result =
            platform::desktopShell().openUrl(plan.file) ? kLaunchSucceeded : kResultNoAssociation;
    } else if (!QFileInfo::exists(plan.file)) {
        outcome.result = kResultFileNotFound; // the desktop is not asked about nothing
    } else {
        outcome.result =
            platform::desktopShell().openPath(plan.file) ? kLaunchSucceeded : kResultNoAssociation;
    }
    return outcome;
}

LaunchOutcome shellLaunch(const LaunchPlan& plan, const QStringList& environment = {},
                          bool captureOutput = false) {
    LaunchOutcome outcome = launch(plan, environment, captureOutput);
    // A success leaves the error state untouched, so a caller that reads it afterwards has to
    // clear it before the launch, as ShellOpenAndStart does.
    if (outcome.result >= 0 && outcome.result <= 32) {
        const ShellFailure failure = shellFailureFor(outcome.result);
        ShellErrorState& state = shellErrorState();
        state.number = failure.number;
        state.description = failure.description;
        state.source = kShellSource;
    }
    return outcome;
}

int validShowState(int showState) {
    // Anything outside 0 to 6 becomes 6: -1 gives 6, while 3 stays 3.
    return showState < 0 || showState > 6 ? 6 : showState;
}

ScriptOutputSink& scriptOutputSink() {
    // Initialised once on first use; setScriptOutputSink replaces it through the same reference,
    // and an empty function stops the forwarding.
    static ScriptOutputSink sink = [](const QByteArray& bytes) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    };
    return sink;
}

} // namespace

ShellErrorState& shellErrorState() {
    static ShellErrorState state;
    return state;
}

int GShell(const QString& file, int showState, const QString& parameters,
           const QString& workingFolder, const QString& operation) {
    LaunchOutcome outcome =
        shellLaunch(planLaunch(file, showState, parameters, workingFolder, operation));
    if (outcome.process) {
        // Nobody waits for it: it lives until it ends.
        StartedProcess* process = outcome.process.release();
        QObject::connect(process, &StartedProcess::ended, process, &QObject::deleteLater);
    }
    return outcome.result;
}

int ShellOpenAndWait(const QString& file, int& showState, const QString& workingFolder) {
    // An empty watch: no extra environment, no polling callback, no watched folder and no output
    // capture.
    return ShellOpenAndWatch(file, showState, workingFolder, ScriptWatch());
}

int ShellOpenAndWatch(const QString& file, int& showState, const QString& workingFolder,
                      const ScriptWatch& watch) {
    return ShellOpenAndStart(file, showState, workingFolder, watch)->wait(watch.onPoll);
}

std::unique_ptr<StartedScript> ShellOpenAndStart(const QString& file, int& showState,
                                                 const QString& workingFolder,
                                                 const ScriptWatch& watch) {
    // Written back through the reference, so the caller's variable holds the state actually used.
    showState = validShowState(showState);
    // Cleared first so that isSet below reports only this launch's failure.
    shellErrorState().clear();
    LaunchOutcome outcome = shellLaunch(planOpen(file, showState, workingFolder), watch.environment,
                                        bool(watch.onOutput));
    // Handed to the desktop, there is nothing to wait for: 0.
    const int result = shellErrorState().isSet() ? withShellErrorBase(shellErrorState().number) : 0;
    return std::make_unique<StartedScript>(result, std::move(outcome.process), watch);
}

StartedScript::StartedScript(int launchResult, std::unique_ptr<StartedProcess> process,
                             const ScriptWatch& watch)
    : launchResult_(launchResult), process_(std::move(process)), watch_(watch) {
    // Output is read here only when a watcher wants it; the process is the connection's context,
    // so the connection ends with the process.
    if (process_ && watch_.onOutput)
        QObject::connect(process_.get(), &StartedProcess::outputReady, process_.get(),
                         [this] { takeOutput(); });
}

StartedScript::~StartedScript() = default;

bool StartedScript::isRunning() const {
    return process_ && process_->isRunning();
}

int StartedScript::exitCode() const {
    // A failed launch, or a file handed to the desktop (no process, result 0), answers with the
    // launch's result without asking any process.
    return launchResult_ != 0 || !process_ ? launchResult_ : process_->exitCode();
}

void StartedScript::takeOutput() {
    const QByteArray bytes = process_->readOutput();
    // Nothing is passed on for an empty read; the watcher gets the bytes before the sink does.
    if (bytes.isEmpty())
        return;
    watch_.onOutput(bytes);
    if (scriptOutputSink())
        scriptOutputSink()(bytes);
}

int StartedScript::wait(const std::function<bool()>& onPoll) {
    // Same rule as exitCode: when there is nothing to wait for, the launch result is returned at
    // once.
    if (launchResult_ != 0 || !process_)
        return launchResult_;
    const int exitCode = process_->wait(onPoll, watch_.watchedFolder);
    // Output that arrived after the last outputReady signal is collected once more after the end.
    if (watch_.onOutput)
        takeOutput();
    return exitCode;
}

void StartedScript::end() {
    if (process_)
        process_->end();
}

void setScriptOutputSink(ScriptOutputSink sink) {
    scriptOutputSink() = std::move(sink);
}

int ShellAndWait(const QString& program, const QStringList& arguments, int windowStyle,
                 ProgressDisplay* bar, const QString& caption, int startValue, int fileCount) {
    windowStyle = validShowState(windowStyle); // no window here; kept for the callers' sake
    Q_UNUSED(windowStyle);
    ProcessLaunch launch;
    launch.program = program;
    launch.arguments = arguments;
    launch.output = ProcessOutput::Forwarded;
    StartedProcess process;
    // Any start failure is reported as a missing program, whatever its cause.
    if (!process.start(launch))
        return withShellErrorBase(platform::ErrFileNotFound);
    WaitAnimation animation(bar, caption, startValue, fileCount);
    // Without a bar no callback is passed, so the wait does not poll the animation; finish still
    // runs in both cases.
    const int exitCode =
        process.wait(bar ? platform::WaitCallback([&] { return animation.poll(); }) : nullptr);
    animation.finish();
    return exitCode;
}
