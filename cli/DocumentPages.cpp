#include "DocumentPages.h"

#include "PdfDocument.h"

#include <algorithm>
#include <memory>

#include <poppler-qt6.h>

int documentPageCount(const QString& path) {
    return components::pdfPageCount(path);
}

QList<QSizeF> documentPageSizes(const QString& path, int first, int last) {
    QList<QSizeF> sizes;
    const auto document = components::recentPdf(path);
    if (!document)
        return sizes;
    last = std::min(last, document->numPages());
    for (int page = std::max(1, first); page <= last; ++page) {
        const std::unique_ptr<Poppler::Page> shown = document->page(page - 1);
        sizes << (shown ? shown->pageSizeF() : QSizeF());
    }
    return sizes;
}
