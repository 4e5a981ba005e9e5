#include "RenderResolution.h"

#include <QStringList>
#include <QtGlobal>

namespace {

// A number above 0 in text, else 0.
double positive(const QString& text) {
    bool ok = false;
    const double dpi = text.trimmed().toDouble(&ok);
    return ok && dpi > 0.0 ? dpi : 0.0;
}

} // namespace

QString resolutionVariable() {
    return QStringLiteral("RASTRELLE_RESOLUTION");
}

double resolutionFromEnvironment(double fallback) {
    const double dpi = positive(qEnvironmentVariable("RASTRELLE_RESOLUTION"));
    return dpi > 0.0 ? dpi : fallback;
}

RenderDpi resolutionAxesFromEnvironment(double fallback) {
    return resolutionAxes(qEnvironmentVariable("RASTRELLE_RESOLUTION"), fallback);
}

RenderDpi resolutionAxes(const QString& text, double fallback) {
    const QStringList parts = text.split(QLatin1Char('x'));
    const double across = positive(parts.constFirst());
    const double down = parts.size() == 2 ? positive(parts.constLast()) : across;
    if (parts.size() > 2 || !(across > 0.0) || !(down > 0.0))
        return {fallback, fallback};
    return {across, down};
}
