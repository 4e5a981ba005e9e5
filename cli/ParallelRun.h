#pragma once

#include "CommandLineOptions.h"
#include "InputList.h"
#include "RunEvents.h"

#include <QString>
#include <QStringList>

#include <functional>

// A --jobs run: the files are shared among worker copies of this program (see JobSplit.h),
// each converting its documents in working folders of its own; their events come back and
// are told to `observer` as the events of one run, files numbered in the order they start.
// Each worker's events (but the run's end) also go to an observer of its own when
// `workerObserver` gives one (progress tells the documents under way apart by it). What the
// workers print on standard error goes to `errorLines`, line by line.
class ParallelRun {
public:
    using WorkerObserver = std::function<RunObserver*(int worker)>;
    ParallelRun(const CommandLineOptions& options, const InputFiles& inputs, RunObserver& observer,
                WorkerObserver workerObserver, std::function<void(const QString&)> errorLines);

    // Runs to the end; the workers' totals, summed, go to the observer's runFinished.
    void run();
    // The password of --password-file, passed to each worker on its standard input.
    void setPassword(const QByteArray& password) { password_ = password; }
    ~ParallelRun() { password_.fill('\0'); }

    // For an exit on a signal: asks every worker to stop, gives them a moment to end their
    // own programs and remove their folders, then ends those still running.
    static void stopWorkersForExit();

    // The environment variable that gives a worker the folder where the run's workers
    // reserve their PCX names.
    static QString workerNameFolderVariable();

private:
    const CommandLineOptions& options_;
    const InputFiles& inputs_;
    QByteArray password_; // handed to each worker on its standard input
    RunObserver& observer_;
    WorkerObserver workerObserver_;
    std::function<void(const QString&)> errorLines_;
};
