#include "PageConveyor.h"

#include "Rounding.h"
#include "RunInterfaces.h"
#include "RuntimeError.h"
#include "ShellFailures.h"
#include "StartedProcess.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSet>

using platform::ProcessLaunch;
using platform::ProcessOutput;
using platform::StartedProcess;

namespace {

constexpr int kExitWaitMilliseconds = 2000;
// For the batch converter to see the end of its input and exit on its own (then it is
// killed).
constexpr int kBatchEndMilliseconds = 500;
const QString kBatchArgument = QStringLiteral("-batch");

QSet<PageConveyor*>& liveConveyors() {
    static QSet<PageConveyor*> conveyors;
    return conveyors;
}

QString firstLine(const QByteArray& output) {
    const QString text = QString::fromLocal8Bit(output).trimmed();
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? text : text.left(end).trimmed();
}

// One page for the batch converter: each argument ends in a NUL byte, the page in one more.
QByteArray batchRequest(const QStringList& arguments) {
    QByteArray request;
    for (const QString& argument : arguments) {
        request += argument.toLocal8Bit();
        request += '\0';
    }
    request += '\0';
    return request;
}

} // namespace

PageConveyor::PageConveyor(QString converterPath, Arguments arguments, Done onDone)
    : converterPath_(std::move(converterPath)), arguments_(std::move(arguments)),
      onDone_(std::move(onDone)) {
    liveConveyors().insert(this);
}

void PageConveyor::finishAllForExit() {
    for (PageConveyor* conveyor : liveConveyors()) {
        conveyor->exiting_ = true;
        conveyor->queue_.clear();
        if (conveyor->process_ && conveyor->process_->waitBriefly(kExitWaitMilliseconds))
            conveyor->finished();
        if (conveyor->inBatch_) {
            // The page under way is answered, or its converter ends (then it is gone).
            QElapsedTimer waited;
            waited.start();
            while (conveyor->inBatch_ && conveyor->batch_ &&
                   waited.elapsed() < kExitWaitMilliseconds &&
                   conveyor->batch_->waitBrieflyForOutput(
                       int(kExitWaitMilliseconds - waited.elapsed())))
                conveyor->batchAnswered();
            if (conveyor->inBatch_ && conveyor->batch_ && !conveyor->batch_->isRunning())
                conveyor->batchEnded();
        }
    }
}

PageConveyor::~PageConveyor() {
    liveConveyors().remove(this);
    if (process_)
        process_->disconnect(this); // destroyed with it, and killed if still running
    if (batch_) {
        // Waiting for its next page, it has nothing to finish: the end of its input ends it.
        batch_->disconnect(this);
        batch_->closeInput();
        batch_->waitBriefly(kBatchEndMilliseconds);
    }
}

void PageConveyor::setProgress(ProgressDisplay* bar, int fileCount) {
    bar_ = bar;
    fileCount_ = fileCount < 1 ? 1 : fileCount;
}

void PageConveyor::add(PageJob job) {
    if (exiting_)
        return; // the program is ending: no page is started any more
    queue_.enqueue(std::move(job));
    if (!busy())
        startNext();
}

void PageConveyor::waitUntilAtMost(int count) {
    if (exiting_ || pending() <= count)
        return;
    QEventLoop loop;
    // Checked after every finished page; the loop runs until enough are done.
    const auto connection = connect(this, &PageConveyor::pageFinished, &loop, [&] {
        if (pending() <= count)
            loop.quit();
    });
    while (pending() > count)
        loop.exec();
    disconnect(connection);
}

void PageConveyor::startNext() {
    while (!exiting_ && !queue_.isEmpty() && !busy()) {
        current_ = queue_.dequeue();
        if (current_.ownProcess ? startOwnProcess() : startInBatch())
            continue; // busy now
        // Not started: the page fails with the reason, and the next one is tried.
        emit pageFinished();
    }
}

void PageConveyor::animate(StartedProcess& process) {
    if (!bar_) {
        animation_.reset();
        return;
    }
    animation_.emplace(bar_, bar_->progressText(),
                       int(platform::roundHalfEven(bar_->progressValue())), fileCount_);
    if (&process == process_.get())
        process.watch([this] { return animation_->poll(); });
}

