#pragma once

#include "RunInterfaces.h"

#include <QString>
#include <functional>

// The run's reports on a terminal: what the window shows in a box becomes one line on
// standard error ("Done." is left out), and each file the run takes up gives a progress
// line "[3/40] Processing: report.pdf" there, unless quiet.
class ConsoleFeedback : public RunFeedback {
public:
    using LineSink = std::function<void(const QString&)>;

    // errorLines: where the lines for standard error go (printErrorLine unless given).
    explicit ConsoleFeedback(bool quiet, LineSink errorLines = {});

    // The number of files in the list, for the progress lines.
    void setFileCount(int count) { fileCount_ = count; }

    // Called when the run takes the next file from the list: its "Processing: " text is
    // the one that counts. The converter's waits repeat that text (and add "Please wait"
    // texts) while a file is converted; those are not new files.
    void nextFileTaken() { fileTaken_ = true; }
    int filesStarted() const { return filesStarted_; }
    // How many files the run reported it could not (fully) convert.
    int filesReportedFailed() const { return filesReportedFailed_; }

    double progressValue() const override { return value_; }
    void setProgressValue(double percent) override { value_ = percent; }
    QString progressText() const override { return text_; }
    void setProgressText(const QString& text) override;
    void showErrorBox(const QString& text) override;
    platform::PointerKind pointer() const override { return pointer_; }
    void setPointer(platform::PointerKind kind) override { pointer_ = kind; }
    void showMessage(const QString& text) override;
    void processEvents() override;

    // A box's text on one line: its line breaks become single spaces.
    static QString oneLine(const QString& text);
    // The progress line for the n-th file of count.
    static QString progressLine(int n, int count, const QString& text);

private:
    int fileCount_ = 0;
    bool quiet_;
    LineSink errorLines_;
    bool fileTaken_ = false;
    int filesStarted_ = 0;
    int filesReportedFailed_ = 0;
    double value_ = 0.0;
    QString text_;
    platform::PointerKind pointer_ = platform::PointerKind::Default;
};

// Writes one line to standard error or standard output, flushed at once.
void printErrorLine(const QString& line);
void printOutputLine(const QString& line);

// From now on standard output carries only what printOutputLine writes: everything else
// written to it, by the programs the run starts too, goes to standard error.
void reserveStandardOutput();
