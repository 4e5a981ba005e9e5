#include "RenderResolution.h"

#include <QtGlobal>

QString resolutionVariable() {
    return QStringLiteral("RASTRELLE_RESOLUTION");
}

double resolutionFromEnvironment(double fallback) {
    bool ok = false;
    const double dpi = qEnvironmentVariable("RASTRELLE_RESOLUTION").trimmed().toDouble(&ok);
    return ok && dpi > 0.0 ? dpi : fallback;
}
