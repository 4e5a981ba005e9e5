#include "OptionChoices.h"

#include "RenderResolution.h"

#include <algorithm>

QString OptionChoices::pagesText() const {
    // The last page to render: --to, but never past the document's end.
    int last = options_.lastPage;
    if (documentPages_ > 0)
        last = last > 0 ? std::min(last, documentPages_) : documentPages_;
    else if (last == 0)
        last = options_.firstPage; // unreadable here: the renderer will say why
    return QString::number(last);
}

double resolutionDownOf(const OutputChoices& choices) {
    return choices.resolution.contains(QLatin1Char('x'))
               ? resolutionAxes(choices.resolution, 0.0).down
               : 0.0;
}

double OptionChoices::resolutionDown() const {
    return resolutionDownOf(options_.output);
}
