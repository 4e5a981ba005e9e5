#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
class Page;
} // namespace Poppler

namespace components {

// The stand-ins render with poppler through its Qt 6 binding: it renders straight into a
// QImage (the program's own image type),
// it comes from the same Qt library family the program is built on, and no other rendering
// library or conversion step is needed in between.

// Parses a PDF and sets it up for rendering page images (hard-edged graphics and text on
// white paper, like the Ghostscript methods' pages). nullptr when poppler cannot read the file at
// all (missing, not a PDF). A document that needs a password comes back locked (isLocked()).
std::shared_ptr<Poppler::Document> loadPdf(const QString& path,
                                           const QByteArray& password = QByteArray());

// Page `page` (1-based) of the document; raises RuntimeError 75 when poppler cannot read it.
std::unique_ptr<Poppler::Page> readablePage(Poppler::Document& document, int page);

// The document at path as loadPdf gives it, parsed once for all the questions asked about
// it in a row (its page count and page sizes before rendering, how to split it among
// renderers): the last document asked about is kept. null when it cannot be read or needs
// a password. For the main thread only.
std::shared_ptr<Poppler::Document> recentPdf(const QString& path);

// The page count of recentPdf(path); 0 when it cannot be read or needs a password.
int pdfPageCount(const QString& path);

// How many parses loadPdf has done in this process; lets tests check that a document is
// parsed once, not once per page.
int pdfParseCount();

// True when the file starts with a PDF header (within its first 1024 bytes) and ends with
// an end-of-file marker (within its last 1024 bytes). A truncated file fails, even when
// poppler could still read some of its pages.
bool hasCompletePdfStructure(const QString& path);

} // namespace components
