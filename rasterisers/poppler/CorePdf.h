#pragma once

#include "OutputChoices.h"
#include "PageGeometry.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class PDFDoc;

namespace components {

// The built-in renderers read and render pages through poppler's own interface (its Qt
// binding renders the crop box only): any page box, a password, annotations left out.

// Whether a document could be opened.
enum class PdfAccess {
    Open,
    Unreadable,       // missing, not a PDF, damaged beyond repair
    PasswordRequired, // encrypted, and no password was given
    WrongPassword,    // encrypted, and the password given opens it neither as owner nor as user
};

struct OpenedPdf {
    std::unique_ptr<PDFDoc> document; // set when access is Open
    PdfAccess access = PdfAccess::Unreadable;
};

// Opens the PDF at path, with the password as both the owner's and the user's when one is
// given. Each thread opens a document of its own.
OpenedPdf openPdf(const QString& path, const std::optional<QByteArray>& password = std::nullopt);

// A rectangle in the page's default user space, in points.
struct PointBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width() const { return x2 - x1; }
    double height() const { return y2 - y1; }
    bool operator==(const PointBox& o) const {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
};

// What one page says of its boxes.
struct PageBoxes {
    PointBox media;
    PointBox chosen; // the box asked for, fallen back as a PDF reader's does
    // The box itself stands for the crop box (not defined by the page, or the same), or for
    // the media box (no crop box, or the same): a renderer that falls back otherwise may be
    // told the box it stands for.
    PageBox standsFor = PageBox::Crop;
    int rotate = 0; // the page's own rotation, clockwise: 0, 90, 180 or 270
    // Why the page cannot be rendered (an empty or inverted box); empty when it can.
    QString problem;
    // The chosen box as shown, turned by the page's rotation.
    PagePoints shown() const;
};

// The boxes of page `page` (from 1). `problem` names a media box, crop box or the chosen
// box that the page itself gives empty or inverted ([0 0 0 0], x2 < x1).
PageBoxes pageBoxes(PDFDoc& document, int page, PageBox box);

// How one page is rendered: its box at a resolution, to a size or at the page's own.
struct BoxRender {
    PageBox box = PageBox::Crop;
    DpiPair dpi{kDefaultDpi, kDefaultDpi};
    int width = 0; // dots; 0: the page's own at dpi
    int height = 0;
    bool annotations = true;
};

// The page's size in dots as rendered; raises RuntimeError 5 for a size a PCX file cannot
// hold or a resolution not above 0.
QSize renderedSize(const PageBoxes& boxes, const BoxRender& render);

// Renders page `page` as asked and writes it to path as a 24-bit PCX file, band by band.
// Raises RuntimeError with the reason when the page cannot be rendered or written.
void writeBoxImage(PDFDoc& document, int page, const BoxRender& render, const QString& path,
                   qint64 bandBudgetBytes);

// The BoxRender of a page for the run's choices: the box and annotations, and with a size
// the page's geometry (its header resolution in *header); without one, `dpi`.
BoxRender boxRenderFor(const PageBoxes& boxes, const OutputChoices& choices, DpiPair dpi,
                       DpiPair* header);

} // namespace components
