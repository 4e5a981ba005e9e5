/*
 * Builds the command line's answer to a run from its events. Each written PCX path goes straight
 * to the output sink and is counted. Each file that neither succeeded nor was skipped gives one
 * error line from failureLine. runFinished stores the totals that exitStatus later judges. The
 * file counts also serve stoppedLine, for a run that ends before runFinished.
 */
#include "ConsoleReport.h"

#include "PathUtils.h"

ConsoleReport::ConsoleReport(LineSink outputPaths, LineSink errorLines)
    : out_(std::move(outputPaths)), err_(std::move(errorLines)) {}

void ConsoleReport::pageConverted(int page, const QString& pcxPath) {
    Q_UNUSED(page);
    ++pcxWritten_;
    out_(pcxPath);
}

void ConsoleReport::pcxRenamed(const QString& source, const QString& usualPath,
                               const QString& chosenPath) {
    err_(QStringLiteral("rastrelle: ") + source + QStringLiteral(": ") + GetFileName(usualPath) +
         QStringLiteral(" was already written by this run; writing ") + GetFileName(chosenPath) +
         QStringLiteral(" and so on instead"));
}

// The outcome's description is completed by the report's detail in the form that suits each
// outcome. For NotFound and Refused, the detail replaces the description, since the detail itself
// says what is wrong. Pages that failed are added as a share: 2 failed and 8 converted give "(2 of
// 10 pages not converted)".
QString ConsoleReport::failureLine(const FileReport& report) {
    QString reason = describeOutcome(report.outcome);
    const bool hasDetail = !report.detail.isEmpty();
    switch (report.outcome) {
    case FileOutcome::RendererFailed:
    case FileOutcome::ConverterFailed:
        if (hasDetail)
            reason += QStringLiteral(" (") + report.detail + QLatin1Char(')');
        break;
    case FileOutcome::CouldNotWrite:
        if (hasDetail)
            reason += QStringLiteral(": ") + report.detail;
        break;
    case FileOutcome::NoProgress:
    case FileOutcome::TooManyPages:
    case FileOutcome::Skipped:
        if (hasDetail)
            reason += QLatin1Char(' ') + report.detail;
        break;
    case FileOutcome::NotFound: // what exactly is wrong with it, when known
    case FileOutcome::Refused:
        if (hasDetail)
            reason = report.detail;
        break;
    case FileOutcome::Converted:
        reason = QStringLiteral("an error happened while it was converted");
        if (hasDetail)
            reason += QStringLiteral(" (") + report.detail + QLatin1Char(')');
        break;
    default:
        break;
    }
    if (report.pagesFailed > 0)
        reason += QStringLiteral(" (%1 of %2 pages not converted)")
                      .arg(report.pagesFailed)
                      .arg(report.pagesFailed + report.pagesConverted);
    return report.source + QStringLiteral(": ") + reason;
}

void ConsoleReport::fileFinished(const FileReport& report) {
    if (report.succeeded())
        ++filesConverted_;
    else if (report.skipped())
        ++filesSkipped_;
    else
        err_(QStringLiteral("rastrelle: ") + failureLine(report));
}

void ConsoleReport::runFinished(const RunTotals& totals) {
    totals_ = totals;
    finished_ = true;
}

int ConsoleReport::exitStatus() const {
    // Any one of these makes the status 1: the run did not finish, it had no files, a file failed,
    // or an error box was raised. Skipped files do not.
    const bool allConverted =
        finished_ && totals_.files > 0 && totals_.filesFailed == 0 && totals_.errorBoxes == 0;
    return allConverted ? 0 : 1;
}

QString ConsoleReport::stoppedLine(int fileCount) const {
    // Skipped files count neither as converted nor as left over. With 3 files, 1 converted and
    // none skipped, 2 are left.
    const int notConverted = fileCount - filesConverted_ - filesSkipped_;
    return QStringLiteral(
               "stopped: %1 PCX %2 written, %3 of %4 %5 converted, %6 not or only in part")
        .arg(pcxWritten_)
        .arg(pcxWritten_ == 1 ? QStringLiteral("file") : QStringLiteral("files"))
        .arg(filesConverted_)
        .arg(fileCount)
        .arg(fileCount == 1 ? QStringLiteral("file") : QStringLiteral("files"))
        .arg(notConverted);
}
