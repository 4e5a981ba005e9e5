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
    }
    return QString();
}
