#pragma once

#include "RunInterfaces.h"

#include <QString>

// Everything a renderer reads and writes during one call.
struct RasteriserContext {
    RunState& state;
    const RunChoices& choices;
    RunFeedback& feedback;
};

// Renders one PDF into JPEG page images in ctx.state.outputFolder and sets
// ctx.state.pagesCreated.
using Rasteriser = void (*)(const QString& source, RasteriserContext& ctx);
