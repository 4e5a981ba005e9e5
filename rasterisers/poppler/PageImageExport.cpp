/*
 * Sizes a page in pixels the way poppler renders it, checks that size against the PCX limit, and
 * renders the page band by band into a PcxStreamWriter. pagePixelSize validates the resolution and
 * size, bandRows turns the byte budget into rows per band, and writePageImage renders each band
 * with a row offset and hands it to the writer.
 */
#include "PageImageExport.h"

#include "PcxStreamWriter.h"
#include "RuntimeError.h"

#include <QImage>

#include <cmath>
#include <cstring>
#include <poppler-qt6.h>

namespace components {

namespace {

constexpr double kPointsPerInch = 72.0;
// A PCX file's header holds each side in 16 bits.
constexpr double kLargestSide = 65535.0;

// Rounds a pixel extent the way poppler sizes its page bitmap.
double pixels(double points, double dpi) {
    // A 612-point side at 144 dpi is 1224 pixels; 595.28 points at 72 dpi is 595.
    return std::floor(dpi / kPointsPerInch * points + 0.5);
}

// "144" for a square resolution, "204x196" for one that differs across and down.
QString resolutionText(double across, double down) {
    return across == down ? QString::number(across)
                          : QString::number(across) + QLatin1Char('x') + QString::number(down);
}

[[noreturn]] void invalid(const QString& text) {
    throw platform::RuntimeError(platform::ErrInvalidArgument, text);
}

// A band of exactly width x rows pixels: poppler's band cut or padded with white paper.
// Only a safety net; poppler's bands come in the size asked for.
QImage fitted(const QImage& band, int width, int rows) {
    // Rows and columns poppler did not supply stay white; any extra ones in its band are dropped.
    QImage out(width, rows, QImage::Format_RGB32);
    out.fill(Qt::white);
    const int copyRows = qMin(rows, band.height());
    const qsizetype copyBytes = qsizetype(qMin(width, band.width())) * 4;
    for (int y = 0; y < copyRows; ++y)
        std::memcpy(out.scanLine(y), band.constScanLine(y), size_t(copyBytes));
    return out;
}

} // namespace

QSize pagePixelSize(const Poppler::Page& page, double dpiAcross, double dpiDown) {
    // Written as !(dpi > 0) so that NaN fails too; isfinite rejects infinity.
    for (const double dpi : {dpiAcross, dpiDown})
        if (!(dpi > 0.0) || !std::isfinite(dpi))
            invalid(QStringLiteral("The resolution must be a number of dots per inch above 0, "
                                   "not ") +
                    QString::number(dpi) + QLatin1Char('.'));
    const QSizeF points = page.pageSizeF();
    const double width = pixels(points.width(), dpiAcross);
    const double height = pixels(points.height(), dpiDown);
    const QString resolution = resolutionText(dpiAcross, dpiDown);
    if (width < 1.0 || height < 1.0)
        invalid(QStringLiteral("The page is too small to render at ") + resolution +
                QStringLiteral(" dpi."));
    // A 5000-point side at 1000 dpi needs 69444 pixels and raises here.
    if (width > kLargestSide || height > kLargestSide)
        invalid(QStringLiteral("The page is too large at ") + resolution +
                QStringLiteral(" dpi: ") + QString::number(width, 'f', 0) + QStringLiteral(" x ") +
                QString::number(height, 'f', 0) +
                QStringLiteral(" pixels, a PCX file holds at most 65535 a side."));
    return QSize(int(width), int(height));
}

QSize pagePixelSize(const Poppler::Page& page, double dpi) {
    return pagePixelSize(page, dpi, dpi);
}

int bandRows(int width, qint64 bandBudgetBytes) {
    // A width of 0 counts as 1 so the division is defined. At 32 MiB, a 1224-pixel row (4896
    // bytes) gives 6853 rows, a whole letter page at 144 dpi; a 9792-pixel row at 1152 dpi gives
    // 856.
    const qint64 rowBytes = qint64(qMax(width, 1)) * 4;
    return int(qBound<qint64>(1, bandBudgetBytes / rowBytes, qint64(kLargestSide)));
}

void writePageImage(const Poppler::Page& page, double dpiAcross, double dpiDown,
                    const QString& path, qint64 bandBudgetBytes) {
    const QSize size = pagePixelSize(page, dpiAcross, dpiDown);
    const int rowsPerBand = bandRows(size.width(), bandBudgetBytes);
    PcxStreamWriter writer;
    writer.begin(path, size.width(), size.height(), dpiAcross, dpiDown);
    // The last band takes only the rows left: 12672 rows in bands of 856 make 14 full bands and
    // one of 688.
    for (int top = 0; top < size.height(); top += rowsPerBand) {
        const int rows = qMin(rowsPerBand, size.height() - top);
        QImage band = page.renderToImage(dpiAcross, dpiDown, 0, top, size.width(), rows);
        // A null image is taken as the render failing for lack of memory.
        if (band.isNull())
            throw platform::RuntimeError(platform::ErrOutOfMemory,
                                         QStringLiteral("The page could not be rendered at ") +
                                             resolutionText(dpiAcross, dpiDown) +
                                             QStringLiteral(" dpi."));
        // The writer takes only RGB32 bands of the exact size, hence the conversion and the fit.
        if (band.format() != QImage::Format_RGB32)
            band = std::move(band).convertToFormat(QImage::Format_RGB32);
        if (band.size() != QSize(size.width(), rows))
            band = fitted(band, size.width(), rows);
        writer.writeRows(band);
    }
    writer.finish();
}

void writePageImage(const Poppler::Page& page, double dpi, const QString& path,
                    qint64 bandBudgetBytes) {
    writePageImage(page, dpi, dpi, path, bandBudgetBytes);
}

} // namespace components
