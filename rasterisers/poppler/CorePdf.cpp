/*
 * Wraps poppler's core PDFDoc for rendering single pages. openPdf sets up poppler's globals once,
 * then opens a file and reports whether a password is needed or was wrong. pageBoxes reads the
 * chosen box, checks the page's own box entries and normalises the rotation. renderedSize turns
 * that box and a resolution into a pixel size within the PCX limits. boxRenderFor derives the
 * render settings from the output choices. writeBoxImage renders the page in horizontal bands and
 * streams each band to a PcxStreamWriter, so the whole page bitmap never sits in memory at once.
 */
#include "CorePdf.h"

#include "NativeNames.h"
#include "PcxStreamWriter.h"
#include "RuntimeError.h"

#include <QImage>

#include <GfxState.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Page.h>
#include <SplashOutputDev.h>
#include <XRef.h>
#include <splash/SplashBitmap.h>
#include <goo/GooString.h>

#include <cmath>
#include <mutex>

namespace components {

namespace {

// Points per inch.
constexpr double kInchPoints = 72.0;
// The largest side in pixels, as the error message below states for a PCX file; it also caps the
// rows of one band.
constexpr double kMostDots = 65535.0;

// poppler's global tables, set up once for the process and kept (its Qt binding keeps
// them while a document of its own is open, and never takes away ones it did not make).
void ensureGlobalParams() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Static, so poppler's globals live for the rest of the process. The callback drops
        // poppler's error messages.
        static GlobalParamsIniter initer([](ErrorCategory, Goffset, const char*) {});
        // The first graphics state made fills poppler's shared sRGB and XYZ colour
        // profiles, without a lock: two threads starting their first pages at once could
        // both fill them, and one profile would be lost. One state made here, before any
        // thread renders, fills them once.
        const PDFRectangle page(0, 0, kInchPoints, kInchPoints);
        const GfxState first(kInchPoints, kInchPoints, &page, 0, false);
    });
}

PointBox pointBox(const PDFRectangle* rect) {
    return {rect->x1, rect->y1, rect->x2, rect->y2};
}

// The rectangle `key` as the page's dictionary (or a parent's, for the inheritable
// media and crop boxes) gives it; none when it gives none.
std::optional<PointBox> givenBox(PDFDoc& document, Page& page, const char* key,
                                 bool inherited) {
    // The page's own dictionary. The loop climbs the Parent chain, and its depth limit ends a
    // chain that loops back on itself.
    Object dict = document.getXRef()->fetch(page.getRef());
    for (int depth = 0; depth < 64 && dict.isDict(); ++depth) {
        Object box = dict.dictLookup(key);
        // Only a four-element array counts. A non-number entry makes the box count as not given,
        // so boxProblem reports nothing for it.
        if (box.isArray() && box.arrayGetLength() == 4) {
            double v[4];
            for (int i = 0; i < 4; ++i) {
                Object number = box.arrayGet(i);
                if (!number.isNum())
                    return std::nullopt;
                v[i] = number.getNum();
            }
            return PointBox{v[0], v[1], v[2], v[3]};
        }
        // Trim, bleed and art boxes are read from the page itself only.
        if (!inherited)
            break;
        dict = dict.dictLookup("Parent");
    }
    return std::nullopt;
}

QString boxText(const PointBox& box) {
    return QStringLiteral("[%1 %2 %3 %4]")
        .arg(box.x1)
        .arg(box.y1)
        .arg(box.x2)
        .arg(box.y2);
}

// Why a box the page gives cannot be rendered; empty when it can.
QString boxProblem(const std::optional<PointBox>& box, const QString& name) {
    if (!box)
        return QString();
    // Zero width or height is reported as empty; x2 below x1 or y2 below y1 as inverted. For
    // example, [0 0 612 0] is empty.
    if (box->x1 == box->x2 || box->y1 == box->y2)
        return QStringLiteral("the %1 %2 is empty").arg(name, boxText(*box));
    if (box->x2 < box->x1 || box->y2 < box->y1)
        return QStringLiteral("the %1 %2 is inverted").arg(name, boxText(*box));
    return QString();
}

