/*
 * Builds the fixed table of device presets, each a name, a label, a line on the device's format,
 * and the OutputChoices it sets, and turns a set of choices back into option text. The table is
 * built once, on first use, and held for the program's lifetime, so the references and pointers
 * handed out stay valid. Lookups by name are a linear pass over it.
 */
#include "DevicePresets.h"

#include <QStringList>

namespace {

// Only size, resolution and one-bit pixels are set; every other field keeps its OutputChoices
// default.
OutputChoices oneBit(int width, int height, const QString& resolution) {
    OutputChoices c;
    c.width = width;
    c.height = height;
    c.resolution = resolution;
    c.pixels = PixelMode::Mono;
    return c;
}

// Height 0 leaves the page height open, so only the 1728-dot width is fixed, and pages go into a
// DCX file.
OutputChoices fax(const QString& resolution) {
    OutputChoices c = oneBit(1728, 0, resolution);
    c.dcx = true;
    return c;
}

// Labels add PageTurn::Auto on top of the one-bit choices.
OutputChoices label(int width, int height, const QString& resolution) {
    OutputChoices c = oneBit(width, height, resolution);
    c.turn = PageTurn::Auto;
    return c;
}

// Sets only the colour count, leaving size, resolution and pixels at their defaults.
OutputChoices palette(int colors) {
    OutputChoices c;
    c.colors = colors;
    return c;
}

std::vector<DevicePreset> presetRows() {
    std::vector<DevicePreset> rows{
        {QStringLiteral("fax-fine"), QStringLiteral("Fax, fine (204 x 196 dpi, DCX)"),
         QStringLiteral("ITU-T T.4: 1728 dots on a 215 mm line, 7.7 lines per mm (fine); "
                        "204 x 196 dpi as fax software writes it"),
         fax(QStringLiteral("204x196"))},
        {QStringLiteral("fax-normal"), QStringLiteral("Fax, normal (204 x 98 dpi, DCX)"),
         QStringLiteral("ITU-T T.4: 1728 dots on a 215 mm line, 3.85 lines per mm (normal)"),
         fax(QStringLiteral("204x98"))},
        {QStringLiteral("label-4x6-203"), QStringLiteral("Label 4 x 6 in, 203 dpi"),
         QStringLiteral("8 dots per mm print heads (203 dpi): 4 x 6 in is 812 x 1218 dots"),
         label(812, 1218, QStringLiteral("203"))},
        {QStringLiteral("label-4x6-300"), QStringLiteral("Label 4 x 6 in, 300 dpi"),
         QStringLiteral("12 dots per mm print heads (300 dpi): 4 x 6 in is 1200 x 1800 dots"),
         label(1200, 1800, QStringLiteral("300"))},
        {QStringLiteral("label-2x1-203"), QStringLiteral("Label 2 x 1 in, 203 dpi"),
         QStringLiteral("8 dots per mm print heads (203 dpi): 2 x 1 in is 406 x 203 dots"),
         label(406, 203, QStringLiteral("203"))},
        {QStringLiteral("ega-16"), QStringLiteral("EGA, 16 colours (four planes)"),
         QStringLiteral("the EGA's 16 colours out of 64, stored as four bit planes"),
         palette(16)},
        {QStringLiteral("vga-256"), QStringLiteral("VGA, 256 colours"),
         QStringLiteral("the VGA's 256-colour mode (mode 13h), palette after the pixels"),
         palette(256)},
    };
    // Each preset's choices name that preset as their device.
    for (DevicePreset& row : rows)
        row.choices.device = row.name;
    return rows;
}

} // namespace

const std::vector<DevicePreset>& devicePresets() {
    // A function-local static, built on the first call only; later calls return the same vector.
    static const std::vector<DevicePreset> rows = presetRows();
    return rows;
}

// Returns a pointer into the static table, or nullptr for an unknown name; names are compared
// exactly, letter case included.
const DevicePreset* devicePresetNamed(const QString& name) {
    for (const DevicePreset& row : devicePresets())
        if (row.name == name)
            return &row;
    return nullptr;
}

QStringList devicePresetNames() {
    QStringList names;
    for (const DevicePreset& row : devicePresets())
        names << row.name;
    return names;
}

// Lists only choices that differ from the defaults: a Crop box, an empty resolution, no turn, a
// negative trim or threshold, zero colours and annotations left on add nothing, and the words keep
// the fixed order below.
QString presetOptionsText(const OutputChoices& c) {
    QStringList words;
    if (c.box != PageBox::Crop)
        words << QStringLiteral("--box ") + pageBoxWord(c.box);
    // Each side is written only when positive: 812 by 1218 gives "--size 812x1218", and the fax
    // width 1728 with height 0 gives "--size 1728".
    if (c.sized())
        words << QStringLiteral("--size ") +
                     (c.width > 0 ? QString::number(c.width) : QString()) +
                     (c.height > 0 ? QStringLiteral("x") + QString::number(c.height) : QString());
    if (!c.resolution.isEmpty())
        words << QStringLiteral("-r ") + c.resolution;
    switch (c.turn) {
    case PageTurn::Quarter:
        words << QStringLiteral("--rotate 90");
        break;
    case PageTurn::Half:
        words << QStringLiteral("--rotate 180");
        break;
    case PageTurn::ThreeQuarter:
        words << QStringLiteral("--rotate 270");
        break;
    case PageTurn::Auto:
        words << QStringLiteral("--rotate auto");
        break;
    case PageTurn::None:
        break;
    }
    if (c.trim >= 0)
        words << QStringLiteral("--trim=") + QString::number(c.trim);
    // Each of the converter's option words for the pixel mode is written with one extra leading
    // dash.
    const QStringList pixels = converterOptionsFor(c.pixels);
    for (const QString& option : pixels)
        words << QLatin1Char('-') + option;
    if (c.colors > 0)
        words << QStringLiteral("--colors ") + QString::number(c.colors);
    if (c.threshold >= 0)
        words << QStringLiteral("--threshold ") + QString::number(c.threshold);
    if (c.invert)
        words << QStringLiteral("--invert");
    if (c.packed)
        words << QStringLiteral("--packed");
    if (!c.annotations)
        words << QStringLiteral("--no-annotations");
    if (c.dcx)
        words << QStringLiteral("--dcx");
    return words.join(QLatin1Char(' '));
}
