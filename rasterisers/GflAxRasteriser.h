#pragma once

#include "RasteriserContext.h"

#include <QString>

// Renders a PDF through the GflAx imaging component ("GflAx.GflAx"), one page per call of
// LoadBitmap/saveBitmap: pages 1 .. the number in the pages box (rounded half to even; a
// number above 32767 is refused with a message), each at the resolution in the resolution
// box (read again for every page), saved as <base><n>.jpg in ctx.state.pageFolder (lossless by the
// program's own stand-in, see GflAxStandIn.h) and handed on at once. Pages beyond the document's
// end show their error boxes like any other failing page.
void PDF_To_JPG_GFAX(const QString& source, RasteriserContext& ctx);
