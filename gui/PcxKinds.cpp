/*
 * Holds the window's one table of PCX kinds and looks rows up by kind or by setting word. Each row
 * carries its setting word, its label, its command-line options and whether it takes a threshold.
 * pcxKindOf goes the other way, from choices such as a preset's to a kind.
 */
#include "PcxKinds.h"

namespace {

std::vector<PcxKindRow> kindRows() {
    return {
        {PcxKind::Colour, QStringLiteral("24-bit"), QStringLiteral("24-bit colour"), {}, false},
        {PcxKind::Grey, QStringLiteral("grey"), QStringLiteral("8-bit grey"),
         {{QStringLiteral("gray"), QString()}}, false},
        {PcxKind::Colours256, QStringLiteral("256"), QStringLiteral("256 colours"),
         {{QStringLiteral("colors"), QStringLiteral("256")}}, false},
        {PcxKind::Colours16, QStringLiteral("16"), QStringLiteral("16 colours"),
         {{QStringLiteral("colors"), QStringLiteral("16")}}, false},
        {PcxKind::BlackWhite, QStringLiteral("mono"), QStringLiteral("Black and white (1 bit)"),
         {{QStringLiteral("mono"), QString()}}, true},
        {PcxKind::Dithered, QStringLiteral("dither"), QStringLiteral("Black and white dithered"),
         {{QStringLiteral("dither"), QString()}}, false},
    };
}

} // namespace

const std::vector<PcxKindRow>& pcxKinds() {
    // Built once, on the first call; every reference handed out points into this vector from then
    // on.
    static const std::vector<PcxKindRow> rows = kindRows();
    return rows;
}

const PcxKindRow& pcxKindRow(PcxKind kind) {
    for (const PcxKindRow& row : pcxKinds())
        if (row.kind == kind)
            return row;
    // A kind with no row falls back to the first one, 24-bit colour.
    return pcxKinds().front();
}

std::optional<PcxKind> pcxKindNamed(const QString& word) {
    for (const PcxKindRow& row : pcxKinds())
        if (row.word == word)
            return row.kind;
    // An unknown word gives no kind, and each caller picks its own fallback.
    return std::nullopt;
}

PcxKind pcxKindOf(const OutputChoices& choices) {
    // A colour count wins over the pixel mode, so colors 256 with Mono pixels still gives
    // Colours256. Any other count falls through to the pixel mode, and AsRendered gives 24-bit
    // colour.
    if (choices.colors == 256)
        return PcxKind::Colours256;
    if (choices.colors == 16)
        return PcxKind::Colours16;
    switch (choices.pixels) {
    case PixelMode::Mono:
        return PcxKind::BlackWhite;
    case PixelMode::Dither:
        return PcxKind::Dithered;
    case PixelMode::Gray:
        return PcxKind::Grey;
    case PixelMode::AsRendered:
        break;
    }
    return PcxKind::Colour;
}
