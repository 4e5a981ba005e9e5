#pragma once

#include "ConversionRun.h"

#include <QString>

#include <optional>

// What the command line checks of each document before a renderer starts on it, so that a
// file that cannot be converted as asked fails at once, with what is wrong with it:
// missing, a folder, not a regular file (a FIFO, a device), unreadable; a page range past
// the document's last page; more pages than a DCX file holds (--dcx); a page too large for
// a PCX file at the chosen resolution.
struct InputCheck {
    int firstPage = 1;
    int lastPage = 0;   // 0: to the document's end
    bool dcx = false;   // the pages become one DCX file
    double dpi = 144;   // the resolution the pages are rendered at (across)
    double dpiDown = 0; // the same down, where it differs (XxY); 0: as across
    OutputChoices output; // the box, and a size the pages are rendered to
    // Whether a file that is missing, a folder, not a regular file or unreadable is refused
    // here; the window leaves those to the renderer, which says "Could not create PCX on".
    bool checksFile = true;

    std::optional<SourceRefusal> operator()(const QString& source) const;
};

// The check for pages first..last (last 0: to the end) made as `output` asks.
InputCheck inputCheckFor(const OutputChoices& output, int firstPage, int lastPage);

// A PCX file holds at most this many pixels across and down.
constexpr int kMostPcxPixels = 65535;
// The pixels a length of `points` (1/72 inch) gives at `dpi`.
int pixelsAt(double points, double dpi);
// The highest whole resolution at which `points` stays within a PCX file's limit.
int mostDpiFor(double points);
