/*
 * Turns SIGINT, SIGTERM, SIGHUP and, on request, SIGPIPE into an orderly exit. The handler only
 * writes the signal number into a pipe, and a socket notifier on the pipe's read end runs the
 * shutdown in the event loop: first, EndRunsForExit, last, then an exit with 128 + the signal.
 * stopAsOnSignal writes into the same pipe, so it takes the same path.
 */
#include "StopSignals.h"

#include "RunShutdown.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The read end [0] is watched by the notifier and the write end [1] is written by the handler;
// both stay -1 until the pipe is created, which stopAsOnSignal checks.
int signalPipe[2] = {-1, -1};

// Only writes a byte: the work happens in the event loop, outside the handler.
void onSignal(int signal) {
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
}

} // namespace

void stopAsOnSignal(int signal) {
    if (signalPipe[1] >= 0)
        onSignal(signal);
}

void endStartedProcessesOnSignals(std::function<void()> first, std::function<void()> last,
                                  bool brokenPipe) {
    // Without the pipe no handler is installed, and the signals keep their previous behaviour.
    if (::pipe(signalPipe) != 0)
        return;
    ::fcntl(signalPipe[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(signalPipe[1], F_SETFD, FD_CLOEXEC);
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [first, last] {
        unsigned char number = 0;
        if (::read(signalPipe[0], &number, 1) != 1)
            return;
        if (first)
            first();
        EndRunsForExit();
        if (last)
            last();
        // _Exit skips static destructors and atexit handlers; SIGINT (2) exits with 130, as a
        // shell reports it.
        std::_Exit(128 + number);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // The 0 in the list stands for SIGPIPE when brokenPipe is off and is skipped.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, brokenPipe ? SIGPIPE : 0}) {
        if (signal == 0)
            continue;
        // A signal the caller chose to ignore (nohup, a background job) stays ignored.
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

#else

void endStartedProcessesOnSignals(std::function<void()>, std::function<void()>, bool) {}
void stopAsOnSignal(int) {}

#endif