const char* boxKey(PageBox box) {
    switch (box) {
    case PageBox::Media:
        return "MediaBox";
    case PageBox::Trim:
        return "TrimBox";
    case PageBox::Bleed:
        return "BleedBox";
    case PageBox::Art:
        return "ArtBox";
    case PageBox::Crop:
        break;
    }
    // Crop, and any value the switch does not name, maps to "CropBox".
    return "CropBox";
}

[[noreturn]] void refuseRender(const QString& text) {
    throw platform::RuntimeError(platform::ErrInvalidArgument, text);
}

struct HideAnnotations {
    static bool decide(Annot*, void*) { return false; }
};

} // namespace

OpenedPdf openPdf(const QString& path, const std::optional<QByteArray>& password) {
    ensureGlobalParams();
    OpenedPdf opened;
    std::optional<GooString> secret;
    // The same text is passed as both the owner and the user password; the local copy is cleared
    // once the document has been constructed.
    if (password)
        secret.emplace(password->constData(), password->size());
    auto document = std::make_unique<PDFDoc>(
        std::make_unique<GooString>(platform::encodeFileName(path).toStdString()), secret,
        secret);
    if (secret)
        secret->clear();
    // Any failure other than encryption leaves the default access and a null document.
    if (document->isOk()) {
        opened.access = PdfAccess::Open;
        opened.document = std::move(document);
    } else if (document->getErrorCode() == errEncrypted) {
        opened.access = password ? PdfAccess::WrongPassword : PdfAccess::PasswordRequired;
    }
    return opened;
}

PagePoints PageBoxes::shown() const {
    // A quarter turn swaps the sides: a 612 x 792 box rotated 90 is shown as 792 x 612.
    const bool quarter = rotate == 90 || rotate == 270;
    return quarter ? PagePoints{chosen.height(), chosen.width()}
                   : PagePoints{chosen.width(), chosen.height()};
}

PageBoxes pageBoxes(PDFDoc& document, int number, PageBox box) {
    PageBoxes boxes;
    Page* page = document.getPage(number);
    if (!page) {
        boxes.problem = QStringLiteral("page %1 cannot be read").arg(number);
        return boxes;
    }
    // Media and crop boxes are checked first (both inherited), then a trim, bleed or art box; the
    // first problem found wins. The label comes from the key: "TrimBox" chopped by 3 gives "trim
    // box".
    QString problem = boxProblem(givenBox(document, *page, "MediaBox", true), QStringLiteral("media box"));
    if (problem.isEmpty())
        problem = boxProblem(givenBox(document, *page, "CropBox", true), QStringLiteral("crop box"));
    if (problem.isEmpty() && box != PageBox::Crop && box != PageBox::Media)
        problem = boxProblem(givenBox(document, *page, boxKey(box), false),
                             QString::fromLatin1(boxKey(box)).chopped(3).toLower() +
                                 QStringLiteral(" box"));
    // A problem is only recorded; the boxes are still filled, and the caller decides what to do.
    if (!problem.isEmpty())
        boxes.problem = QStringLiteral("page %1: %2").arg(number).arg(problem);
    boxes.media = pointBox(page->getMediaBox());
    const PointBox crop = pointBox(page->getCropBox());
    switch (box) {
    case PageBox::Media:
        boxes.chosen = boxes.media;
        break;
    case PageBox::Trim:
        boxes.chosen = pointBox(page->getTrimBox());
        break;
    case PageBox::Bleed:
        boxes.chosen = pointBox(page->getBleedBox());
        break;
    case PageBox::Art:
        boxes.chosen = pointBox(page->getArtBox());
        break;
    case PageBox::Crop:
        boxes.chosen = crop;
        break;
    }
    // The media box is tested first, so when crop equals media the page counts as Media. A trim
    // box equal to the crop box is rendered as the crop box.
    boxes.standsFor = boxes.chosen == boxes.media ? PageBox::Media
                      : boxes.chosen == crop      ? PageBox::Crop
                                                  : box;
    // Normalised into 0..359: -90 becomes 270 and 450 becomes 90.
    boxes.rotate = ((page->getRotate() % 360) + 360) % 360;
    if (boxes.problem.isEmpty() && (boxes.chosen.width() <= 0 || boxes.chosen.height() <= 0))
        boxes.problem = QStringLiteral("page %1: its box is empty").arg(number);
    return boxes;
}

