/*
 * Maps each render method to its renderer function, so callers pick a renderer by enum and call it
 * through the shared Rasteriser signature.
 */
#include "RasteriserFor.h"

#include "AcrobatRasteriser.h"
#include "BlackWhiteRasteriser.h"
#include "GflAxRasteriser.h"
#include "GhostscriptRasteriser.h"

Rasteriser rasteriserFor(RenderMethod method) {
    switch (method) {
    case RenderMethod::Ghostscript:
        return &PDF_To_JPG_GS;
    case RenderMethod::BlackWhite:
        return &PDF_To_JPG_BW;
    case RenderMethod::Acrobat:
        return &PDF_To_JPG_Acro;
    case RenderMethod::GflAx:
        return &PDF_To_JPG_GFAX;
    }
    // Reached only for a value outside the four cases; callers then get a null renderer.
    return nullptr;
}
