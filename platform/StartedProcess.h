#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace platform {

class FolderWatch;

// Where a started program's standard output and error go.
enum class ProcessOutput {
    Forwarded, // straight to the program's own output and error
    Merged,    // both together, kept for readOutput()
    ErrorOnly, // output dropped, error kept for readErrorOutput()
    Separate,  // each kept on its own, for readOutput() and readErrorOutput()
};

// What to start: a program and its argument list, never a command line for a shell.
struct ProcessLaunch {
    QString program;
    QStringList arguments;
    QString workingFolder;   // empty: the program's own
    QStringList environment; // added to the program's own, "NAME=value" each
    ProcessOutput output = ProcessOutput::Forwarded;
    // Given to the program's standard input, which then ends; empty: nothing to read.
    QByteArray input;
    // The standard input stays open for writeInput() until closeInput() (input is then
    // written first).
    bool inputStaysOpen = false;
    // False: the program stays in this program's process group, so that the terminal's
    // signals (Ctrl+C) reach it as they reach this program and its own handler ends what it
    // started; ending it then signals the program alone.
    bool ownProcessGroup = true;
    // From the request to end to the kill, in milliseconds; 0: a short moment.
    int endGraceMilliseconds = 0;
};

// Runs every 100 ms while a program runs (and when a watched folder changes); answering
// false ends the program and everything it started.
using WaitCallback = std::function<bool()>;

// One program the program starts. It is given no input but the launch's, leads a process
// group of its own unless told otherwise (so that ending it ends what it started: scripts
// start Ghostscript), is asked to end (SIGTERM) when the program dies, even when it is
// killed, and is ended by endAll() until it has ended or is destroyed.
class StartedProcess : public QObject {
    Q_OBJECT

public:
    explicit StartedProcess(QObject* parent = nullptr);
    // A program still running is killed.
    ~StartedProcess() override;

    // False when the program could not be started (errorText() says why).
    bool start(const ProcessLaunch& launch);
    bool isRunning() const;
    QString errorText() const;
    // The exit code; 128 + the signal for a program ended by a signal, as a POSIX shell
    // reports it.
    int exitCode() const;

    // What the program printed since the last call (ProcessOutput::Merged, ::ErrorOnly,
    // ::Separate); outputReady() and errorOutputReady() tell when more has arrived.
    QByteArray readOutput();
    QByteArray readErrorOutput();

    // Calls onPoll every 100 ms, and whenever something changes in watchedFolder (when
    // given), until the program ends; returns at once. One watch at a time.
    void watch(WaitCallback onPoll, const QString& watchedFolder = QString());
    // Runs the event loop until the program has ended, watching it meanwhile as watch()
    // does. Returns exitCode().
    int wait(WaitCallback onPoll = {}, const QString& watchedFolder = QString());
    // Waits without running events, for a moment at most (on the way out of the program).
    bool waitBriefly(int milliseconds);
    // The same for more output (ProcessOutput::Separate or ::Merged); false when none came.
    bool waitBrieflyForOutput(int milliseconds);

    // More for a standard input that stays open (ProcessLaunch::inputStaysOpen), written as
    // the event loop runs; closeInput() ends it.
    void writeInput(const QByteArray& bytes);
    void closeInput();
    // Ends the program, with its process group when it leads one: asked first, killed once
    // its grace has passed (500 ms when the launch gave none).
    void end();

    // Ends every started program still running (closing the window): all are asked
    // first; a program whose launch gave a grace is killed once it has passed since the
    // request, the others when they still run after a moment (300 ms) waited for each.
    static void endAll();

signals:
    void ended();
    void outputReady();
    void errorOutputReady();

private:
    void poll();
    void sendSignal(int signalNumber);

    QProcess process_;
    WaitCallback onPoll_;
    QTimer timer_;
    std::unique_ptr<FolderWatch> watcher_;
    bool polling_ = false;
    bool ending_ = false;
    bool ownProcessGroup_ = true;
    int endGraceMilliseconds_ = 0;
};

} // namespace platform
