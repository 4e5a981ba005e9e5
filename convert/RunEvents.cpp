/*
 * Turns what happened to a document into short texts for one-line reports: describeOutcome gives a
 * fixed phrase for each outcome, and readableReason reduces a renderer's message to its trimmed
 * first line, shortened past 160 characters.
 */
#include "RunEvents.h"

QString describeOutcome(FileOutcome outcome) {
    switch (outcome) {
    case FileOutcome::Converted:
        return QStringLiteral("converted");
    case FileOutcome::NotFound:
        return QStringLiteral("no such file");
    case FileOutcome::NotPdfOrDamaged:
        return QStringLiteral("not a PDF or damaged");
    case FileOutcome::PasswordRequired:
        return QStringLiteral("password required");
    case FileOutcome::WrongPassword:
        return QStringLiteral("wrong password");
    case FileOutcome::RendererFailed:
        return QStringLiteral("the renderer failed");
    case FileOutcome::ConverterFailed:
        return QStringLiteral("the converter failed");
    case FileOutcome::CouldNotWrite:
        return QStringLiteral("could not write PCX");
    case FileOutcome::Stopped:
        return QStringLiteral("stopped");
    case FileOutcome::NoProgress:
        return QStringLiteral("no progress");
    case FileOutcome::Refused:
        return QStringLiteral("not converted");
    case FileOutcome::TooManyPages:
        return QStringLiteral("too many pages for a DCX file");
    case FileOutcome::Skipped:
        return QStringLiteral("skipped, done before");
    }
    // Reached only for a value outside the listed outcomes; gives an empty text.
    return QString();
}

QString readableReason(const QString& said) {
    constexpr qsizetype kLongest = 160;
    constexpr qsizetype kSearchBack = 40; // how far back a space or comma is looked for
    QString line = said.trimmed();
    const qsizetype end = line.indexOf(QLatin1Char('\n'));
    if (end >= 0)
        line = line.left(end).trimmed();
    if (line.size() <= kLongest)
        return line;
    qsizetype cut = kLongest;
    // Looks at positions 160 down to 121 for the last space or comma: one at 150 keeps 150
    // characters before the "...", and none keeps 160. Position 160 exists because the line is
    // longer than that.
    for (qsizetype i = kLongest; i > kLongest - kSearchBack; --i) {
        if (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char(',')) {
            cut = i;
            break;
        }
    }
    // A kept last character that is a high surrogate would lose its pair, so it is dropped too.
    if (line.at(cut - 1).isHighSurrogate())
        --cut; // never half a character
    return line.left(cut) + QStringLiteral("...");
}
