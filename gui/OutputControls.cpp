/*
 * Translates between a device preset, the output frame's plain values and the converter's choices.
 * A preset fills the controls through controlsFor, and commandLineOptionsFor turns the controls
 * into long-name options. outputChoicesFor then reads those options back with readOutputOptions,
 * so the window and the command line reach their choices by the same path.
 */
#include "OutputControls.h"

#include "OutputOptions.h"

// Built from kDefaultDpi, so the boxes' default text and the comparison in commandLineOptionsFor
// stay the same value.
QString defaultResolutionText() {
    return QString::number(kDefaultDpi);
}

OutputControls controlsFor(const DevicePreset& preset) {
    const OutputChoices& c = preset.choices;
    OutputControls controls;
    controls.device = preset.name;
    controls.kind = pcxKindOf(c);
    // A negative threshold or an empty resolution means the preset sets none, so the control keeps
    // its default.
    if (c.threshold >= 0)
        controls.threshold = c.threshold;
    if (!c.resolution.isEmpty())
        controls.resolution = c.resolution;
    controls.dcx = c.dcx;
    return controls;
}

QHash<QString, QString> commandLineOptionsFor(const OutputControls& controls) {
    QHash<QString, QString> options;
    if (!controls.device.isEmpty())
        options.insert(QStringLiteral("device"), controls.device);
    const PcxKindRow& kind = pcxKindRow(controls.kind);
    options.insert(kind.options);
    // Example: black and white at 60 with DCX gives {"mono":"", "threshold":"60", "dcx":""}. At 50
    // the threshold is left out, and for a kind that takes no threshold it never appears.
    if (kind.takesThreshold && controls.threshold != kDefaultThreshold)
        options.insert(QStringLiteral("threshold"), QString::number(controls.threshold));
    // An unreadable resolution becomes empty and is left out, as is one equal to the default text.
    const QString resolution = resolutionValue(controls.resolution).value_or(QString());
    if (!resolution.isEmpty() && resolution != defaultResolutionText())
        options.insert(QStringLiteral("resolution"), resolution);
    if (controls.dcx)
        options.insert(QStringLiteral("dcx"), QString());
    return options;
}

OutputChoices outputChoicesFor(const OutputControls& controls) {
    OutputChoices choices;
    // The controls hold nothing the options refuse; should they, the program's own choices
    // are the safe ones to make.
    if (!readOutputOptions(OutputOptionValues::from(commandLineOptionsFor(controls)), choices)
             .isEmpty())
        return OutputChoices();
    return choices;
}
