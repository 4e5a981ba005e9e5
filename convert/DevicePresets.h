#pragma once

#include "OutputChoices.h"

#include <QString>

#include <vector>

// A device's whole combination of choices under one name. The command line's --device, its
// --help and manual page, the README and the window read this one table.
struct DevicePreset {
    QString name;  // "fax-fine"
    QString label; // "Fax, fine (204 x 196 dpi, DCX)"
    // Where its figures come from.
    QString source;
    OutputChoices choices; // what it sets (its name in `device`)
};

// Every preset, in the order they are listed.
const std::vector<DevicePreset>& devicePresets();

// The preset of that name, or none.
const DevicePreset* devicePresetNamed(const QString& name);

// The names, in table order.
QStringList devicePresetNames();

// What a preset sets, as options: "--size 1728 -r 204x196 --mono --dcx".
QString presetOptionsText(const OutputChoices& choices);
