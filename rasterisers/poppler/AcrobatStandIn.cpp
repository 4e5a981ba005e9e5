#include "AcrobatStandIn.h"

#include "CorePdf.h"
#include "PageImageExport.h"
#include "PagesOnThreads.h"
#include "PdfDocument.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <PDFDoc.h>
#include <poppler-qt6.h>

namespace components {

AcroJSObject::AcroJSObject(std::weak_ptr<Poppler::Document> document, QString sourcePath)
    : document_(std::move(document)), sourcePath_(std::move(sourcePath)) {}

QString AcroJSObject::pagePath(const QString& path, int page, int pageCount) {
    if (pageCount <= 1)
        return path;
    // lastIndexOf gives -1 when there is no separator, so the name starts at 0. A dot only counts
    // as the extension when it lies inside the name: for "C:/a.b/report" the dot is in the folder,
    // so ".jpg" is added.
    const qsizetype nameStart = path.lastIndexOf(platform::separatorChar()) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > nameStart;
    const QString stem = hasExtension ? path.left(dot) : path;
    const QString extension = hasExtension ? path.mid(dot) : QStringLiteral(".jpg");
    // The padding grows with the count: a 12345-page document gives page 7 as "00007", and a
    // 9-page one gives "0007".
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
    // Written as a negation so that a NaN resolution is refused too.
    if (!(dpi_ > 0.0) || !(dpiDown_ > 0.0))
        throw platform::RuntimeError(platform::ErrInvalidArgument,
                                     QStringLiteral("The resolution must be above 0."));
    const int pageCount = document->numPages();
    // A first page below 1 becomes 1, and a last page of 0 or less, or past the end, becomes the
    // last page. When first ends up after last, no page is written.
    const int first = qMax(1, firstPage_);
    const int last = lastPage_ > 0 ? qMin(lastPage_, pageCount) : pageCount;
    // False once the handler wants no further page.
    const auto saved = [this](const QString& pageFile) {
        // Without a handler every page counts as wanted.
        return !pageSaved_ || pageSaved_(pageFile);
    };
    // Each renderer reads the document through poppler's own interface, which renders any
    // box of the page; each thread has a document of its own.
    const QString source = sourcePath_;
    // The factory below captures copies, so renderers it makes never read this object's members.
    const OutputChoices output = output_;
    const QByteArray password = password_;
    const DpiPair dpi{dpi_, dpiDown_};
    const auto makeRenderer = [source, path, pageCount, output, password, dpi] {
        // An empty password means none is passed. A document that cannot be opened comes back as a
        // null document, which the next lines turn into an error.
        std::shared_ptr<PDFDoc> own{openPdf(source, password.isEmpty()
                                                        ? std::nullopt
                                                        : std::optional<QByteArray>(password))
                                        .document};
        if (!own)
            throw platform::RuntimeError(platform::ErrPathFileAccess,
                                         QStringLiteral("The document cannot be read."));
        // The closure shares ownership of the parsed document, so it stays alive as long as the
        // renderer does.
        return PageRenderer([own, path, pageCount, output, dpi](int page) {
            const QString pageFile = pagePath(path, page, pageCount);
            const PageBoxes boxes = pageBoxes(*own, page, output.box);
            writeBoxImage(*own, page, boxRenderFor(boxes, output, dpi, nullptr), pageFile,
                          kBandBudgetBytes);
            return pageFile;
        });
    };
    // Threads are used only with more than one renderer, at least two pages, and a path that each
    // thread can parse again.
    if (renderers_ > 1 && last > first && !sourcePath_.isEmpty()) {
        renderPagesOnThreads(first, last, renderers_, makeRenderer, saved);
        return;
    }
    if (sourcePath_.isEmpty()) {
        // Only the open document is known: its crop box at the resolution.
        for (int page = first; page <= last; ++page) {
            const QString pageFile = pagePath(path, page, pageCount);
            writePageImage(*readablePage(*document, page), dpi_, dpiDown_, pageFile);
            if (!saved(pageFile))
                return;
        }
        return;
    }
    // One parse of the file serves every page of the range.
    const PageRenderer render = makeRenderer();
    for (int page = first; page <= last; ++page) {
        const QString pageFile = render(page);
        if (!saved(pageFile))
            return;
    }
}

bool AcroPDDoc::Open(const QString& path) {
    return Open(path, QByteArray());
}

bool AcroPDDoc::Open(const QString& path, const QByteArray& password) {
    // Closing first means a failed Open leaves no document open.
    Close();
    if (!hasCompletePdfStructure(path))
        return false;
    std::shared_ptr<Poppler::Document> document = loadPdf(path, password);
    // A locked or pageless document is refused as well; document_ stays empty after the Close
    // above.
    if (!document || document->isLocked() || document->numPages() < 1)
        return false;
    document_ = std::move(document);
    path_ = path;
    password_ = password;
    return true;
}

std::shared_ptr<AcroJSObject> AcroPDDoc::GetJSObject() {
    if (!document_)
        throw platform::RuntimeError::standard(platform::ErrObjectNotSet);
    // The shared pointer becomes a weak one inside the object, so the JavaScript object never
    // keeps the document open.
    auto js = std::make_shared<AcroJSObject>(document_, path_);
    js->setPassword(password_);
    return js;
}

bool AcroPDDoc::Close() {
    const bool wasOpen = document_ != nullptr;
    document_.reset();
    return wasOpen;
}

} // namespace components
