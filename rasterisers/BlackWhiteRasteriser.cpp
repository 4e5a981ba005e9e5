#include "BlackWhiteRasteriser.h"

#include "ScriptRasteriser.h"

void PDF_To_JPG_BW(const QString& source, RasteriserContext& ctx) {
    // The script writes the pages into the subfolder current/, which it creates itself.
    static const ScriptMethod method{QStringLiteral("PDF_To_JPG_BW"),
                                     QStringLiteral("bw"),
                                     QStringLiteral("convert"),
                                     QStringLiteral("current"),
                                     QString(),
                                     /*resetStep*/ 140,
                                     /*resetBeforeTest*/ false,
                                     /*firstPageTestStep*/ 134,
                                     /*firstPageFlagStep*/ 136,
                                     /*firstPageCopyStep*/ 138};
    renderWithScript(source, ctx, method);
}
