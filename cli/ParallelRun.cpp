#include "ParallelRun.h"

#include "JobSplit.h"
#include "NativeNames.h"
#include "RunFolder.h"
#include "RuntimeError.h"
#include "StartedProcess.h"
#include "WorkArea.h"
#include "WorkerEvents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

using platform::ProcessLaunch;
using platform::ProcessOutput;
using platform::StartedProcess;

namespace {

constexpr int kStopGraceMs = 5000; // a worker ends its programs and removes its folders

// Tells what the workers sent last, for an exit that will not unwind; set while a run runs.
std::function<void()>& tellRestForExit() {
    static std::function<void()> tell;
    return tell;
}

// Splits what arrived into whole lines; keeps the unfinished end for later.
QList<QByteArray> takeLines(QByteArray& buffer, const QByteArray& arrived) {
    buffer += arrived;
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype end;
    // The rest moves to the front once, whatever the number of lines.
    while ((end = buffer.indexOf('\n', start)) >= 0) {
        lines << buffer.mid(start, end - start);
        start = end + 1;
    }
    buffer.remove(0, start);
    return lines;
}

// The shared state of the merged run.
struct Merge {
    RunObserver& observer;
    int fileCount;
    int started = 0;
};

// One worker: its process, its files, and its events retold as the merged run's.
class Worker : public RunObserver {
public:
    Worker(Merge& merge, QStringList files, QStringList ownFolders, RunObserver* own)
        : merge_(merge), files_(std::move(files)), ownFolders_(std::move(ownFolders)),
          own_(own ? own : &silent_) {}

    StartedProcess process;
    QByteArray out;
    QByteArray err;

    void fileStarted(int index, int, const QString& source) override {
        globalIndex_[index] = ++merge_.started;
        merge_.observer.fileStarted(merge_.started, merge_.fileCount, source);
        own_->fileStarted(merge_.started, merge_.fileCount, source);
    }
    void pageConverted(int page, const QString& pcxPath) override {
        merge_.observer.pageConverted(page, pcxPath);
        own_->pageConverted(page, pcxPath);
    }
    void pcxRenamed(const QString& source, const QString& usual, const QString& chosen) override {
        merge_.observer.pcxRenamed(source, usual, chosen);
    }
    void fileFinished(const FileReport& report) override {
        FileReport merged = report;
        merged.index = globalIndex_.value(report.index, merge_.started);
        finished_ += report.index;
        merge_.observer.fileFinished(merged);
        own_->fileFinished(merged);
    }
    void runFinished(const RunTotals& totals) override {
        totals_ = totals;
        ended_ = true;
    }

    const QStringList& files() const { return files_; }
    const QStringList& ownFolders() const { return ownFolders_; }
    // The worker's totals; a worker that ended without them had its unfinished files fail.
    RunTotals totals(const std::function<void(const QString&)>& errorLines) {
        if (ended_)
            return totals_;
        errorLines(QStringLiteral("rastrelle: a worker ended early (exit status %1)")
                       .arg(process.exitCode()));
        RunTotals totals;
        for (int index = 1; index <= files_.size(); ++index) {
            ++totals.files;
            if (finished_.contains(index))
                continue; // counted below by the reports it did send
            FileReport report;
            report.index = index;
            report.source = files_[index - 1];
            report.outcome = FileOutcome::Stopped;
            if (!globalIndex_.contains(index))
                fileStarted(index, int(files_.size()), report.source);
            fileFinished(report);
            ++totals.filesFailed;
        }
        totals.filesFailed += sent_.filesFailed;
        totals.filesConverted = sent_.filesConverted;
        totals.filesSkipped = sent_.filesSkipped;
        totals.pagesConverted = sent_.pagesConverted;
        return totals;
    }
    // Keeps count of what the worker reported, for a worker that ends early.
    void count(const QByteArray& line) {
        struct Counter : RunObserver {
            RunTotals& t;
            explicit Counter(RunTotals& totals) : t(totals) {}
            void fileFinished(const FileReport& r) override {
                (r.succeeded() ? t.filesConverted : r.skipped() ? t.filesSkipped : t.filesFailed) +=
                    1;
                t.pagesConverted += r.pagesConverted;
            }
        } counter(sent_);
        replayWorkerEvent(line, counter);
    }

private:
    Merge& merge_;
    QStringList files_;
    QStringList ownFolders_;
    RunObserver silent_;
    RunObserver* own_;
    QHash<int, int> globalIndex_;
    QSet<int> finished_;
    RunTotals totals_;
    RunTotals sent_;
    bool ended_ = false;
};

// A worker reads the output folder and its files from standard input. It stays in this program's
// process group: Ctrl+C reaches it too, and its own handler ends its programs and removes its
// folders.
bool startWorker(Worker& worker, const QStringList& arguments, const QString& outputFolder,
                 const QString& nameFolder, const QByteArray& password) {
    ProcessLaunch launch;
    launch.program = QCoreApplication::applicationFilePath();
    launch.arguments = arguments;
    launch.output = ProcessOutput::Separate;
    // The password first, when there is one (the worker's --password-file -).
    if (!password.isEmpty())
        launch.input = password + '\0';
    launch.input += platform::encodeFileName(outputFolder) + '\0';
    for (qsizetype i = 0; i < worker.files().size(); ++i)
        launch.input += platform::encodeFileName(worker.files()[i]) + '\0' +
                        platform::encodeFileName(worker.ownFolders()[i]) + '\0';
    launch.environment << ParallelRun::workerNameFolderVariable() + QLatin1Char('=') + nameFolder;
    launch.ownProcessGroup = false;
    launch.endGraceMilliseconds = kStopGraceMs;
    return worker.process.start(launch);
}

} // namespace

