#pragma once

#include "RasteriserContext.h"

#include <QString>

// Renders a PDF through Acrobat's automation objects ("AcroExch.app", "AcroExch.PDDoc"):
// the document's JavaScript object saves its pages (its "JPEG" conversion; the program's own
// stand-in writes them lossless, see AcrobatStandIn.h) named after the document
// (<base>.jpg for one page, <base>_Page_0001.jpg ... for more) in
// ctx.state.pageFolder, each handed on as soon as it is written. A file Acrobat cannot open is
// passed over without a box.
void PDF_To_JPG_Acro(const QString& source, RasteriserContext& ctx);
