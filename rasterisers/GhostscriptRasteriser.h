#pragma once

#include "RasteriserContext.h"

#include <QString>

// Renders a PDF with Ghostscript through the installation's ps/pdf2tiff script.
void PDF_To_JPG_GS(const QString& source, RasteriserContext& ctx);