ParallelRun::ParallelRun(const CommandLineOptions& options, const InputFiles& inputs,
                         RunObserver& observer, WorkerObserver workerObserver,
                         std::function<void(const QString&)> errorLines)
    : options_(options), inputs_(inputs), observer_(observer),
      workerObserver_(std::move(workerObserver)), errorLines_(std::move(errorLines)) {}

void ParallelRun::run() {
    // Where the workers reserve their PCX names, so that no two of them write one file;
    // without it, one worker converts everything.
    std::unique_ptr<RunFolder> names;
    try {
        names = RunFolder::create(platform::userWorkFolder());
    } catch (const platform::RuntimeError& error) {
        errorLines_(QStringLiteral("rastrelle: ") + error.description());
    }
    const int workerCount = names ? options_.jobs : 1;

    Merge merge{observer_, int(inputs_.files.size())};
    std::vector<std::unique_ptr<Worker>> workers;
    // Without {name} in --name, the documents of one folder meet on every name.
    const bool namedAfterDocument =
        options_.nameTemplate.isEmpty() || options_.nameTemplate.contains(u"{name}");
    const auto familyOf = [this, namedAfterDocument](int i) {
        const QString& own = inputs_.ownFolders[i];
        return nameFamily(inputs_.files[i], !own.isEmpty() ? own : options_.outputFolder,
                          namedAfterDocument);
    };
    for (const QList<int>& share : splitPositionsForWorkers(inputs_.files, familyOf, workerCount)) {
        const int number = int(workers.size()) + 1;
        RunObserver* own = workerObserver_ ? workerObserver_(number) : nullptr;
        QStringList files;
        QStringList folders;
        for (const int position : share) {
            files << inputs_.files[position];
            folders << inputs_.ownFolders[position];
        }
        workers.push_back(std::make_unique<Worker>(merge, files, folders, own));
    }

    QEventLoop loop;
    int running = 0;
    // The run's limit is shared out: fewer documents than jobs leave each worker more
    // renderers for the pages of its documents.
    const int renderers = std::max(1, options_.jobs / std::max(1, int(workers.size())));
    const QStringList arguments = workerArguments(options_, renderers);
    for (auto& w : workers) {
        Worker* worker = w.get();
        StartedProcess* process = &worker->process;
        QObject::connect(process, &StartedProcess::outputReady, &loop, [worker, process] {
            for (const QByteArray& line : takeLines(worker->out, process->readOutput())) {
                worker->count(line);
                replayWorkerEvent(line, *worker);
            }
        });
        QObject::connect(
            process, &StartedProcess::errorOutputReady, &loop, [this, worker, process] {
                for (const QByteArray& line : takeLines(worker->err, process->readErrorOutput()))
                    errorLines_(QString::fromLocal8Bit(line));
            });
        QObject::connect(process, &StartedProcess::ended, &loop, [&running, &loop] {
            if (--running == 0)
                loop.quit();
        });
        ++running;
        if (!startWorker(*worker, arguments, options_.outputFolder,
                         names ? names->path() : QString(), password_))
            --running;
    }
    // What came after the last event the loop saw.
    const auto tellRest = [&] {
        for (auto& worker : workers) {
            for (const QByteArray& line :
                 takeLines(worker->out, worker->process.readOutput() + '\n')) {
                worker->count(line);
                replayWorkerEvent(line, *worker);
            }
            const QByteArray rest = worker->err + worker->process.readErrorOutput();
            worker->err.clear();
            for (const QByteArray& line : rest.split('\n'))
                if (!line.isEmpty())
                    errorLines_(QString::fromLocal8Bit(line));
        }
    };
    tellRestForExit() = tellRest;
    if (running > 0)
        loop.exec();
    tellRest();
    tellRestForExit() = nullptr;

    RunTotals sum;
    for (auto& worker : workers) {
        const RunTotals totals = worker->totals(errorLines_);
        sum.files += totals.files;
        sum.filesConverted += totals.filesConverted;
        sum.filesFailed += totals.filesFailed;
        sum.pagesConverted += totals.pagesConverted;
        sum.errorBoxes += totals.errorBoxes;
        sum.filesSkipped += totals.filesSkipped;
    }
    observer_.runFinished(sum);
}

QString ParallelRun::workerNameFolderVariable() {
    return QStringLiteral("RASTRELLE_RUN_NAMES");
}

void ParallelRun::stopWorkersForExit() {
    // Only a run under way has workers, and they are then all this program has started:
    // without one, the exit ends the converter and scripts in its own order.
    const std::function<void()> tellRest = tellRestForExit();
    if (!tellRest)
        return;
    StartedProcess::endAll();
    // Every PCX file a worker wrote is listed before the program ends.
    tellRest();
}
