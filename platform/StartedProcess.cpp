#include "StartedProcess.h"

#include "FolderWatch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QSet>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace platform {

namespace {

constexpr int kPollMilliseconds = 100;
// From the request to the kill, for a program whose launch gave no grace of its own.
constexpr int kAskedEndMilliseconds = 500;    // end()
constexpr int kAskedEndAllMilliseconds = 300; // endAll(): waited for each program in turn
constexpr int kKilledMilliseconds = 1000;

// The programs started and not yet seen to end, for endAll().
QSet<StartedProcess*>& startedProcesses() {
    static QSet<StartedProcess*> processes;
    return processes;
}

void setUpChild(QProcess& process, bool ownProcessGroup) {
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([ownProcessGroup] {
        if (ownProcessGroup)
            ::setpgid(0, 0);
#ifdef Q_OS_LINUX
        // A converter removes its unfinished file, a script ends Ghostscript and removes its
        // working copy: neither outlives the program.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() == 1)
            ::raise(SIGTERM); // the program died before the line above took effect
#endif
    });
#else
    Q_UNUSED(process);
    Q_UNUSED(ownProcessGroup);
#endif
}

void setOutput(QProcess& process, ProcessOutput output) {
    switch (output) {
    case ProcessOutput::Forwarded:
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        break;
    case ProcessOutput::Merged:
        process.setProcessChannelMode(QProcess::MergedChannels);
        break;
    case ProcessOutput::ErrorOnly:
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardOutputFile(QProcess::nullDevice());
        break;
    case ProcessOutput::Separate:
        process.setProcessChannelMode(QProcess::SeparateChannels);
        break;
    }
}

} // namespace

StartedProcess::StartedProcess(QObject* parent) : QObject(parent) {
    timer_.setInterval(kPollMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &StartedProcess::poll);
    connect(&process_, &QProcess::finished, this, [this] {
        startedProcesses().remove(this);
        timer_.stop();
        emit ended();
    });
    connect(&process_, &QProcess::readyReadStandardOutput, this, &StartedProcess::outputReady);
    connect(&process_, &QProcess::readyReadStandardError, this, &StartedProcess::errorOutputReady);
}

StartedProcess::~StartedProcess() {
    startedProcesses().remove(this);
    process_.disconnect(this);
    if (isRunning()) {
        process_.kill();
        process_.waitForFinished(kKilledMilliseconds);
    }
}

bool StartedProcess::start(const ProcessLaunch& launch) {
    process_.setProgram(launch.program);
    process_.setArguments(launch.arguments);
    if (!launch.workingFolder.isEmpty())
        process_.setWorkingDirectory(launch.workingFolder);
    if (!launch.environment.isEmpty()) {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : launch.environment) {
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            variables.insert(entry.left(equals), entry.mid(equals + 1));
        }
        process_.setProcessEnvironment(variables);
    }
    if (launch.input.isEmpty() && !launch.inputStaysOpen)
        process_.setStandardInputFile(QProcess::nullDevice());
    setOutput(process_, launch.output);
    ownProcessGroup_ = launch.ownProcessGroup;
    endGraceMilliseconds_ = launch.endGraceMilliseconds;
    setUpChild(process_, ownProcessGroup_);
    process_.start();
    if (!process_.waitForStarted(-1))
        return false;
    startedProcesses().insert(this);
    if (!launch.input.isEmpty()) {
        // Written as the event loop runs: a long input does not wait for the program here.
        process_.write(launch.input);
        if (!launch.inputStaysOpen)
            process_.closeWriteChannel();
    }
    return true;
}

bool StartedProcess::isRunning() const {
    return process_.state() != QProcess::NotRunning;
}

QString StartedProcess::errorText() const {
    return process_.errorString();
}

int StartedProcess::exitCode() const {
    return process_.exitStatus() == QProcess::CrashExit ? 128 + process_.exitCode()
                                                        : process_.exitCode();
}

