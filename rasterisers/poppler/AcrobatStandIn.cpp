#include "AcrobatStandIn.h"

#include "PageImageExport.h"
#include "PagesOnThreads.h"
#include "PdfDocument.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <poppler-qt6.h>

namespace components {

AcroJSObject::AcroJSObject(std::weak_ptr<Poppler::Document> document, QString sourcePath)
    : document_(std::move(document)), sourcePath_(std::move(sourcePath)) {}

QString AcroJSObject::pagePath(const QString& path, int page, int pageCount) {
    if (pageCount <= 1)
        return path;
    const qsizetype nameStart = path.lastIndexOf(platform::separatorChar()) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > nameStart;
    const QString stem = hasExtension ? path.left(dot) : path;
    const QString extension = hasExtension ? path.mid(dot) : QStringLiteral(".jpg");
    const int digits = qMax(4, int(QString::number(pageCount).size()));
    return stem + QStringLiteral("_Page_") +
           QStringLiteral("%1").arg(page, digits, 10, QLatin1Char('0')) + extension;
}

void AcroJSObject::SaveAs(const QString& path, const QString& conversionId) {
    if (conversionId != kJpegConversion)
        throw platform::RuntimeError(platform::ErrInvalidArgument,
                                     QStringLiteral("SaveAs cannot convert to \"") + conversionId +
                                         QStringLiteral("\": only \"") + kJpegConversion +
                                         QStringLiteral("\" (JPEG page images) is available."));
    const std::shared_ptr<Poppler::Document> document = document_.lock();
    if (!document)
        throw platform::RuntimeError(platform::ErrObjectNotSet,
                                     QStringLiteral("The document of this object was closed."));
    if (!(dpi_ > 0.0) || !(dpiDown_ > 0.0))
        throw platform::RuntimeError(platform::ErrInvalidArgument,
                                     QStringLiteral("The resolution must be above 0."));
    const int pageCount = document->numPages();
    const int first = qMax(1, firstPage_);
    const int last = lastPage_ > 0 ? qMin(lastPage_, pageCount) : pageCount;
    // False once the handler wants no further page.
    const auto saved = [this](const QString& pageFile) {
        return !pageSaved_ || pageSaved_(pageFile);
    };
    if (renderers_ > 1 && last > first && !sourcePath_.isEmpty()) {
        const double across = dpi_;
        const double down = dpiDown_;
        const QString source = sourcePath_;
        renderPagesOnThreads(
            first, last, renderers_,
            [source, path, pageCount, across, down] {
                std::shared_ptr<Poppler::Document> own = loadPdf(source);
                if (!own || own->isLocked())
                    throw platform::RuntimeError(platform::ErrPathFileAccess,
                                                 QStringLiteral("The document cannot be read."));
                return PageRenderer([own, path, pageCount, across, down](int page) {
                    const QString pageFile = pagePath(path, page, pageCount);
                    writePageImage(*readablePage(*own, page), across, down, pageFile);
                    return pageFile;
                });
            },
            saved);
        return;
    }
    for (int page = first; page <= last; ++page) {
        const QString pageFile = pagePath(path, page, pageCount);
        writePageImage(*readablePage(*document, page), dpi_, dpiDown_, pageFile);
        if (!saved(pageFile))
            return;
    }
}

bool AcroPDDoc::Open(const QString& path) {
    Close();
    if (!hasCompletePdfStructure(path))
        return false;
    std::shared_ptr<Poppler::Document> document = loadPdf(path);
    if (!document || document->isLocked() || document->numPages() < 1)
        return false;
    document_ = std::move(document);
    path_ = path;
    return true;
}

std::shared_ptr<AcroJSObject> AcroPDDoc::GetJSObject() {
    if (!document_)
        throw platform::RuntimeError::standard(platform::ErrObjectNotSet);
    return std::make_shared<AcroJSObject>(document_, path_);
}

bool AcroPDDoc::Close() {
    const bool wasOpen = document_ != nullptr;
    document_.reset();
    return wasOpen;
}

} // namespace components
