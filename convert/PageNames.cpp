/*
 * Builds each render method's PCX page name from the base name, page number and page count.
 */
#include "PageNames.h"

#include <algorithm>

QString methodPcxName(RenderMethod method, const QString& base, int page, int pageCount) {
    const QString ending = QStringLiteral(".pcx");
    switch (method) {
    case RenderMethod::Ghostscript:
    case RenderMethod::BlackWhite:
        return base + QStringLiteral("-%1").arg(page, 3, 10, QLatin1Char('0')) + ending;
    case RenderMethod::Acrobat: {
        if (pageCount <= 1)
            return base + ending;
        // The width is at least four digits, more for large counts: page 7 of 20 gives
        // "_Page_0007", and a count of 12345 gives five digits.
        const int digits = std::max(4, int(QString::number(pageCount).size()));
        return base + QStringLiteral("_Page_") +
               QStringLiteral("%1").arg(page, digits, 10, QLatin1Char('0')) + ending;
    }
    case RenderMethod::GflAx:
        return base + QString::number(page) + ending;
    }
    // Reached only for a value outside the listed methods; such a value gets the bare base name.
    return base + ending;
}

PageNaming methodPageNaming(RenderMethod method) {
    return [method](const QString& base, int page, int pageCount) {
        return methodPcxName(method, base, page, pageCount);
    };
}
