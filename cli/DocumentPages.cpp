/*
 * Gives the page counts and page sizes of PDF files through the PDF components. The page count
 * first tries the document without a password. It retries with the run's password, kept in a
 * function-local buffer, only when that first try gives no pages. Crop-box sizes come from
 * Poppler; sizes for other boxes come from the core reader's page boxes.
 */
#include "DocumentPages.h"

#include "CorePdf.h"
#include "PdfDocument.h"

#include <PDFDoc.h>

#include <algorithm>
#include <memory>

#include <poppler-qt6.h>

namespace {

QByteArray& runPassword() {
    static QByteArray password;
    return password;
}

} // namespace

void setDocumentPassword(const QByteArray& password) {
    // The old password's bytes are overwritten before it is replaced.
    runPassword().fill('\0');
    runPassword() = password;
}

int documentPageCount(const QString& path) {
    const int pages = components::pdfPageCount(path);
    if (pages > 0 || runPassword().isEmpty())
        return pages;
    const components::OpenedPdf opened = components::openPdf(path, runPassword());
    return opened.document ? opened.document->getNumPages() : 0;
}

QList<QSizeF> documentPageSizes(const QString& path, int first, int last, PageBox box) {
    if (box == PageBox::Crop)
        return documentPageSizes(path, first, last);
    QList<QSizeF> sizes;
    const components::OpenedPdf opened = components::openPdf(path);
    if (!opened.document)
        return sizes;
    last = std::min(last, opened.document->getNumPages());
    for (int page = std::max(1, first); page <= last; ++page) {
        const PagePoints shown = components::pageBoxes(*opened.document, page, box).shown();
        sizes << QSizeF(shown.width, shown.height);
    }
    return sizes;
}

QList<QSizeF> documentPageSizes(const QString& path, int first, int last) {
    QList<QSizeF> sizes;
    const auto document = components::recentPdf(path);
    if (!document)
        return sizes;
    last = std::min(last, document->numPages());
    for (int page = std::max(1, first); page <= last; ++page) {
        // Poppler numbers pages from 0. A page it cannot give still adds an empty size, so the
        // list stays in step with the page numbers.
        const std::unique_ptr<Poppler::Page> shown = document->page(page - 1);
        sizes << (shown ? shown->pageSizeF() : QSizeF());
    }
    return sizes;
}