QByteArray StartedProcess::readOutput() {
    return process_.readAllStandardOutput();
}

QByteArray StartedProcess::readErrorOutput() {
    if (process_.processChannelMode() != QProcess::SeparateChannels)
        return QByteArray(); // forwarded, or merged into the output
    return process_.readAllStandardError();
}

void StartedProcess::watch(WaitCallback onPoll, const QString& watchedFolder) {
    onPoll_ = std::move(onPoll);
    watcher_.reset();
    if (!isRunning())
        return;
    timer_.start();
    if (watchedFolder.isEmpty())
        return;
    watcher_ = std::make_unique<FolderWatch>(watchedFolder);
    connect(watcher_.get(), &FolderWatch::changed, this, &StartedProcess::poll);
}

void StartedProcess::poll() {
    // A poll may run events itself: never two at once, and none once the end was asked.
    if (polling_ || ending_ || !onPoll_ || !isRunning())
        return;
    polling_ = true;
    const bool goOn = onPoll_();
    polling_ = false;
    if (!goOn && isRunning()) {
        ending_ = true;
        end();
    }
}

int StartedProcess::wait(WaitCallback onPoll, const QString& watchedFolder) {
    QEventLoop loop;
    connect(this, &StartedProcess::ended, &loop, &QEventLoop::quit);
    connect(&process_, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    if (onPoll)
        watch(std::move(onPoll), watchedFolder);
    // finished is only ever emitted from the event loop, so checking first loses nothing.
    while (isRunning())
        loop.exec();
    timer_.stop();
    watcher_.reset();
    onPoll_ = {};
    return exitCode();
}

bool StartedProcess::waitBriefly(int milliseconds) {
    return process_.waitForFinished(milliseconds);
}

bool StartedProcess::waitBrieflyForOutput(int milliseconds) {
    return process_.waitForReadyRead(milliseconds);
}

void StartedProcess::writeInput(const QByteArray& bytes) {
    if (isRunning())
        process_.write(bytes);
}

void StartedProcess::closeInput() {
    process_.closeWriteChannel();
}

void StartedProcess::sendSignal(int signalNumber) {
#ifdef Q_OS_UNIX
    // A program leads its process group, when it does, until it is seen to end.
    const qint64 pid = process_.processId();
    if (isRunning() && pid > 0)
        ::kill(ownProcessGroup_ ? -static_cast<pid_t>(pid) : static_cast<pid_t>(pid), signalNumber);
#else
    Q_UNUSED(signalNumber);
#endif
}

void StartedProcess::end() {
#ifdef Q_OS_UNIX
    if (isRunning()) {
        sendSignal(SIGTERM);
        if (!process_.waitForFinished(endGraceMilliseconds_ > 0 ? endGraceMilliseconds_
                                                                : kAskedEndMilliseconds))
            sendSignal(SIGKILL);
    }
#endif
    if (isRunning()) {
        process_.kill();
        process_.waitForFinished(kKilledMilliseconds);
    }
}

void StartedProcess::endAll() {
    const QSet<StartedProcess*> processes = startedProcesses();
#ifdef Q_OS_UNIX
    // First asked to stop, so that the converter removes its unfinished file and the scripts
    // their working copy; whatever still runs a moment later is killed.
    for (StartedProcess* started : processes)
        started->sendSignal(SIGTERM);
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    for (StartedProcess* started : processes) {
        if (!started->isRunning())
            continue;
        const int grace = started->endGraceMilliseconds_;
        started->process_.waitForFinished(
            grace > 0 ? int(std::max<qint64>(1, grace - sinceAsked.elapsed()))
                      : kAskedEndAllMilliseconds);
    }
    for (StartedProcess* started : processes)
        started->sendSignal(SIGKILL);
#endif
    for (StartedProcess* started : processes) {
        if (started->isRunning())
            started->process_.kill();
    }
}

} // namespace platform

// The meta-object code, compiled with this file rather than on its own.
#include "moc_StartedProcess.cpp"
