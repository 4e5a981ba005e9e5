#include "PageConveyor.h"

#include "ProcessRunner.h"
#include "Rounding.h"
#include "RunInterfaces.h"
#include "StartedProcesses.h"

#include <QEventLoop>
#include <QSet>

namespace {

constexpr int kPollMilliseconds = 100;
constexpr int kExitWaitMilliseconds = 2000;

QSet<PageConveyor*>& liveConveyors() {
    static QSet<PageConveyor*> conveyors;
    return conveyors;
}

QString firstLine(const QByteArray& output) {
    const QString text = QString::fromLocal8Bit(output).trimmed();
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? text : text.left(end).trimmed();
}

} // namespace

PageConveyor::PageConveyor(QString converterPath, Arguments arguments, Done onDone)
    : converterPath_(std::move(converterPath)), arguments_(std::move(arguments)),
      onDone_(std::move(onDone)) {
    ticker_.setInterval(kPollMilliseconds);
    connect(&ticker_, &QTimer::timeout, this, &PageConveyor::tick);
    liveConveyors().insert(this);
}

void PageConveyor::finishAllForExit() {
    for (PageConveyor* conveyor : liveConveyors()) {
        conveyor->exiting_ = true;
        conveyor->queue_.clear();
        if (conveyor->process_ && conveyor->process_->waitForFinished(kExitWaitMilliseconds))
            conveyor->finished();
    }
}

PageConveyor::~PageConveyor() {
    liveConveyors().remove(this);
    if (process_) {
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(1000);
    }
}

void PageConveyor::setProgress(ProgressDisplay* bar, int fileCount) {
    bar_ = bar;
    fileCount_ = fileCount < 1 ? 1 : fileCount;
}

void PageConveyor::add(PageJob job) {
    // Once the program ends no page starts, and none may be waited for: a page handed over
    // by the events that ending lets run is dropped.
    if (exiting_)
        return;
    queue_.enqueue(std::move(job));
    if (!process_)
        startNext();
}

void PageConveyor::waitUntilAtMost(int count) {
    if (pending() <= count)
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
    while (!exiting_ && !queue_.isEmpty() && !process_) {
        current_ = queue_.dequeue();
        auto process = std::make_unique<QProcess>();
        prepareProcess(*process);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setProgram(converterPath_);
        process->setArguments(arguments_(current_));
        connect(process.get(), &QProcess::finished, this, &PageConveyor::finished);
        process->start();
        if (!process->waitForStarted(-1)) {
            PageResult result{current_, int(kShellErrorBase + 53), process->errorString()};
            onDone_(result);
            emit pageFinished();
            continue;
        }
        registerStarted(process.get());
        process_ = std::move(process);
        polls_ = 0;
        if (bar_) {
            caption_ = bar_->progressText();
            startValue_ = int(platform::roundHalfEven(bar_->progressValue()));
            ticker_.start();
        }
    }
}

void PageConveyor::finished() {
    if (!process_)
        return;
    ticker_.stop();
    std::unique_ptr<QProcess> process = std::move(process_);
    process->disconnect(this);
    PageResult result;
    result.job = current_;
    result.exitCode = process->exitStatus() == QProcess::CrashExit ? 128 + process->exitCode()
                                                                   : process->exitCode();
    result.message = firstLine(process->readAllStandardError());
    process.release()->deleteLater();
    if (bar_)
        bar_->setProgressText(waitEndText(caption_));
    onDone_(result);
    startNext();
    emit pageFinished();
}

void PageConveyor::tick() {
    if (!bar_)
        return;
    ++polls_;
    const WaitTick tick = waitTickFor(polls_, caption_, startValue_, fileCount_);
    if (tick.setsText)
        bar_->setProgressText(tick.text);
    if (tick.setsValue)
        bar_->setProgressValue(tick.value);
}
