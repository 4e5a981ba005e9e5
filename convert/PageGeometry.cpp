/*
 * Works out how a page is rendered from its box in points and the run's output choices. askedDpi
 * reads the resolution text, turnsQuarter decides whether the page ends turned, and pageGeometry
 * combines the two. pageGeometry computes the page's sides as they end, after any turn, then swaps
 * the resolutions and dot counts back so they describe the page as rendered, before the turn.
 */
#include "PageGeometry.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPointsPerInch = 72.0;

bool landscape(double width, double height) {
    return width > height;
}

} // namespace

DpiPair askedDpi(const OutputChoices& choices) {
    // "200x100" gives 200 across and 100 down, while "300" gives 300 both ways. Empty text splits
    // into one empty part that reads as 0, and any side that is zero, negative or not a number
    // falls back to kDefaultDpi both ways.
    const QStringList parts = choices.resolution.split(QLatin1Char('x'));
    const double across = parts.constFirst().toDouble();
    const double down = parts.size() == 2 ? parts.constLast().toDouble() : across;
    if (choices.resolution.isEmpty() || !(across > 0.0) || !(down > 0.0))
        return {kDefaultDpi, kDefaultDpi};
    return {across, down};
}

bool turnsQuarter(const PagePoints& page, const OutputChoices& choices) {
    switch (choices.turn) {
    case PageTurn::Quarter:
    case PageTurn::ThreeQuarter:
        return true;
    case PageTurn::Auto: {
        if (page.width == page.height)
            return false;
        // With no size, or with only one side given, the wanted orientation is portrait. For
        // example, with no size a 792x612 page is landscape, so it differs from portrait and
        // turns; a 612x792 page stays as it is.
        const bool wanted = choices.width > 0 && choices.height > 0 &&
                            landscape(choices.width, choices.height);
        return landscape(page.width, page.height) != wanted;
    }
    case PageTurn::None:
    case PageTurn::Half:
        break;
    }
    return false;
}

PageGeometry pageGeometry(const PagePoints& page, const OutputChoices& choices) {
    PageGeometry geometry;
    geometry.quarterTurn = turnsQuarter(page, choices);
    // The page as it ends, turned.
    const double across = geometry.quarterTurn ? page.height : page.width;
    const double down = geometry.quarterTurn ? page.width : page.height;
    const bool resolutionGiven = !choices.resolution.isEmpty();
    DpiPair dpi = askedDpi(choices);
    int width = 0;
    int height = 0;
    if (choices.sized()) {
        // Without a resolution the dots are square, and their size follows from the size.
        if (!resolutionGiven)
            dpi = {kPointsPerInch, kPointsPerInch};
        const double naturalWidth = across * dpi.across / kPointsPerInch;
        const double naturalHeight = down * dpi.down / kPointsPerInch;
        double scale = 0.0;
        if (choices.width > 0 && choices.height > 0)
            scale = std::min(choices.width / naturalWidth, choices.height / naturalHeight);
        else if (choices.width > 0)
            scale = choices.width / naturalWidth;
        else
            scale = choices.height / naturalHeight;
        const auto side = [](double natural, double scale, int asked) {
            const double dots = std::floor(natural * scale + 0.5);
            return int(std::clamp(dots, 1.0, asked > 0 ? double(asked) : 1e9));
        };
        // The side that sets the scale is exact; the other is rounded, never past the size.
        width = choices.width > 0 && scale == choices.width / naturalWidth
                    ? choices.width
                    : side(naturalWidth, scale, choices.width);
        height = choices.height > 0 && scale == choices.height / naturalHeight
                     ? choices.height
                     : side(naturalHeight, scale, choices.height);
        // With a resolution, the header keeps the asked one and only the render resolution is
        // scaled. Without one, the header is the scaled result, about 117.6 dpi in the example
        // above.
        if (resolutionGiven)
            geometry.header = dpi;
        dpi = {dpi.across * scale, dpi.down * scale};
        if (!resolutionGiven)
            geometry.header = dpi;
    }
    // A turned page is rendered with its resolutions and sides swapped, so they come out right
    // once the converter turns it.
    geometry.render = geometry.quarterTurn ? DpiPair{dpi.down, dpi.across} : dpi;
    geometry.width = geometry.quarterTurn ? height : width;
    geometry.height = geometry.quarterTurn ? width : height;
    return geometry;
}
