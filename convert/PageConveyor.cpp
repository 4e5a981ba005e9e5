#include "PageConveyor.h"

#include "Rounding.h"
#include "RunInterfaces.h"
#include "RuntimeError.h"
#include "ShellFailures.h"
#include "StartedProcess.h"

#include <QEventLoop>
#include <QSet>

using platform::ProcessLaunch;
using platform::ProcessOutput;
using platform::StartedProcess;

namespace {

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
    liveConveyors().insert(this);
}

void PageConveyor::finishAllForExit() {
    for (PageConveyor* conveyor : liveConveyors()) {
        conveyor->exiting_ = true;
        conveyor->queue_.clear();
        if (conveyor->process_ && conveyor->process_->waitBriefly(kExitWaitMilliseconds))
            conveyor->finished();
    }
}

PageConveyor::~PageConveyor() {
    liveConveyors().remove(this);
    if (process_)
        process_->disconnect(this); // destroyed with it, and killed if still running
}

void PageConveyor::setProgress(ProgressDisplay* bar, int fileCount) {
    bar_ = bar;
    fileCount_ = fileCount < 1 ? 1 : fileCount;
}

void PageConveyor::add(PageJob job) {
    if (exiting_)
        return; // the program is ending: no page is started any more
    queue_.enqueue(std::move(job));
    if (!process_)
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
    while (!exiting_ && !queue_.isEmpty() && !process_) {
        current_ = queue_.dequeue();
        auto process = std::make_unique<StartedProcess>();
        connect(process.get(), &StartedProcess::ended, this, &PageConveyor::finished);
        ProcessLaunch launch;
        launch.program = converterPath_;
        launch.arguments = arguments_(current_);
        launch.output = ProcessOutput::ErrorOnly;
        if (!process->start(launch)) {
            PageResult result{current_, withShellErrorBase(platform::ErrFileNotFound),
                              process->errorText()};
            onDone_(result);
            emit pageFinished();
            continue;
        }
        process_ = std::move(process);
        if (bar_) {
            animation_.emplace(bar_, bar_->progressText(),
                               int(platform::roundHalfEven(bar_->progressValue())), fileCount_);
            process_->watch([this] { return animation_->poll(); });
        } else {
            animation_.reset();
        }
    }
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
    if (animation_)
        animation_->finish();
    onDone_(result);
    startNext();
    emit pageFinished();
}

// The meta-object code, compiled with this file rather than on its own.
#include "moc_PageConveyor.cpp"
