#pragma once

#include "DevicePresets.h"
#include "OutputChoices.h"
#include "PcxKinds.h"

#include <QHash>
#include <QString>

// The converter's own cut of black and white, in percent.
constexpr int kDefaultThreshold = 50;
// The program's own resolution, as the boxes show it.
QString defaultResolutionText(); // "144"

// What the window's output frame holds, as plain values.
struct OutputControls {
    QString device; // the preset chosen, by name ("fax-fine"); empty: Custom
    PcxKind kind = PcxKind::Colour;
    int threshold = kDefaultThreshold; // percent; counts for black and white (1 bit) only
    QString resolution = defaultResolutionText(); // as --resolution takes it: "300", "204x196"
    bool dcx = false;
    bool operator==(const OutputControls& o) const {
        return device == o.device && kind == o.kind && threshold == o.threshold &&
               resolution == o.resolution && dcx == o.dcx;
    }
};

// The controls as a preset sets them.
OutputControls controlsFor(const DevicePreset& preset);

// The command-line options the controls stand for, by long name (a flag's value is
// empty): the preset's name, then every value that is not the program's own, so that a
// preset with its own values makes exactly what --device NAME makes. What a preset sets
// beyond the controls (a page size, a turn) counts only while it is chosen.
QHash<QString, QString> commandLineOptionsFor(const OutputControls& controls);

// The choices the controls make, read from those options as the command line reads them.
OutputChoices outputChoicesFor(const OutputControls& controls);
