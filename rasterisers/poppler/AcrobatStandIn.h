#pragma once

#include "ComponentRegistry.h"
#include "OutputChoices.h"

#include <QString>

#include <functional>
#include <memory>

namespace Poppler {
class Document;
}

namespace components {

// The program's own stand-in for Acrobat's automation objects, with the members the
// program calls. Pages are rendered with poppler (see PdfDocument.h).

// "AcroExch.app": the application object. Nothing runs behind it here.
class AcroApp : public AutomationObject {
public:
    bool Exit() { return true; }
};

// The document's JavaScript object, of which the program uses SaveAs.
class AcroJSObject : public AutomationObject {
public:
    // Resolution of the page images SaveAs writes unless told otherwise: the program's
    // default resolution.
    static constexpr double kPageDpi = 144.0;
    static inline const QString kJpegConversion = QStringLiteral("com.adobe.acrobat.jpeg");

    // `sourcePath`: where the document was opened from, for renderers on threads that each
    // parse a copy of their own.
    explicit AcroJSObject(std::weak_ptr<Poppler::Document> document,
                          QString sourcePath = QString());

    // Writes the document's pages as page images (conversion "com.adobe.acrobat.jpeg" only;
    // others raise RuntimeError 5), each a lossless 24-bit PCX file whatever its name says:
    // the converter tells the kind of a page image by its content. A one-page document goes to path
    // itself; for more pages see pagePath. Renders one page at a time. Raises RuntimeError 91 once
    // the document was closed, and the writer's error when a page cannot be written.
    void SaveAs(const QString& path, const QString& conversionId);

    // The stand-in's own settings for SaveAs: the resolution in dots per inch (above 0),
    // the same both ways or across and down, and the pages first..last (1-based; last 0:
    // to the end). Pages outside the document are left out; names and numbers stay those
    // of the whole document.
    void setResolution(double dpi) { setResolution(dpi, dpi); }
    void setResolution(double across, double down) {
        dpi_ = across;
        dpiDown_ = down;
    }
    double resolution() const { return dpi_; } // across
    double resolutionDown() const { return dpiDown_; }
    void setPageRange(int first, int last) {
        firstPage_ = first;
        lastPage_ = last;
    }
    // What SaveAs makes of each page: its box, its size and turn, annotations (by default
    // the crop box with annotations, at the resolution above).
    void setOutput(const OutputChoices& output) { output_ = output; }
    // The password of a document that needs one (as AcroPDDoc::Open was given it).
    void setPassword(const QByteArray& password) { password_ = password; }
    // How many renderers SaveAs may run side by side, each on a page range of its own on a
    // thread with its own copy of the document (1: one page after the other).
    void setRenderers(int renderers) { renderers_ = renderers; }

    // Called by SaveAs with each page image as soon as it is written (its path), before
    // the next page is rendered; answering false ends SaveAs there (the pages written so
    // far stay).
    using PageSaved = std::function<bool(const QString& path)>;
    void setPageSavedHandler(PageSaved handler) { pageSaved_ = std::move(handler); }

    // Where page `page` (1-based) of a `pageCount`-page document goes for SaveAs(path):
    // path itself for one page; otherwise path's name without its extension, "_Page_",
    // the page number zero-padded to at least 4 digits (more when the count needs them),
    // and path's extension (".jpg" when it has none): report.jpg -> report_Page_0001.jpg.
    // Sorting the names case-insensitively thus gives page order for any page count.
    static QString pagePath(const QString& path, int page, int pageCount);

private:
    std::weak_ptr<Poppler::Document> document_;
    QString sourcePath_;
    int renderers_ = 1;
    PageSaved pageSaved_;
    double dpi_ = kPageDpi;
    double dpiDown_ = kPageDpi;
    OutputChoices output_;
    QByteArray password_;
    int firstPage_ = 1;
    int lastPage_ = 0;
};

// "AcroExch.PDDoc": one PDF document.
class AcroPDDoc : public AutomationObject {
public:
    // False, without raising, for a file that cannot be opened: missing, not a PDF,
    // damaged (truncated), locked by a password, or without pages. Closes any document
    // opened before.
    bool Open(const QString& path);
    // The same for a document that needs a password.
    bool Open(const QString& path, const QByteArray& password);
    // Raises RuntimeError 91 when no document is open.
    std::shared_ptr<AcroJSObject> GetJSObject();
    // Closes the document (its JavaScript objects stop working). False when none was open.
    bool Close();

private:
    std::shared_ptr<Poppler::Document> document_;
    QString path_;
    QByteArray password_;
};

} // namespace components
