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

double OptionChoices::resolutionDown() const {
    return options_.output.resolution.contains(QLatin1Char('x'))
               ? resolutionAxes(options_.output.resolution, 0.0).down
               : 0.0;
}
