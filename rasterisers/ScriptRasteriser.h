#pragma once

#include "RasteriserContext.h"

#include <QString>

// What sets one script-driven renderer apart from the other: the installation subfolder
// copied into TEMP as the working folder, the script in it, where the script leaves the
// page images and the step numbers that differ.
struct ScriptMethod {
    QString procedure;      // the name shown in error boxes, e.g. "PDF_To_JPG_GS"
    QString folderName;     // "ps": <installation>/ps is copied to TEMP/ps
    QString scriptName;     // without extension; scriptExtension() is added
    QString imageSubfolder; // inside the working folder; empty: the working folder itself
    QString imagePattern;   // the page images there, e.g. "current*.jpg"
    int firstPageCopyStep;  // the step that copies the first page alone
};

// ".bat" on Windows, ".sh" elsewhere.
QString scriptExtension();

// "-" and the page number, at least three digits: 1 -> "-001", 1000 -> "-1000".
QString pageSuffix(int page);

// The file name of the source cut before its first dot: "a.b.c.pdf" -> "a".
QString documentBaseName(const QString& source);

// Renders source through the method's script: copies the installation folder to TEMP,
// places the document there as current.pdf, runs the script and waits for it, copies
// the pages to ctx.state.outputFolder as <base>-001.jpg ... and cleans the working folder.
// Every step is trapped: an error shows its box and the next step runs.
void renderWithScript(const QString& source, RasteriserContext& ctx, const ScriptMethod& method);
