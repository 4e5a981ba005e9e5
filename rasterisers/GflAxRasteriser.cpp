#include "GflAxRasteriser.h"

#include "DocumentAccess.h"
#include "ErrorTrap.h"
#include "GflAxStandIn.h"
#include "ObjectVariables.h"
#include "PageImageNames.h"
#include "PagesOnThreads.h"
#include "PathUtils.h"
#include "Rounding.h"
#include "RuntimeError.h"

#include <algorithm>

using components::AutomationObject;
using components::CreateObject;
using components::GflAx;
using components::objectAs;
using components::required;

namespace {

constexpr double kMostPages = 32767.0;

// The number a text box starts with: leading blanks, an optional sign, digits with an
// optional decimal point. 0 when the text does not start with a number.
double leadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return 0.0;
    return text.mid(start, i - start).toDouble();
}

// Dots per inch down for a page rendered at `across` dots per inch across: the same unless
// the run asks for its own (the command line's XxY).
double resolutionDown(RasteriserContext& ctx, double across) {
    const double down = ctx.choices.resolutionDown();
    return down > 0.0 ? down : across;
}

// How many pages to render, from the pages box; 0 (after a message) when the number is
// more than the method can count.
int pagesToRender(RasteriserContext& ctx) {
    const double count = platform::roundHalfEven(leadingNumber(ctx.choices.pagesText()));
    if (count > kMostPages) {
        ctx.feedback.showMessage(
            QStringLiteral("The number of pages must not be more than 32767.\rNo pages were "
                           "rendered."));
        return 0;
    }
    return count < 1.0 ? 0 : int(count);
}

// The pages box names the last page to render (from the first page of the range); the
// range may end earlier.
int lastPageToRender(RasteriserContext& ctx) {
    const int last = pagesToRender(ctx);
    const int rangeEnd = ctx.choices.lastPage();
    return rangeEnd > 0 ? std::min(last, rangeEnd) : last;
}

// Renders pages first..last side by side on the renderers the run allows, each thread with
// a component (and so a parsed document) of its own, handing each page over as it is
// saved. False when a page failed: the caller renders the document once more, one page
// after the other, so that every failure shows as it always does.
bool renderOnThreads(const QString& source, RasteriserContext& ctx, const QString& base, int first,
                     int last, const QByteArray& password) {
    const double dpi = leadingNumber(ctx.choices.resolutionText());
    const double down = resolutionDown(ctx, dpi);
    ctx.state.pageResolution = dpi;
    ctx.state.pageResolutionDown = down;
    const QString folder = ctx.state.pageFolder;
    const OutputChoices output = ctx.choices.outputChoices();
    bool savedAny = false;
    try {
        components::renderPagesOnThreads(
            first, last, ctx.choices.renderersPerDocument(),
            [&source, folder, dpi, down, output, password] {
                auto gfl = std::make_shared<GflAx>();
                gfl->setOutput(output);
                gfl->setPassword(password);
                return components::PageRenderer([gfl, &source, folder, dpi, down](int page) {
                    gfl->setEpsDpi(dpi, down);
                    gfl->setPage(page);
                    gfl->LoadBitmap(source);
                    gfl->setSaveformat(GflAx::kSaveJpeg);
                    const QString name =
                        pageImageStem() + QString::number(page) + QStringLiteral(".jpg");
                    gfl->saveBitmap(folder + name);
                    return name;
                });
            },
            [&](const QString& name) {
                savedAny = true;
                ctx.pages.pageReady(name, pcxNameForPageImage(name, base));
                // A run asked to stop wants no further page.
                return !ctx.state.stopRequested;
            });
    } catch (const platform::RuntimeError&) {
        return false;
    }
    ctx.state.pagesCreated = savedAny;
    return true;
}

} // namespace

void PDF_To_JPG_GFAX(const QString& source, RasteriserContext& ctx) {
    platform::ErrorTrap trap(
        platform::ErrorTrap::tagFor(QStringLiteral("PDF"), QStringLiteral("PDF_To_JPG_GFAX")),
        ctx.feedback);
    ctx.state.pagesCreated = false;
    const DocumentAccess access = openForRendering(source, ctx);
    if (access.refused)
        return;
    const QByteArray password = access.password.value_or(QByteArray());
    std::shared_ptr<AutomationObject> object;
    std::shared_ptr<GflAx> gfl;
    QString base;
    int lastPage = 0;
    bool savedAny = false;

    trap.step(100, [&] { object = CreateObject(QStringLiteral("GflAx.GflAx")); });
    trap.step(102, [&] { base = documentBaseName(source); });
    trap.step(104, [&] { gfl = objectAs<GflAx>(object); });
    if (gfl) {
        gfl->setOutput(ctx.choices.outputChoices());
        gfl->setPassword(password);
    }
    trap.step(106, [&] { lastPage = lastPageToRender(ctx); });
    const int firstPage = std::max(1, ctx.choices.firstPage());
    // Up to the page the pages box names, never past the document's end.
    if (access.pageCount > 0)
        ctx.pages.pagesExpected(std::max(0, std::min(lastPage, access.pageCount) - firstPage + 1));
    if (gfl && ctx.choices.renderersPerDocument() > 1 && lastPage > firstPage &&
        renderOnThreads(source, ctx, base, firstPage, lastPage, password)) {
        trap.step(118, [&] {
            gfl.reset();
            object.reset();
        });
        return;
    }
    for (int page = std::max(1, ctx.choices.firstPage());
         page <= lastPage && !ctx.state.stopRequested; ++page) {
        trap.step(108, [&] {
            const double across = leadingNumber(ctx.choices.resolutionText());
            required(gfl).setEpsDpi(across, resolutionDown(ctx, across));
            ctx.state.pageResolution = required(gfl).EpsDpi();
            ctx.state.pageResolutionDown = required(gfl).EpsDpiDown();
        });
        trap.step(110, [&] { required(gfl).setPage(page); });
        trap.step(112, [&] { required(gfl).LoadBitmap(source); });
        trap.step(114, [&] { required(gfl).setSaveformat(GflAx::kSaveJpeg); });
        const QString name = pageImageStem() + QString::number(page) + QStringLiteral(".jpg");
        bool saved = false;
        trap.step(116, [&] {
            required(gfl).saveBitmap(ctx.state.pageFolder + name);
            saved = savedAny = true;
        });
        // On to the converter while the next page renders.
        if (saved)
            ctx.pages.pageReady(name, pcxNameForPageImage(name, base));
    }
    trap.step(118, [&] {
        gfl.reset();
        object.reset();
    });
    // Only pages this call actually saved count.
    trap.step(120, [&] { ctx.state.pagesCreated = savedAny; });
}