QSize renderedSize(const PageBoxes& boxes, const BoxRender& render) {
    // Both directions are checked; NaN and infinity fail as well.
    for (const double dpi : {render.dpi.across, render.dpi.down})
        if (!(dpi > 0.0) || !std::isfinite(dpi))
            refuseRender(QStringLiteral("The resolution must be a number of dots per inch above 0, "
                                   "not ") +
                    QString::number(dpi) + QLatin1Char('.'));
    double width = render.width;
    double height = render.height;
    // A given width and height are used only when both are positive. Otherwise, for example, 612 x
    // 792 points at 144 dpi gives 1224 x 1584 pixels.
    if (width <= 0 || height <= 0) {
        const PagePoints shown = boxes.shown();
        // Rounded as poppler sizes its page bitmap.
        width = std::floor(render.dpi.across / kInchPoints * shown.width + 0.5);
        height = std::floor(render.dpi.down / kInchPoints * shown.height + 0.5);
    }
    const QString resolution =
        render.dpi.across == render.dpi.down
            ? QString::number(render.dpi.across)
            : QString::number(render.dpi.across) + QLatin1Char('x') + QString::number(render.dpi.down);
    // Each side must end up between 1 and 65535 pixels.
    if (width < 1.0 || height < 1.0)
        refuseRender(QStringLiteral("The page is too small to render at ") + resolution +
                QStringLiteral(" dpi."));
    if (width > kMostDots || height > kMostDots)
        refuseRender(QStringLiteral("The page is too large at ") + resolution +
                QStringLiteral(" dpi: ") + QString::number(width, 'f', 0) + QStringLiteral(" x ") +
                QString::number(height, 'f', 0) +
                QStringLiteral(" pixels, a PCX file holds at most 65535 a side."));
    return QSize(int(width), int(height));
}

