#pragma once

#include "RunEvents.h"

#include <QString>
#include <functional>

// The command line's account of a run, built from the run's events alone: the path of
// every PCX file on standard output as soon as it is written, one line on standard error
// for each failed file with its reason and for names changed to keep an earlier file of the
// run, and the exit status. Progress is ConsoleProgress's.
class ConsoleReport : public RunObserver {
public:
    using LineSink = std::function<void(const QString&)>;

    ConsoleReport(LineSink outputPaths, LineSink errorLines);

    void pageConverted(int page, const QString& pcxPath) override;
    void pcxRenamed(const QString& source, const QString& usualPath,
                    const QString& chosenPath) override;
    void fileFinished(const FileReport& report) override;
    void runFinished(const RunTotals& totals) override;

    // 0 when the run converted every page of every file without an error, else 1.
    int exitStatus() const;
    const RunTotals& totals() const { return totals_; }

    // For a run stopped part way, of `fileCount` files: "stopped: 64 PCX files written,
    // 1 of 3 files converted, 2 not or only in part".
    QString stoppedLine(int fileCount) const;

    // "report.pdf: password required", "report.pdf: the renderer failed (detail)".
    static QString failureLine(const FileReport& report);

private:
    LineSink out_;
    LineSink err_;
    RunTotals totals_;
    bool finished_ = false;
    int pcxWritten_ = 0; // so far, for a run that stops part way
    int filesConverted_ = 0;
    int filesSkipped_ = 0; // done by an earlier run
};
