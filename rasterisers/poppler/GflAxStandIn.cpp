/*
 * Loads one page of a PDF and saves it as an image, keeping the parsed document between calls.
 * useDocument parses the file through the Qt binding and through poppler's own interface, and
 * keeps both until the path, modification time or size changes. LoadBitmap runs every check and
 * records the page and resolution. saveBitmap renders that page from the core document with the
 * output choices current at save time, then drops it.
 */
#include "GflAxStandIn.h"

#include "CorePdf.h"
#include "FileByName.h"
#include "FileSystem.h"
#include "PageImageExport.h"
#include "PdfDocument.h"
#include "RuntimeError.h"

#include <PDFDoc.h>
#include <poppler-qt6.h>

namespace components {

namespace {

[[noreturn]] void raise(int number, const QString& text) {
    throw platform::RuntimeError(number, text);
}

} // namespace

GflAx::GflAx() = default;
GflAx::~GflAx() = default;

void GflAx::useDocument(const QString& path) {
    const platform::FileFacts file = platform::fileFacts(path);
    if (!file.isFile)
        raise(platform::ErrFileNotFound, platform::fileNotFoundText(path));
    // A file at the same path with the same time and size reuses the earlier parse; a rewrite that
    // changes either is parsed again.
    const bool same =
        path == documentPath_ && file.modified == documentModified_ && file.size == documentSize_;
    if (!same) {
        document_ = loadPdf(path, password_);
        core_.reset();
        if (document_ && !document_->isLocked())
            core_ = std::shared_ptr<PDFDoc>(
                openPdf(path, password_.isEmpty() ? std::nullopt
                                                  : std::optional<QByteArray>(password_))
                    .document);
        // The file's state is recorded even when the parse failed, so a repeated call on the same
        // file raises again below without parsing.
        documentPath_ = path;
        documentModified_ = file.modified;
        documentSize_ = file.size;
    }
    if (!document_)
        raise(platform::ErrPathFileAccess,
              QStringLiteral("The file cannot be read as a PDF document: ") + path);
    if (document_->isLocked() || !core_)
        raise(platform::ErrPathFileAccess,
              QStringLiteral("The PDF document is protected by a password: ") + path);
}

void GflAx::LoadBitmap(const QString& path) {
    loaded_.reset();
    useDocument(path);
    const int pageCount = document_->numPages();
    if (page_ < 1 || page_ > pageCount)
        raise(platform::ErrInvalidArgument,
              QStringLiteral("Page ") + QString::number(page_) +
                  QStringLiteral(" does not exist: the document has ") +
                  QString::number(pageCount) +
                  (pageCount == 1 ? QStringLiteral(" page.") : QStringLiteral(" pages.")));
    std::unique_ptr<Poppler::Page> page = readablePage(*document_, page_);
    // Raises for a resolution that cannot be rendered.
    const PageBoxes boxes = pageBoxes(*core_, page_, output_.box);
    // Only the check matters here: renderedSize raises for a resolution not above 0 or a size a
    // PCX file cannot hold, before anything is kept.
    renderedSize(boxes, boxRenderFor(boxes, output_, {epsDpi_, epsDpiDown_}, nullptr));
    loaded_ = std::move(page);
    loadedPage_ = page_;
    loadedDpi_ = epsDpi_;
    loadedDpiDown_ = epsDpiDown_;
}

void GflAx::saveBitmap(const QString& path) {
    // Moving the page out releases it when this call ends, whether the save succeeds or raises.
    const std::unique_ptr<Poppler::Page> page = std::move(loaded_);
    if (!page)
        raise(platform::ErrInvalidArgument,
              QStringLiteral("There is no picture to save: no page was loaded."));
    if (saveformat_ != kSaveJpeg)
        raise(platform::ErrInvalidArgument, QStringLiteral("Save format ") +
                                                QString::number(saveformat_) +
                                                QStringLiteral(" is not available: only 1 is."));
    // The boxes come from output_ as it is now, while the page and resolution are the ones
    // LoadBitmap recorded.
    const PageBoxes boxes = pageBoxes(*core_, loadedPage_, output_.box);
    writeBoxImage(*core_, loadedPage_, boxRenderFor(boxes, output_, {loadedDpi_, loadedDpiDown_}, nullptr),
                  path, kBandBudgetBytes);
}

} // namespace components
