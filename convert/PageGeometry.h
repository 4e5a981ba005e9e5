#pragma once

#include "OutputChoices.h"

// The size of a page's chosen box in points (1/72 inch), as it is shown: after the
// page's own rotation (/Rotate).
struct PagePoints {
    double width = 0.0;
    double height = 0.0;
};

// Resolutions across and down, in dots per inch.
struct DpiPair {
    double across = 0.0;
    double down = 0.0;
    bool operator==(const DpiPair& o) const { return across == o.across && down == o.down; }
};

// How one page is rendered and what its PCX header says, before the converter turns it.
struct PageGeometry {
    // The page is turned a quarter (90 or 270 degrees) once rendered: it is rendered with
    // the resolutions across and down swapped, so that they are right once turned.
    bool quarterTurn = false;
    DpiPair render; // the page as rendered, unturned
    // The page's size as rendered, unturned, when a size was asked for (the renderer
    // renders exactly these dots); 0 x 0: the renderer's own rounding of the page at
    // `render`.
    int width = 0;
    int height = 0;
    // What the PCX header says once the page is turned, where it differs from `render`
    // (a size asked for with a resolution: the resolution asked for); 0: the render's.
    DpiPair header;
    bool operator==(const PageGeometry& o) const {
        return quarterTurn == o.quarterTurn && render == o.render && width == o.width &&
               height == o.height && header == o.header;
    }
};

// The resolution the choices ask for, across and down (144 when none is asked for).
DpiPair askedDpi(const OutputChoices& choices);

// The page's turn: a quarter for 90 and 270, and for Auto when the page's orientation is
// not the one wanted (portrait; with a size, the size's own). A square page is never turned
// by Auto.
bool turnsQuarter(const PagePoints& page, const OutputChoices& choices);

// How to render a page whose box measures `page`. With a size, the page is scaled to fit
// it: --size W makes the page W dots across exactly, --size xH H dots down, --size WxH
// fits inside both, the side that limits it exactly and the other rounded (the converter
// centres it on white). Without a resolution the dots are square and the header gives the
// resolution that results; with one, the dots keep its shape and the header gives it.
PageGeometry pageGeometry(const PagePoints& page, const OutputChoices& choices);

// A PCX file holds at most this many dots a side.
constexpr int kLargestPcxSide = 65535;
