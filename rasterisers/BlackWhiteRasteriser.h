#pragma once

#include "RasteriserContext.h"

#include <QString>

// Renders a PDF into black-and-white pages through the installation's bw/convert script.
void PDF_To_JPG_BW(const QString& source, RasteriserContext& ctx);
