#pragma once

#include "CorePdf.h"
#include "RasteriserContext.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// A document as the renderers find it before they start: opened (with its password, when
// it needs one), and the boxes of the pages to render.
struct DocumentAccess {
    bool refused = false; // ctx.state.refusal says why
    std::optional<QByteArray> password;
    int pageCount = 0; // 0: poppler cannot read it (the renderer may still, or says why)
    // Pages first..last (first at index 0), when it could be read.
    int firstPage = 1;
    std::vector<components::PageBoxes> pages;
};

// Opens source for the run: a document that needs a password gets the one ctx.passwords
// gives (asked once); without one it is refused with "password required", with one that
// does not open it "wrong password". A page among first..last (last 0: the end) whose box
// is empty or inverted refuses it too, with the page and the box. A document poppler
// cannot read at all is not refused here: its renderer says why.
DocumentAccess openForRendering(const QString& source, RasteriserContext& ctx);
