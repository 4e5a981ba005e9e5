#pragma once

#include "RunInterfaces.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The run's boxes on a terminal. The run's own reports of files (failed files, "Done.")
// arrive as typed events instead (ConsoleReport), so those boxes are left out here; every
// other box becomes one line on standard error.
class ConsoleFeedback : public RunFeedback {
public:
    using LineSink = std::function<void(const QString&)>;

    // errorLines: where the lines for standard error go (printErrorLine unless given).
    explicit ConsoleFeedback(LineSink errorLines = {});
    // From now on the error of each error box goes here instead (see ErrorBoxLines).
    void setErrorBoxSink(LineSink errors) { errorBoxes_ = std::move(errors); }

    double progressValue() const override { return value_; }
    void setProgressValue(double percent) override { value_ = percent; }
    QString progressText() const override { return text_; }
    void setProgressText(const QString& text) override { text_ = text; }
    void showErrorBox(const QString& text) override;
    platform::PointerKind pointer() const override { return pointer_; }
    void setPointer(platform::PointerKind kind) override { pointer_ = kind; }
    void showMessage(const QString& text) override;
    void showRunMessage(RunMessage kind, const QString& text) override;
    void processEvents() override;

    // A box's text on one line: its line breaks become single spaces.
    static QString oneLine(const QString& text);
    // What a terminal user needs of an error box: its first line, the error itself.
    static QString errorOf(const QString& boxText);

private:
    LineSink errorLines_;
    LineSink errorBoxes_;
    double value_ = 0.0;
    QString text_;
    platform::PointerKind pointer_ = platform::PointerKind::Default;
};

// Writes one line to standard error or standard output, flushed at once. Lines for standard
// error go above the progress line of a terminal.
void printErrorLine(const QString& line);
void printOutputLine(const QString& line);
// One path on standard output, ended by a newline or by a NUL character.
void printOutputPath(const QString& path, bool nulTerminated);

// From now on standard output carries only what printOutputLine writes: everything else
// written to it, by the programs the run starts too, goes to standard error.
void reserveStandardOutput();
// Writes bytes (a PCX or DCX file, for -o -) to standard output as it was before
// reserveStandardOutput; false when they could not all be written.
bool writeOutputBytes(const QByteArray& bytes);
