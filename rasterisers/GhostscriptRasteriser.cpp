/*
 * Renders a PDF with Ghostscript by describing the installation's ps/pdf2tiff script to
 * renderWithScript, which runs the script and collects its page images.
 */
#include "GhostscriptRasteriser.h"

#include "ScriptRasteriser.h"

// With resetBeforeTest set, the pages-created flag is cleared before the first-page choice is
// read, so it is cleared whether or not only the first page is wanted.
void PDF_To_JPG_GS(const QString& source, RasteriserContext& ctx) {
    // The script leaves current00001.pcx ... beside current.pdf.
    static const ScriptMethod method{QStringLiteral("PDF_To_JPG_GS"),
                                     QStringLiteral("ps"),
                                     QStringLiteral("pdf2tiff"),
                                     QString(),
                                     QStringLiteral("current"),
                                     /*resetStep*/ 134,
                                     /*resetBeforeTest*/ true,
                                     /*firstPageTestStep*/ 136,
                                     /*firstPageFlagStep*/ 138,
                                     /*firstPageCopyStep*/ 140};
    renderWithScript(source, ctx, method);
}
