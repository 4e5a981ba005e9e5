#pragma once

#include "CommandLineOptions.h"
#include "RunEvents.h"

#include <QString>
#include <QStringList>

// "-" as a document: standard input, saved whole into `path` (a private folder of the run)
// before anything is converted; false with the reason when it cannot be read.
bool saveStandardInput(const QString& path, QString* error);

// Why -o - cannot write the run's one file to standard output: more than one document, or
// a document that makes more than one PCX file; empty when it can. Documents whose pages
// cannot be counted here go on to the run, which says what is wrong with them.
QString oneOutputFileProblem(const CommandLineOptions& options, const QStringList& files,
                             const QString& shownName);

// Writes the file to standard output; false when that failed.
bool copyToStandardOutput(const QString& path);

// Passes a run's events on with the file standard input was saved to shown as "-".
class StandardInputName : public RunObserver {
public:
    StandardInputName(RunObserver& inner, QString savedInput)
        : inner_(inner), saved_(std::move(savedInput)) {}

    void fileStarted(int index, int count, const QString& source) override {
        inner_.fileStarted(index, count, shown(source));
    }
    void pageConverted(int page, const QString& pcxPath) override {
        inner_.pageConverted(page, pcxPath);
    }
    void pcxRenamed(const QString& source, const QString& usual, const QString& chosen) override {
        inner_.pcxRenamed(shown(source), usual, chosen);
    }
    void fileFinished(const FileReport& report) override {
        FileReport shownReport = report;
        shownReport.source = shown(report.source);
        inner_.fileFinished(shownReport);
    }
    void runStopped(const RunTotals& totals, int listed) override {
        inner_.runStopped(totals, listed);
    }
    void runFinished(const RunTotals& totals) override { inner_.runFinished(totals); }

private:
    QString shown(const QString& source) const {
        return !saved_.isEmpty() && source == saved_ ? QStringLiteral("-") : source;
    }
    RunObserver& inner_;
    QString saved_;
};
