/*
 * Sets and reads the RASTRELLE_RESOLUTION environment variable that the script renderers take
 * their resolution from. ResolutionForRenderers sets it for its own lifetime and then restores the
 * earlier value, or its absence. The readers parse it as one positive number or as two joined by
 * 'x', and fall back otherwise.
 */
#include "RenderResolution.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

namespace {

// A number above 0 in text, else 0.
double positive(const QString& text) {
    bool ok = false;
    const double dpi = text.trimmed().toDouble(&ok);
    // Unparsable, zero and negative text all come out as 0, which callers treat as no value.
    return ok && dpi > 0.0 ? dpi : 0.0;
}

} // namespace

QString resolutionVariable() {
    return QStringLiteral("RASTRELLE_RESOLUTION");
}

ResolutionForRenderers::ResolutionForRenderers(const QString& resolution) {
    if (resolution.isEmpty())
        return;
    const QByteArray name = resolutionVariable().toLatin1();
    // Read before the overwrite, so the destructor can tell an earlier empty value from none at
    // all.
    hadValue_ = qEnvironmentVariableIsSet(name.constData());
    before_ = qgetenv(name.constData());
    qputenv(name.constData(), resolution.toLatin1());
    set_ = true;
}

ResolutionForRenderers::~ResolutionForRenderers() {
    if (!set_)
        return;
    const QByteArray name = resolutionVariable().toLatin1();
    if (hadValue_)
        qputenv(name.constData(), before_);
    else
        qunsetenv(name.constData());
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
    // One part serves both axes: "150" gives 150 by 150, "204x196" gives 204 across and 196 down,
    // and "x" or "1x2x3" gives the fallback.
    const double down = parts.size() == 2 ? positive(parts.constLast()) : across;
    if (parts.size() > 2 || !(across > 0.0) || !(down > 0.0))
        return {fallback, fallback};
    return {across, down};
}
