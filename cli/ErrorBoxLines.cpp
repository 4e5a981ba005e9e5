/*
 * Sits in front of another RunObserver and ties error boxes to files. Boxes raised between a
 * file's fileStarted and fileFinished are held; any other box is printed at once. fileFinished may
 * turn the first held box into the report's detail before passing the report on. The other events
 * pass through unchanged.
 */
#include "ErrorBoxLines.h"

ErrorBoxLines::ErrorBoxLines(RunObserver& next, LineSink errorLines, Explanation explain)
    : next_(next), errorLines_(std::move(errorLines)), explain_(std::move(explain)) {}

void ErrorBoxLines::errorBox(const QString& error) {
    held_ << error;
    if (!inFile_)
        printHeld();
}

void ErrorBoxLines::printHeld() {
    for (const QString& error : held_)
        errorLines_(QStringLiteral("rastrelle: error: ") + error);
    held_.clear();
}

void ErrorBoxLines::fileStarted(int index, int count, const QString& source) {
    printHeld();
    inFile_ = true;
    next_.fileStarted(index, count, source);
}

void ErrorBoxLines::pageConverted(int page, const QString& pcxPath) {
    next_.pageConverted(page, pcxPath);
}

void ErrorBoxLines::pcxRenamed(const QString& source, const QString& usualPath,
                               const QString& chosenPath) {
    next_.pcxRenamed(source, usualPath, chosenPath);
}

void ErrorBoxLines::fileFinished(const FileReport& report) {
    FileReport told = report;
    const bool reasonKnown =
        report.outcome == FileOutcome::NotFound || report.outcome == FileOutcome::NotPdfOrDamaged ||
        report.outcome == FileOutcome::PasswordRequired ||
        report.outcome == FileOutcome::WrongPassword || report.outcome == FileOutcome::Refused || report.outcome == FileOutcome::Stopped ||
        report.outcome == FileOutcome::Refused;
    // Only a renderer that produced no pages at all is asked for a better explanation.
    if (report.outcome == FileOutcome::RendererFailed && report.pagesConverted == 0 && explain_) {
        const QString why = explain_(report);
        if (!why.isEmpty())
            told.detail = why;
    }
    // Only the first held box becomes the detail. All of the file's held boxes are then dropped
    // rather than printed, so the file keeps its single failure line.
    if (!reasonKnown && told.detail.isEmpty() && !held_.isEmpty())
        told.detail = held_.constFirst();
    held_.clear();
    inFile_ = false;
    next_.fileFinished(told);
}

void ErrorBoxLines::runFinished(const RunTotals& totals) {
    // Boxes held for a file that never finished are printed here.
    printHeld();
    inFile_ = false;
    next_.runFinished(totals);
}
