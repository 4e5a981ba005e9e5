#include "StartedProcesses.h"

#include "ProcessRunner.h"

#include <QEventLoop>
#include <QProcess>
#include <QSet>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

constexpr int kPollMilliseconds = 100;

// Every program is started as the leader of a process group of its own, so that ending it
// also ends what it started (scripts start Ghostscript).
QSet<QProcess*>& startedProcesses() {
    static QSet<QProcess*> processes;
    return processes;
}

// A process ended by a signal reports 128 + the signal, like a POSIX shell.
int exitCodeOf(const QProcess& process) {
    return process.exitStatus() == QProcess::CrashExit ? 128 + process.exitCode()
                                                       : process.exitCode();
}

} // namespace

void registerStarted(QProcess* process) {
    startedProcesses().insert(process);
    QObject::connect(process, &QProcess::finished, process,
                     [process] { startedProcesses().remove(process); });
    QObject::connect(process, &QObject::destroyed,
                     [process] { startedProcesses().remove(process); });
}

int waitForEnd(QProcess& process, const std::function<void()>& onPoll) {
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer poll;
    if (onPoll) {
        poll.setInterval(kPollMilliseconds);
        QObject::connect(&poll, &QTimer::timeout, &loop, onPoll);
        poll.start();
    }
    // finished is only ever emitted from the event loop, so checking first loses nothing.
    while (process.state() != QProcess::NotRunning)
        loop.exec();
    return exitCodeOf(process);
}

void prepareProcess(QProcess& process) {
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
}

void EndAllStartedProcesses() {
    const QSet<QProcess*> processes = startedProcesses();
#ifdef Q_OS_UNIX
    // First asked to stop, so that the converter removes its unfinished file and the scripts
    // their working copy; whatever still runs a moment later is killed.
    const auto signalGroup = [](QProcess* process, int signal) {
        const qint64 pid = process->processId(); // not yet seen to end: it leads its group
        if (process->state() != QProcess::NotRunning && pid > 0)
            ::kill(-static_cast<pid_t>(pid), signal);
    };
    for (QProcess* process : processes)
        signalGroup(process, SIGTERM);
    for (QProcess* process : processes) {
        if (process->state() != QProcess::NotRunning)
            process->waitForFinished(300);
    }
    for (QProcess* process : processes)
        signalGroup(process, SIGKILL);
#endif
    for (QProcess* process : processes) {
        if (process->state() != QProcess::NotRunning)
            process->kill();
    }
}
