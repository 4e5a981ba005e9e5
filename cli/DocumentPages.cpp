#include "DocumentPages.h"

#include "PdfDocument.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

#include <poppler-qt6.h>

int documentPageCount(const QString& path) {
    static QString lastPath;
    static qint64 lastSize = -1;
    static int lastCount = 0;
    const QFileInfo info(path);
    if (path == lastPath && info.size() == lastSize)
        return lastCount;
    lastPath = path;
    lastSize = info.size();
    lastCount = 0;
    if (!info.isFile())
        return 0;
    const auto document = components::loadPdf(path);
    if (document && !document->isLocked())
        lastCount = document->numPages();
    return lastCount;
}

QList<QSizeF> documentPageSizes(const QString& path, int first, int last) {
    QList<QSizeF> sizes;
    const auto document = components::loadPdf(path);
    if (!document || document->isLocked())
        return sizes;
    last = std::min(last, document->numPages());
    for (int page = std::max(1, first); page <= last; ++page) {
        const std::unique_ptr<Poppler::Page> shown = document->page(page - 1);
        sizes << (shown ? shown->pageSizeF() : QSizeF());
    }
    return sizes;
}
