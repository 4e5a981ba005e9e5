#pragma once

#include <QSize>
#include <QString>

namespace Poppler {
class Page;
}

namespace components {

// Rows of a page are rendered in bands of at most this many bytes (32-bit pixels), each
// band written out before the next is rendered. A page at 144 dpi fits
// one band; a page at 1152 dpi (about 500 MB whole) takes a few dozen MB at any time.
constexpr qint64 kBandBudgetBytes = 32LL * 1024 * 1024;

// The page's size in pixels at dpiAcross dots per inch across and dpiDown down, as poppler
// renders it. Raises RuntimeError 5 with a clear text when either is not a positive number
// or the page would be larger than a page image may be (65535 pixels a side at most).
QSize pagePixelSize(const Poppler::Page& page, double dpiAcross, double dpiDown);
// The same at dpi both ways.
QSize pagePixelSize(const Poppler::Page& page, double dpi);

// Renders the page at dpiAcross by dpiDown (antialiasing as the document is set up) and
// writes it to path as a 24-bit PCX file, every pixel as poppler rendered it. Holds one
// band of rows at a time. Raises RuntimeError with the reason when the page cannot be
// rendered or written.
void writePageImage(const Poppler::Page& page, double dpiAcross, double dpiDown,
                    const QString& path, qint64 bandBudgetBytes = kBandBudgetBytes);
// The same at dpi both ways.
void writePageImage(const Poppler::Page& page, double dpi, const QString& path,
                    qint64 bandBudgetBytes = kBandBudgetBytes);

// How many rows of a page width pixels wide fit the budget (at least 1).
int bandRows(int width, qint64 bandBudgetBytes = kBandBudgetBytes);

} // namespace components
