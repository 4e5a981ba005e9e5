#include "PdfDocument.h"

#include <QFile>

#include <atomic>
#include <poppler-qt6.h>

namespace components {

namespace {

std::atomic<int> parses{0};

// The PDF format lets readers look for both markers within 1024 bytes of the file's ends.
constexpr qint64 kMarkerWindow = 1024;

} // namespace

std::shared_ptr<Poppler::Document> loadPdf(const QString& path) {
    ++parses;
    std::shared_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        return nullptr;
    document->setRenderBackend(Poppler::Document::SplashBackend);
    // Hard edges, as the Ghostscript methods render them: the pages end as PCX images,
    // usually for programs that want crisp black text, and smoothing would triple the
    // time a page takes.
    document->setRenderHint(Poppler::Document::Antialiasing, false);
    document->setRenderHint(Poppler::Document::TextAntialiasing, false);
    return document;
}

int pdfPageCount(const QString& path) {
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    return document && !document->isLocked() ? document->numPages() : 0;
}

int pdfParseCount() {
    return parses.load();
}

bool hasCompletePdfStructure(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (!file.read(kMarkerWindow).contains("%PDF-"))
        return false;
    const qint64 size = file.size();
    if (!file.seek(qMax<qint64>(0, size - kMarkerWindow)))
        return false;
    return file.read(kMarkerWindow).contains("%%EOF");
}

} // namespace components
