#include "ProcessRunner.h"

#include "DesktopShell.h"
#include "Rounding.h"
#include "RunInterfaces.h"
#include "RunTexts.h"
#include "RuntimeError.h"
#include "Separator.h"
#include "StartedProcesses.h"

#include <QFileInfo>
#include <QProcess>

#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

const QString kShellSource = QStringLiteral("rastrelle.GShell");
constexpr int kLaunchSucceeded = 42; // any result above 32 means success
constexpr int kResultFileNotFound = 2;
constexpr int kResultPathNotFound = 3;
constexpr int kResultAccessDenied = 5;
constexpr int kResultNoAssociation = 31;
constexpr int kPollsBeforeNotice = 50; // five seconds of quiet waiting
constexpr int kPollsPerBarStep = 150;  // the bar moves every fifteen seconds after that

LaunchRecord& lastLaunchRecord() {
    static LaunchRecord record;
    return record;
}

// ---- GShell's launch ---------------------------------------------------------------------

struct LaunchOutcome {
    int result = 0;
    std::unique_ptr<QProcess> process; // set when a script was started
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
LaunchOutcome startScript(const QString& file, const QString& workingFolder,
                          const QStringList& environment, bool captureOutput) {
    LaunchOutcome outcome;
    const QFileInfo script(file);
    if (!script.isFile()) {
        outcome.result = kResultFileNotFound;
        return outcome;
    }
    if (!workingFolder.isEmpty() && !QFileInfo(workingFolder).isDir()) {
        outcome.result = kResultPathNotFound;
        return outcome;
    }
    auto process = std::make_unique<QProcess>();
    process->setProgram(scriptInterpreter());
    // Absolute, so that neither the working folder nor a leading "-" changes its meaning.
    process->setArguments(interpreterArguments(script.absoluteFilePath()));
    if (!workingFolder.isEmpty())
        process->setWorkingDirectory(workingFolder);
    prepareProcess(*process);
    if (captureOutput)
        process->setProcessChannelMode(QProcess::MergedChannels);
    if (!environment.isEmpty()) {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : environment) {
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            variables.insert(entry.left(equals), entry.mid(equals + 1));
        }
        process->setProcessEnvironment(variables);
    }
    process->start();
    if (!process->waitForStarted(-1)) {
        outcome.result = kResultAccessDenied;
        return outcome;
    }
    registerStarted(process.get());
    outcome.result = kLaunchSucceeded;
    outcome.process = std::move(process);
    return outcome;
}

bool isWebAddress(const QString& file) {
    return file.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
           file.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) ||
           file.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive);
}

LaunchOutcome launch(const QString& file, const QString& workingFolder,
                     const QStringList& environment, bool captureOutput) {
    if (isScriptFile(file))
        return startScript(file, workingFolder, environment, captureOutput);
    LaunchOutcome outcome;
    if (isWebAddress(file)) {
        outcome.result =
            platform::desktopShell().openUrl(file) ? kLaunchSucceeded : kResultNoAssociation;
    } else if (!QFileInfo::exists(file)) {
        outcome.result = kResultFileNotFound; // the desktop is not asked about nothing
    } else {
        outcome.result =
            platform::desktopShell().openPath(file) ? kLaunchSucceeded : kResultNoAssociation;
    }
    return outcome;
}

