/*
 * Decides, before rendering, whether a document can be converted as asked, returning a
 * SourceRefusal or nothing. It first checks the file itself; on Unix this uses stat and a
 * non-blocking open. Then it reads the page count, and an unknown count leaves the document to the
 * renderer. With a known count, it checks the page range, the DCX page limit, and each page's
 * pixel size against the PCX limit, either at the --size geometry or at the resolution across and
 * down. It stops at the first page that is too large. inputCheckFor builds the check from the
 * output choices.
 */
#include "InputCheck.h"

#include "DcxFile.h"
#include "PageGeometry.h"

#include "DocumentPages.h"
#include "FileSystem.h"
#include "NativeNames.h"
#include "RenderResolution.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Every problem with the file itself is reported with the NotFound outcome, and the reason as its
// text.
SourceRefusal notConvertible(const QString& reason) {
    return SourceRefusal{FileOutcome::NotFound, reason};
}

std::optional<SourceRefusal> fileProblem(const QString& source) {
#ifdef Q_OS_UNIX
    const QByteArray name = platform::encodeFileName(source);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        const int error = errno;
        const QString nameProblem = platform::undecodableNameReason(source);
        // When the name itself has a decoding problem, that problem is reported instead of "no
        // such file".
        if (error == ENOENT)
            return notConvertible(nameProblem.isEmpty() ? QStringLiteral("no such file")
                                                        : nameProblem);
        return notConvertible(QStringLiteral("cannot be read (%1)")
                                  .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    if (S_ISDIR(info.st_mode))
        return notConvertible(QStringLiteral("a folder, not a PDF file"));
    // Anything that is neither a FIFO nor a socket is called a device here.
    if (!S_ISREG(info.st_mode))
        return notConvertible(QStringLiteral("not a regular file (%1)")
                                  .arg(S_ISFIFO(info.st_mode)   ? QStringLiteral("a FIFO")
                                       : S_ISSOCK(info.st_mode) ? QStringLiteral("a socket")
                                                                : QStringLiteral("a device")));
    // Opened without waiting, in case it turned into a FIFO since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return notConvertible(QStringLiteral("cannot be read (%1)")
                                  .arg(QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
#else
    QFile file(source);
    if (!file.exists())
        return notConvertible(QStringLiteral("no such file"));
    if (!file.open(QIODevice::ReadOnly))
        return notConvertible(QStringLiteral("cannot be read (%1)").arg(file.errorString()));
#endif
    return std::nullopt;
}

} // namespace

int pixelsAt(double points, double dpi) {
    // Rounded to the nearest pixel: 612 points at 300 dpi give 2550.
    return int(std::lround(points * dpi / 72.0));
}

int mostDpiFor(double points) {
    // Starts at the resolution the limit allows before rounding, then steps down while rounding
    // still goes over. 612 points give 4718520 / 612 = 7710 dpi, which is exactly 65535 pixels.
    // The loop stops at 1.
    int dpi = int(kMostPcxPixels * 72.0 / points);
    while (dpi > 1 && pixelsAt(points, dpi) > kMostPcxPixels)
        --dpi;
    return dpi;
}

namespace {

// The most a page of `size` points may be rendered at, for a page that is `width` x `height`
// pixels at the resolution asked for: one number for a square resolution, else for the
// side that is too large ("300 dpi across"), or both ("300x200 dpi").
QString mostThatFits(const QSizeF& size, int width, int height, bool square) {
    // A single resolution applies to both sides, so the larger side sets the limit.
    if (square)
        return QStringLiteral("%1 dpi").arg(mostDpiFor(std::max(size.width(), size.height())));
    const QString across = QString::number(mostDpiFor(size.width()));
    const QString down = QString::number(mostDpiFor(size.height()));
    if (width > kMostPcxPixels && height > kMostPcxPixels)
        return across + QLatin1Char('x') + down + QStringLiteral(" dpi");
    return width > kMostPcxPixels ? across + QStringLiteral(" dpi across")
                                  : down + QStringLiteral(" dpi down");
}

} // namespace

std::optional<SourceRefusal> InputCheck::operator()(const QString& source) const {
    if (checksFile) {
        if (auto problem = fileProblem(source))
            return problem;
    }
    // What cannot be told here (not a PDF, locked) is left to the renderer to find.
    const int pages = documentPageCount(source);
    // A page count of 0 means unknown, and refuses nothing here.
    if (pages <= 0)
        return std::nullopt;
    const int first = std::max(1, firstPage);
    // For example, first 12 with no last page and 10 pages gives "pages from 12 on are past the
    // last page, 10".
    if (first > pages) {
        const QString range = lastPage > 0
                                  ? QStringLiteral("pages %1 to %2").arg(first).arg(lastPage)
                                  : QStringLiteral("pages from %1 on").arg(first);
        return SourceRefusal{FileOutcome::Refused,
                             QStringLiteral("%1 are past the last page, %2").arg(range).arg(pages)};
    }
    // A last page beyond the end is cut to the document's end rather than refused.
    const int last = lastPage > 0 ? std::min(lastPage, pages) : pages;
    // Told before a page is rendered, not once all are.
    if (dcx && last - first + 1 > kDcxMostPages)
        return SourceRefusal{FileOutcome::TooManyPages, tooManyPagesForDcx(last - first + 1)};
    const QList<QSizeF> sizes = documentPageSizes(source, first, last, output.box);
    const double down = dpiDown > 0 ? dpiDown : dpi;
    for (int i = 0; i < sizes.size(); ++i) {
        const QSizeF size = sizes.at(i);
        if (output.sized()) {
            // The side the size leaves free follows the page.
            const PageGeometry geometry = pageGeometry({size.width(), size.height()}, output);
            if (geometry.width <= kMostPcxPixels && geometry.height <= kMostPcxPixels)
                continue;
            // The reported dots swap the geometry's sides when it turns the page a quarter. The
            // --size text is shown as "800", "800x600", or "x600" when only a height is set.
            const bool quarter = geometry.quarterTurn;
            return SourceRefusal{
                FileOutcome::Refused,
                QStringLiteral("page %1 would be %2 x %3 dots at --size %4, more than the %5 a "
                               "PCX file holds")
                    .arg(first + i)
                    .arg(quarter ? geometry.height : geometry.width)
                    .arg(quarter ? geometry.width : geometry.height)
                    .arg(output.width > 0 ? QString::number(output.width) +
                                                (output.height > 0 ? QStringLiteral("x") +
                                                                         QString::number(output.height)
                                                                   : QString())
                                          : QStringLiteral("x") + QString::number(output.height))
                    .arg(kMostPcxPixels)};
        }
        // Across uses dpi, and down uses dpiDown when it is set: a 612 x 792 point page at 144 dpi
        // gives 1224 x 1584 pixels.
        const int width = pixelsAt(size.width(), dpi);
        const int height = pixelsAt(size.height(), down);
        if (width <= kMostPcxPixels && height <= kMostPcxPixels)
            continue;
        // Only the first page that is too large is reported; later pages are not examined.
        return SourceRefusal{FileOutcome::Refused,
                             QStringLiteral("page %1 would be %2 x %3 pixels at %4 dpi, more than "
                                            "the %5 a PCX file holds; %6 is the most that fits")
                                 .arg(first + i)
                                 .arg(width)
                                 .arg(height)
                                 .arg(down == dpi ? QString::number(dpi)
                                                  : QStringLiteral("%1x%2").arg(dpi).arg(down))
                                 .arg(kMostPcxPixels)
                                 .arg(mostThatFits(size, width, height, down == dpi))};
    }
    return std::nullopt;
}

InputCheck inputCheckFor(const OutputChoices& output, int firstPage, int lastPage) {
    InputCheck check;
    check.firstPage = firstPage;
    check.lastPage = lastPage;
    check.dcx = output.dcx;
    // The chosen resolution is split into across and down, with kDefaultDpi where none was chosen.
    // operator() compares the two axes to word its message as "300 dpi" or "300x200 dpi".
    const RenderDpi dpi = resolutionAxes(output.resolution, kDefaultDpi);
    check.dpi = dpi.across;
    check.dpiDown = dpi.down;
    check.output = output;
    return check;
}
