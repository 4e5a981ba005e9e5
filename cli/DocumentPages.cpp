#include "DocumentPages.h"

#include "PdfDocument.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

#include <poppler-qt6.h>

namespace {

// The document asked about last, parsed once for all the questions about it (the check
// before rendering, the progress, the GflAx method's page count); null when it cannot be
// read or is locked.
std::shared_ptr<Poppler::Document> lastDocument(const QString& path) {
    static QString lastPath;
    static qint64 lastSize = -1;
    static std::shared_ptr<Poppler::Document> document;
    const QFileInfo info(path);
    if (path == lastPath && info.size() == lastSize)
        return document;
    lastPath = path;
    lastSize = info.size();
    document.reset();
    if (!info.isFile())
        return nullptr;
    document = components::loadPdf(path);
    if (document && document->isLocked())
        document.reset();
    return document;
}

} // namespace

int documentPageCount(const QString& path) {
    const auto document = lastDocument(path);
    return document ? document->numPages() : 0;
}

QList<QSizeF> documentPageSizes(const QString& path, int first, int last) {
    QList<QSizeF> sizes;
    const auto document = lastDocument(path);
    if (!document)
        return sizes;
    last = std::min(last, document->numPages());
    for (int page = std::max(1, first); page <= last; ++page) {
        const std::unique_ptr<Poppler::Page> shown = document->page(page - 1);
        sizes << (shown ? shown->pageSizeF() : QSizeF());
    }
    return sizes;
}
