#pragma once

#include "RasteriserContext.h"

#include <QString>

// What sets one script-driven renderer apart from the other: the installation subfolder
// copied into the run's folder as the working folder, the script in it, where the script
// leaves the page images, and the step numbers that differ.
//
// Step numbers appear in the error boxes users see; they never change.
struct ScriptMethod {
    QString procedure;      // the name shown in error boxes, e.g. "PDF_To_JPG_GS"
    QString folderName;     // "ps": <installation>/ps is copied to <run folder>/ps
    QString scriptName;     // without extension; scriptExtension() is added
    QString imageSubfolder; // inside the working folder; empty: the working folder itself
    QString imagePrefix;    // the page images there begin so ("current"; empty: any name)
    int resetStep;          // "no pages yet"
    bool resetBeforeTest;   // reset before the first-page test (else in the all-pages branch)
    int firstPageTestStep;  // the test of "Convert First Page Only"
    int firstPageFlagStep;  // the first page counts as created
    int firstPageCopyStep;  // the first page is taken alone
};

// ".bat" on Windows, ".sh" elsewhere.
QString scriptExtension();

// "-" and the page number, at least three digits: 1 -> "-001", 1000 -> "-1000".
QString pageSuffix(int page);
// The name of a page image in the run's page folder: the page number alone, five digits
// at least, and the ending the script gave it: 1, ".ppm" -> "00001.ppm".
QString pageImageName(int page, const QString& ending);

// Renders source through the method's script: copies the installation folder into the
// run's folder, places the document there as current.pdf and runs the script. While it
// runs, every page image that is complete (the next one exists, or the script has ended)
// is moved to ctx.state.pageFolder as <base>-001.ppm ... (keeping the ending the script gave
// it: .ppm, .pgm, .pbm or .jpg, see PageImageNames.h) and handed to ctx.pages. With
// "Convert First Page Only" the script is ended once the first page is complete.
// Every step is trapped: an error shows its box and the next step runs.
void renderWithScript(const QString& source, RasteriserContext& ctx, const ScriptMethod& method);
