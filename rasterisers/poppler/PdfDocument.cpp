#include "PdfDocument.h"

#include "FileByName.h"
#include "NativeNames.h"
#include "RuntimeError.h"

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <poppler-qt6.h>

namespace components {

namespace {

std::atomic<int> parses{0};

// The PDF format lets readers look for both markers within 1024 bytes of the file's ends.
constexpr qint64 kMarkerWindow = 1024;

} // namespace

std::shared_ptr<Poppler::Document> loadPdf(const QString& path, const QByteArray& password) {
    ++parses;
    std::shared_ptr<Poppler::Document> document;
    if (platform::holdsUndecodedBytes(path)) {
        // Poppler opens files by text names; this one is opened by its bytes and read
        // through the device, which lives as long as the document.
        auto file = std::make_shared<QFile>();
        if (!platform::openForReading(*file, path))
            return nullptr;
        std::unique_ptr<Poppler::Document> loaded =
            Poppler::Document::load(file.get(), password, password);
        if (loaded)
            document.reset(loaded.release(), [file](Poppler::Document* d) { delete d; });
    } else {
        document = Poppler::Document::load(path, password, password);
    }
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

std::unique_ptr<Poppler::Page> readablePage(Poppler::Document& document, int page) {
    std::unique_ptr<Poppler::Page> found = document.page(page - 1);
    if (!found)
        throw platform::RuntimeError(platform::ErrPathFileAccess,
                                     QStringLiteral("Page ") + QString::number(page) +
                                         QStringLiteral(" of the document cannot be read."));
    return found;
}

std::shared_ptr<Poppler::Document> recentPdf(const QString& path) {
    static QString lastPath;
    static qint64 lastSize = -1;
    static QDateTime lastModified;
    static std::shared_ptr<Poppler::Document> document;
    const platform::FileFacts info = platform::fileFacts(path);
    if (path == lastPath && info.size == lastSize && info.modified == lastModified)
        return document;
    lastPath = path;
    lastSize = info.size;
    lastModified = info.modified;
    // The new document is parsed before the old one goes, so that poppler keeps its
    // global tables rather than reading them again for every document.
    std::shared_ptr<Poppler::Document> parsed = info.isFile ? loadPdf(path) : nullptr;
    if (parsed && parsed->isLocked())
        parsed.reset();
    document = std::move(parsed);
    return document;
}

int pdfPageCount(const QString& path) {
    const std::shared_ptr<Poppler::Document> document = recentPdf(path);
    return document ? document->numPages() : 0;
}

int pdfParseCount() {
    return parses.load();
}

bool hasCompletePdfStructure(const QString& path) {
    QFile file;
    if (!platform::openForReading(file, path))
        return false;
    if (!file.read(kMarkerWindow).contains("%PDF-"))
        return false;
    const qint64 size = file.size();
    if (!file.seek(qMax<qint64>(0, size - kMarkerWindow)))
        return false;
    return file.read(kMarkerWindow).contains("%%EOF");
}

} // namespace components
