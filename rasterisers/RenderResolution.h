#pragma once

#include <QByteArray>
#include <QString>

// The environment variable that sets the resolution of the renderers without a resolution
// box of their own: the two scripts read it, and so does the Acrobat method. The command
// line's --resolution sets it, and so does the window's output resolution.
QString resolutionVariable(); // "RASTRELLE_RESOLUTION"

// Sets the variable to a resolution asked for while it lives, and puts back what was there
// before when it ends. An empty resolution (none asked for) leaves the variable alone.
class ResolutionForRenderers {
public:
    explicit ResolutionForRenderers(const QString& resolution);
    ~ResolutionForRenderers();
    ResolutionForRenderers(const ResolutionForRenderers&) = delete;
    ResolutionForRenderers& operator=(const ResolutionForRenderers&) = delete;

private:
    bool set_ = false;
    bool hadValue_ = false;
    QByteArray before_;
};

// Its value in dots per inch when it holds a number above 0, else `fallback`.
double resolutionFromEnvironment(double fallback);

// Dots per inch across and down.
struct RenderDpi {
    double across = 0.0;
    double down = 0.0;
};

// A resolution as both axes: one number above 0 for both, or "XxY" (fax: 204x196), each
// above 0; else `fallback` for both.
RenderDpi resolutionAxes(const QString& text, double fallback);

// The variable's value as both axes, as resolutionAxes reads it.
RenderDpi resolutionAxesFromEnvironment(double fallback);