QString withoutSurroundingQuotes(const QString& text) {
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

LaunchOutcome shellLaunch(const QString& fileText, int showState, const QString& parameters,
                          const QString& workingFolder, const QString& operation,
                          const QStringList& environment = {}, bool captureOutput = false) {
    const QString file = withoutSurroundingQuotes(fileText);
    if (file.toUpper().contains(QStringLiteral(".EXE")))
        showState = ShowHidden;
    const bool givenDetails = !parameters.isEmpty() || !workingFolder.isEmpty();
    lastLaunchRecord() = LaunchRecord{file, givenDetails ? showState : int(ShowNormal),
                                      workingFolder, operation, parameters};
    LaunchOutcome outcome = launch(file, workingFolder, environment, captureOutput);
    if (outcome.result >= 0 && outcome.result <= 32) {
        const ShellFailure failure = shellFailureFor(outcome.result);
        ShellErrorState& state = shellErrorState();
        state.number = failure.number;
        state.description = failure.description;
        state.source = kShellSource;
    }
    return outcome;
}

// The error number with the launch calls' base, or 0 when the sum does not fit.
int withShellErrorBase(int number) {
    const long long combined = static_cast<long long>(number) + kShellErrorBase;
    return combined < INT_MIN || combined > INT_MAX ? 0 : static_cast<int>(combined);
}

int validShowState(int showState) {
    return showState < 0 || showState > 6 ? 6 : showState;
}

ScriptOutputSink& scriptOutputSink() {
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

const LaunchRecord& lastLaunch() {
    return lastLaunchRecord();
}

bool isScriptFile(const QString& file) {
#ifdef Q_OS_WIN
    return file.endsWith(QStringLiteral(".bat"), Qt::CaseInsensitive);
#else
    return file.endsWith(QStringLiteral(".sh"));
#endif
}

int GShell(const QString& file, int showState, const QString& parameters,
           const QString& workingFolder, const QString& operation) {
    LaunchOutcome outcome = shellLaunch(file, showState, parameters, workingFolder, operation);
    if (outcome.process) {
        // Nobody waits for it: it lives until it ends.
        QProcess* process = outcome.process.release();
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
    return outcome.result;
}

int ShellOpenAndWait(const QString& file, int& showState, const QString& workingFolder) {
    showState = validShowState(showState);
    shellErrorState().clear();
    LaunchOutcome outcome =
        shellLaunch(file, showState, QString(), workingFolder, QStringLiteral("open"));
    if (shellErrorState().isSet())
        return withShellErrorBase(shellErrorState().number);
    if (!outcome.process)
        return 0; // handed to the desktop: nothing to wait for
    return waitForEnd(*outcome.process, nullptr);
}

int ShellOpenAndWatch(const QString& file, int& showState, const QString& workingFolder,
                      const ScriptWatch& watch) {
    showState = validShowState(showState);
    shellErrorState().clear();
    LaunchOutcome outcome =
        shellLaunch(file, showState, QString(), workingFolder, QStringLiteral("open"),
                    watch.environment, bool(watch.onOutput));
    if (shellErrorState().isSet())
        return withShellErrorBase(shellErrorState().number);
    if (!outcome.process)
        return 0;
    QProcess& process = *outcome.process;
    const auto takeOutput = [&] {
        const QByteArray bytes = process.readAllStandardOutput();
        if (bytes.isEmpty())
            return;
        watch.onOutput(bytes);
        if (scriptOutputSink())
            scriptOutputSink()(bytes);
    };
    if (watch.onOutput)
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, takeOutput);
    const int exitCode = waitForEndWatching(process, watch.onPoll, watch.watchedFolder);
    if (watch.onOutput)
        takeOutput();
    return exitCode;
}

void setScriptOutputSink(ScriptOutputSink sink) {
    scriptOutputSink() = std::move(sink);
}

int ShellAndWait(const QString& program, const QStringList& arguments, int windowStyle,
                 ProgressDisplay* bar, const QString& caption, int startValue, int fileCount) {
    windowStyle = validShowState(windowStyle); // no window here; kept for the callers' sake
    Q_UNUSED(windowStyle);
    QProcess process;
    prepareProcess(process);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return withShellErrorBase(platform::ErrFileNotFound);
    registerStarted(&process);

    int polls = 0;
    std::function<void()> onPoll;
    if (bar) {
        onPoll = [&] {
            ++polls;
            const WaitTick tick = waitTickFor(polls, caption, startValue, fileCount);
            if (tick.setsText)
                bar->setProgressText(tick.text);
            if (tick.setsValue)
                bar->setProgressValue(tick.value);
        };
    }
    const int exitCode = waitForEnd(process, onPoll);
    if (bar)
        bar->setProgressText(waitEndText(caption));
    return exitCode;
}

WaitTick waitTickFor(int k, const QString& caption, int startValue, int fileCount) {
    WaitTick tick;
    if (k < kPollsBeforeNotice)
        return tick;
    const int quietPolls = k - kPollsBeforeNotice;
    tick.setsText = true;
    tick.text = caption + (caption.isEmpty() ? QString() : QStringLiteral(", ")) +
                QStringLiteral("Please wait.. ") + QString::number(quietPolls);
    if (quietPolls % kPollsPerBarStep == 0) {
        const int files = fileCount < 1 ? 1 : fileCount; // no division by zero
        const double step = platform::roundHalfEven(100.0 / files / 10);
        const double limit = platform::roundHalfEven(100.0 / files + startValue - step);
        const double value = quietPolls / double(kPollsPerBarStep) * step + startValue;
        tick.setsValue = true;
        tick.value = value >= limit ? limit : value;
    }
    return tick;
}

QString waitEndText(const QString& caption) {
    return caption.isEmpty() ? runtexts::idleBar() : caption;
}
