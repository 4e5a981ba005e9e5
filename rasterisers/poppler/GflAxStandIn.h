#pragma once

#include "ComponentRegistry.h"
#include "OutputChoices.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
class Page;
} // namespace Poppler
class PDFDoc;

namespace components {

// The program's own stand-in for the GflAx imaging component ("GflAx.GflAx"), with the
// members the program calls: it loads one page of a PDF as a picture and saves it.
// Pages are rendered with poppler (see PdfDocument.h).
class GflAx : public AutomationObject {
public:
    static constexpr int kSaveJpeg = 1;

    GflAx();
    ~GflAx() override;

    // The resolution pages load at: the same both ways, or across and down.
    void setEpsDpi(double dpi) { setEpsDpi(dpi, dpi); }
    void setEpsDpi(double across, double down) {
        epsDpi_ = across;
        epsDpiDown_ = down;
    }
    double EpsDpi() const { return epsDpi_; } // across
    double EpsDpiDown() const { return epsDpiDown_; }
    void setPage(int page) { page_ = page; }
    // What a saved page is made of: its box, size and turn, annotations (by default the crop
    // box with annotations, at EpsDpi).
    void setOutput(const OutputChoices& output) { output_ = output; }
    // The password of a document that needs one.
    void setPassword(const QByteArray& password) { password_ = password; }
    int Page() const { return page_; }
    void setSaveformat(int format) { saveformat_ = format; }
    int Saveformat() const { return saveformat_; }

    // Loads page Page of the PDF at path as the picture, at EpsDpi dots per inch across
    // and EpsDpiDown down. Whatever
    // was loaded before is released first, so after a failure nothing is loaded. Raises
    // RuntimeError with a clear text for a missing, unreadable or locked file, a page
    // beyond the document's end and a resolution that is not above 0 (or too large for a
    // page image). The parsed document is kept for the next call with the same, unchanged
    // file: one parse per file, not per page.
    // All checks happen here; the pixels themselves are rendered band by band while
    // saving, so a page at a high resolution never sits in memory whole.
    void LoadBitmap(const QString& path);

    // Saves the loaded picture (Saveformat 1, other formats raise) as a lossless 24-bit PCX
    // file under the path given, whatever its ending: the converter tells the kind of a
    // page image by its content. The picture is released afterwards,
    // whether the save succeeded or not; saving with nothing loaded raises.
    void saveBitmap(const QString& path);

    bool hasBitmap() const { return loaded_ != nullptr; }

private:
    void useDocument(const QString& path);

    double epsDpi_ = 72.0;
    double epsDpiDown_ = 72.0;
    int page_ = 1;
    int saveformat_ = kSaveJpeg;

    // The document last parsed, and which file in which state it came from.
    QString documentPath_;
    QDateTime documentModified_;
    qint64 documentSize_ = -1;
    std::shared_ptr<Poppler::Document> document_;
    std::shared_ptr<PDFDoc> core_; // the same document, read by poppler's own interface
    OutputChoices output_;
    QByteArray password_;

    std::unique_ptr<Poppler::Page> loaded_;
    int loadedPage_ = 0;
    double loadedDpi_ = 0.0;
    double loadedDpiDown_ = 0.0;
};

} // namespace components
