#pragma once

#include "RasteriserContext.h"
#include "RenderMethods.h"

// The renderer of each method: PDF_To_JPG_GS, PDF_To_JPG_BW, PDF_To_JPG_Acro or
// PDF_To_JPG_GFAX.
Rasteriser rasteriserFor(RenderMethod method);