void writeBoxImage(PDFDoc& document, int number, const BoxRender& render, const QString& path,
                   qint64 bandBudgetBytes) {
    Page* page = document.getPage(number);
    if (!page)
        throw platform::RuntimeError(platform::ErrPathFileAccess,
                                     QStringLiteral("Page ") + QString::number(number) +
                                         QStringLiteral(" of the document cannot be read."));
    const PageBoxes boxes = pageBoxes(document, number, render.box);
    const QSize size = renderedSize(boxes, render);
    // The crop box and the media box are rendered as poppler renders them itself; another
    // box is the part of the media box it covers.
    const bool media = boxes.standsFor != PageBox::Crop;
    // The chosen box's margins inside the media box become the slice offset, in turned pixel
    // space. For media 0 0 612 792 and trim 18 18 594 774 at 144 dpi with no turn, l and t are 18
    // points, so left and top are 36 pixels.
    int left = 0, top = 0;
    if (boxes.standsFor != PageBox::Crop && boxes.standsFor != PageBox::Media) {
        const PointBox& m = boxes.media;
        const PointBox& b = boxes.chosen;
        const double l = b.x1 - m.x1, r = m.x2 - b.x2, bottom = b.y1 - m.y1, t = m.y2 - b.y2;
        double x = l, y = t;
        // After a 90 turn the bottom margin comes out at the left and the left margin at the top;
        // 180 and 270 follow the same pattern.
        if (boxes.rotate == 90) {
            x = bottom;
            y = l;
        } else if (boxes.rotate == 180) {
            x = r;
            y = bottom;
        } else if (boxes.rotate == 270) {
            x = t;
            y = r;
        }
        left = int(std::floor(x * render.dpi.across / kInchPoints + 0.5));
        top = int(std::floor(y * render.dpi.down / kInchPoints + 0.5));
    }
    SplashColor paper;
    // Every channel is 255, so any area the page leaves unpainted is white.
    paper[0] = paper[1] = paper[2] = paper[3] = 255;
    // Hard edges, as the Ghostscript methods render (see loadPdf).
    SplashOutputDev output(splashModeXBGR8, 4, false, paper, true);
    output.setFontAntialias(false);
    output.setVectorAntialias(false);
    output.setFreeTypeHinting(false, false);
    output.startDoc(&document);
    // Rows per band are the byte budget divided by four bytes per pixel of a row, clamped to
    // 1..65535. A budget of 8,000,000 bytes at a width of 1224 gives 8000000 / 4896 = 1633 rows.
    const int rowsPerBand = int(std::clamp<qint64>(
        bandBudgetBytes / (qint64(std::max(size.width(), 1)) * 4), 1, qint64(kMostDots)));
    PcxStreamWriter writer;
    writer.begin(path, size.width(), size.height(), render.dpi.across, render.dpi.down);
    for (int band = 0; band < size.height(); band += rowsPerBand) {
        // The last band takes only the rows that remain: 1584 rows in bands of 1000 give bands of
        // 1000 and 584.
        const int rows = std::min(rowsPerBand, size.height() - band);
        // Each slice starts at the box's offset plus the band's first row. With annotations off,
        // the callback refuses every annotation; a null callback draws them all.
        document.displayPageSlice(&output, number, render.dpi.across, render.dpi.down, 0, media,
                                  !media, false, left, top + band, size.width(), rows, nullptr,
                                  nullptr, render.annotations ? nullptr : &HideAnnotations::decide,
                                  nullptr);
        SplashBitmap* bitmap = output.getBitmap();
        if (!bitmap)
            throw platform::RuntimeError(platform::ErrOutOfMemory,
                                         QStringLiteral("The page could not be rendered."));
        // The image wraps the bitmap's memory without copying, so it is used only within this
        // iteration.
        const QImage image(bitmap->getDataPtr(), bitmap->getWidth(), bitmap->getHeight(),
                           bitmap->getRowSize(), QImage::Format_RGB32);
        if (image.size() == QSize(size.width(), rows)) {
            writer.writeRows(image);
        } else {
            // Only a safety net: poppler's bands come in the size asked for.
            QImage fitted(size.width(), rows, QImage::Format_RGB32);
            fitted.fill(Qt::white);
            for (int y = 0; y < std::min(rows, image.height()); ++y)
                std::memcpy(fitted.scanLine(y), image.constScanLine(y),
                            size_t(std::min(size.width(), image.width())) * 4);
            writer.writeRows(fitted);
        }
    }
    // Completes the file after the last band.
    writer.finish();
}

BoxRender boxRenderFor(const PageBoxes& boxes, const OutputChoices& choices, DpiPair dpi,
                       DpiPair* header) {
    BoxRender render;
    render.box = choices.box;
    render.annotations = choices.annotations;
    render.dpi = dpi;
    // The header is reset so a caller sees an empty one unless the output is sized.
    if (header)
        *header = {};
    if (choices.sized()) {
        const PageGeometry geometry = pageGeometry(boxes.shown(), choices);
        render.dpi = geometry.render;
        render.width = geometry.width;
        render.height = geometry.height;
        if (header)
            *header = geometry.header;
    } else if (turnsQuarter(boxes.shown(), choices)) {
        // Turned a quarter once rendered: the resolutions are right once turned.
        render.dpi = {dpi.down, dpi.across};
    }
    return render;
}

} // namespace components
