#include "StartedProcesses.h"


#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSet>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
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

int waitForEndWatching(QProcess& process, const std::function<bool()>& onPoll,
                       const QString& watchedFolder) {
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    bool polling = false; // a poll may run events itself: never two at once
    bool ended = false;
    const auto poll = [&] {
        if (polling || ended || !onPoll)
            return;
        polling = true;
        const bool goOn = onPoll();
        polling = false;
        if (!goOn && process.state() != QProcess::NotRunning) {
            ended = true;
            endProcessGroup(process);
        }
    };
    QTimer timer;
    timer.setInterval(kPollMilliseconds);
    QObject::connect(&timer, &QTimer::timeout, &loop, poll);
    timer.start();
    QFileSystemWatcher watcher;
    if (!watchedFolder.isEmpty() && watcher.addPath(watchedFolder))
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, poll);
    while (process.state() != QProcess::NotRunning)
        loop.exec();
    return exitCodeOf(process);
}

void endProcessGroup(QProcess& process) {
#ifdef Q_OS_UNIX
    const qint64 pid = process.processId();
    if (process.state() != QProcess::NotRunning && pid > 0) {
        ::kill(-static_cast<pid_t>(pid), SIGTERM);
        if (!process.waitForFinished(500))
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
    }
#endif
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
    }
}

void prepareProcess(QProcess& process) {
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([] {
        ::setpgid(0, 0);
#ifdef Q_OS_LINUX
        // A converter removes its unfinished file, a script ends Ghostscript and removes its
        // working copy: neither outlives the program.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() == 1)
            ::raise(SIGTERM); // the program died before the line above took effect
#endif
    });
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
