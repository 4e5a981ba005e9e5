#pragma once

#include "RunEvents.h"

#include <QString>
#include <QStringList>

#include <functional>

// The run's error boxes on the command line. One raised while a file is converted becomes
// part of that file's single failure line: its detail when the file's report has none, and
// nothing when the report already says why (no such file, not a PDF, password required).
// Any other box is printed as a line when it comes. Passes every event on to `next`.
// `explain`, when given, may say better why a renderer gave no pages (a page range after
// the document's end, for example); its answer, when not empty, becomes the detail.
class ErrorBoxLines : public RunObserver {
public:
    using LineSink = std::function<void(const QString&)>;
    using Explanation = std::function<QString(const FileReport&)>;
    ErrorBoxLines(RunObserver& next, LineSink errorLines, Explanation explain = {});

    // The error of one box (its first line), as ConsoleFeedback hands it over.
    void errorBox(const QString& error);

    void fileStarted(int index, int count, const QString& source) override;
    void pageConverted(int page, const QString& pcxPath) override;
    void pcxRenamed(const QString& source, const QString& usualPath,
                    const QString& chosenPath) override;
    void fileFinished(const FileReport& report) override;
    void runFinished(const RunTotals& totals) override;

private:
    void printHeld();

    RunObserver& next_;
    LineSink errorLines_;
    Explanation explain_;
    bool inFile_ = false;
    QStringList held_;
};
