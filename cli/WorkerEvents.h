#pragma once

#include "RunEvents.h"

#include <QByteArray>
#include <QString>

#include <functional>

// A worker of a --jobs run tells its run's events to the program that started it, one line
// of JSON per event on its standard output.
class WorkerEventWriter : public RunObserver {
public:
    using LineSink = std::function<void(const QString&)>;
    explicit WorkerEventWriter(LineSink lines) : lines_(std::move(lines)) {}

    void fileStarted(int index, int count, const QString& source) override;
    void pageConverted(int page, const QString& pcxPath) override;
    void pcxRenamed(const QString& source, const QString& usualPath,
                    const QString& chosenPath) override;
    void fileFinished(const FileReport& report) override;
    void runFinished(const RunTotals& totals) override;

private:
    LineSink lines_;
};

// Hands the event of one such line to `observer`; false when the line holds no event.
bool replayWorkerEvent(const QByteArray& line, RunObserver& observer);