bool PageConveyor::startOwnProcess() {
    auto process = std::make_unique<StartedProcess>();
    connect(process.get(), &StartedProcess::ended, this, &PageConveyor::finished);
    ProcessLaunch launch;
    launch.program = converterPath_;
    launch.arguments = arguments_(current_);
    launch.output = ProcessOutput::ErrorOnly;
    if (!process->start(launch)) {
        onDone_(PageResult{current_, withShellErrorBase(platform::ErrFileNotFound),
                           process->errorText()});
        return false;
    }
    process_ = std::move(process);
    animate(*process_);
    return true;
}

bool PageConveyor::startBatchProcess() {
    auto process = std::make_unique<StartedProcess>();
    connect(process.get(), &StartedProcess::outputReady, this, &PageConveyor::batchAnswered);
    connect(process.get(), &StartedProcess::ended, this, &PageConveyor::batchEnded);
    ProcessLaunch launch;
    launch.program = converterPath_;
    launch.arguments = QStringList{kBatchArgument};
    launch.output = ProcessOutput::Separate;
    launch.inputStaysOpen = true;
    if (!process->start(launch)) {
        onDone_(PageResult{current_, withShellErrorBase(platform::ErrFileNotFound),
                           process->errorText()});
        return false;
    }
    batch_ = std::move(process);
    batchAnswers_.clear();
    // The bar moves while a page takes long, as it does during any wait for a program.
    batch_->watch([this] { return !inBatch_ || !animation_ || animation_->poll(); });
    return true;
}

bool PageConveyor::startInBatch() {
    if (!batch_ && !startBatchProcess())
        return false;
    inBatch_ = true;
    animate(*batch_);
    batch_->writeInput(batchRequest(arguments_(current_)));
    return true;
}

void PageConveyor::report(PageResult result) {
    // Converters side by side: another page's progress may stand on the bar by now.
    if (animation_)
        animation_->finishWhereShown();
    onDone_(result);
    startNext();
    emit pageFinished();
}

void PageConveyor::finished() {
    if (!process_)
        return;
    std::unique_ptr<StartedProcess> process = std::move(process_);
    process->disconnect(this);
    PageResult result;
    result.job = current_;
    result.exitCode = process->exitCode();
    result.message = firstLine(process->readErrorOutput());
    result.exiting = exiting_;
    process.release()->deleteLater();
    report(result);
}

void PageConveyor::batchAnswered() {
    if (!batch_)
        return;
    batchAnswers_ += batch_->readOutput();
    if (inBatch_)
        takeBatchAnswer();
}

bool PageConveyor::takeBatchAnswer() {
    const qsizetype end = batchAnswers_.indexOf('\n');
    if (end < 0)
        return false;
    // "STATUS<tab>MESSAGE": the exit status and message the page would have given alone.
    const QByteArray line = batchAnswers_.left(end);
    batchAnswers_.remove(0, end + 1);
    const qsizetype tab = line.indexOf('\t');
    PageResult result;
    result.job = current_;
    bool ok = false;
    result.exitCode = line.left(tab).toInt(&ok);
    if (!ok || tab < 0)
        result.exitCode = 1;
    result.message = QString::fromLocal8Bit(line.mid(tab + 1)).trimmed();
    result.exiting = exiting_;
    inBatch_ = false;
    report(result);
    return true;
}

void PageConveyor::batchEnded() {
    if (!batch_)
        return;
    // Gone before anything else happens: the next page starts another converter.
    std::unique_ptr<StartedProcess> process = std::move(batch_);
    process->disconnect(this);
    batchAnswers_ += process->readOutput();
    const int exitCode = process->exitCode();
    const QString said = firstLine(process->readErrorOutput());
    process.release()->deleteLater();
    if (!inBatch_ || takeBatchAnswer()) // ended between pages, or once its page was answered
        return;
    inBatch_ = false;
    PageResult result;
    result.job = current_;
    result.exitCode = exitCode != 0 ? exitCode : 1;
    result.message = said.isEmpty()
                         ? QStringLiteral("nconvert: ended unexpectedly (exit status %1)")
                               .arg(exitCode)
                         : said;
    result.exiting = exiting_;
    report(result);
}

// The meta-object code, compiled with this file rather than on its own.
#include "moc_PageConveyor.cpp"
