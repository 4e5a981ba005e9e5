/*
 * Reads the options that shape each page's output into one OutputChoices, through the two
 * callbacks of OutputOptionValues, and returns the first problem as a line of text or an empty
 * string. readOutputOptions calls readDevice, readResolution and readPixelsAndPage in that order
 * and stops at the first problem. readDevice replaces the whole of `out` with a preset, so it must
 * run first; the later readers then change single fields. readPixelsAndPage ends in
 * readPageOptions, whose last step checks the combined choices.
 */
#include "OutputOptions.h"

#include "DevicePresets.h"
#include "PageGeometry.h"

#include <QStringList>

#include <algorithm>

namespace {

// "W", "WxH" or "xH", each from 1 to the most a PCX file holds.
QString readSize(const QString& text, OutputChoices& out) {
    // The message is built once, so every rejected form returns the same text naming what was
    // given.
    const QString problem =
        QStringLiteral("--size needs W, WxH or xH in dots, each from 1 to %1, not '%2'")
            .arg(kLargestPcxSide)
            .arg(text);
    // Splitting on 'x' gives one part for "640" and two for "640x480" or "x480"; more than two
    // parts, as in "1x2x3", is rejected.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() > 2 || text.isEmpty())
        return problem;
    // An empty part stands for a side left out and reads as 0; a written part must pass
    // wholeNumber, so a written "0" is rejected.
    const auto side = [](const QString& part) {
        return part.isEmpty() ? std::optional<int>(0) : wholeNumber(part, kLargestPcxSide);
    };
    const auto width = side(parts.constFirst());
    const auto height = parts.size() == 2 ? side(parts.constLast()) : std::optional<int>(0);
    // "x" gives two empty sides and is rejected, and "640x" is rejected by its empty last part,
    // while "x480" gives width 0 and height 480.
    if (!width || !height || (*width == 0 && *height == 0) ||
        (parts.size() == 2 && parts.constLast().isEmpty()))
        return problem;
    out.width = *width;
    out.height = *height;
    return QString();
}

// --box, --size, --rotate, --trim, --invert, --packed and --no-annotations; the first
// problem found, or empty.
QString readPageOptions(const OutputOptionValues& parser, OutputChoices& out) {
    if (parser.isSet(QStringLiteral("box"))) {
        const auto box = pageBoxNamed(parser.value(QStringLiteral("box")));
        if (!box)
            return QStringLiteral("--box needs %1, not '%2'")
                .arg(pageBoxWords().join(QStringLiteral(", ")),
                     parser.value(QStringLiteral("box")));
        out.box = *box;
    }
    if (parser.isSet(QStringLiteral("size"))) {
        const QString problem = readSize(parser.value(QStringLiteral("size")), out);
        if (!problem.isEmpty())
            return problem;
    }
    if (parser.isSet(QStringLiteral("rotate"))) {
        const QString text = parser.value(QStringLiteral("rotate"));
        // Each accepted word maps to its PageTurn, and the text must match a row exactly.
        const std::pair<const char*, PageTurn> turns[] = {{"0", PageTurn::None},
                                                          {"90", PageTurn::Quarter},
                                                          {"180", PageTurn::Half},
                                                          {"270", PageTurn::ThreeQuarter},
                                                          {"auto", PageTurn::Auto}};
        const auto found = std::find_if(std::begin(turns), std::end(turns), [&](const auto& row) {
            return text == QLatin1String(row.first);
        });
        if (found == std::end(turns))
            return QStringLiteral("--rotate needs 90, 180, 270 or auto, not '%1'").arg(text);
        out.turn = found->second;
    }
    if (parser.isSet(QStringLiteral("trim"))) {
        const QString text = parser.value(QStringLiteral("trim"));
        constexpr int kMostMargin = 10000;
        // wholeNumber rejects both an empty text and "0", so a margin of 0 is taken here before
        // the range check.
        const auto dots = text.isEmpty() || text == QLatin1String("0")
                              ? std::optional<int>(0)
                              : wholeNumber(text, kMostMargin);
        if (!dots)
            return QStringLiteral("--trim needs a margin in dots from 0 to %1, not '%2'")
                .arg(kMostMargin)
                .arg(text);
        out.trim = *dots;
    }
    // These flags only switch their field one way; leaving a flag out keeps the value the preset
    // or the defaults already had.
    if (parser.isSet(QStringLiteral("invert")))
        out.invert = true;
    if (parser.isSet(QStringLiteral("packed")))
        out.packed = true;
    if (parser.isSet(QStringLiteral("no-annotations")))
        out.annotations = false;
    // This last check looks at the choices as a whole, after every single option has been read.
    return choicesProblem(out);
}

} // namespace

OutputOptionValues OutputOptionValues::from(const QHash<QString, QString>& options) {
    // Each lambda holds its own copy of the table, so the returned value does not need the table
    // to outlive it.
    return {[options](const QString& name) { return options.contains(name); },
            [options](const QString& name) { return options.value(name); }};
}

std::optional<int> wholeNumber(const QString& text, int most) {
    // Only ASCII digits pass here: isDigit also accepts digits of other scripts, which the check
    // against 127 shuts out, and a sign or space fails.
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    bool ok = false;
    // toInt fails on an empty text or one too large for an int; leading zeros are accepted, so
    // "007" gives 7.
    const int value = text.toInt(&ok);
    // 0 lies outside the range, so callers that allow zero have to check for it before calling.
    if (!ok || value < 1 || value > most)
        return std::nullopt;
    return value;
}

std::optional<QString> resolutionValue(const QString& text) {
    // Each part is rewritten from its number, so "0300" becomes "300" and "0204x196" becomes
    // "204x196"; an empty part, as in "x196", fails wholeNumber.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() > 2)
        return std::nullopt;
    QStringList numbers;
    for (const QString& part : parts) {
        const auto dpi = wholeNumber(part, kMostDpi);
        if (!dpi)
            return std::nullopt;
        numbers << QString::number(*dpi);
    }
    return numbers.join(QLatin1Char('x'));
}

QString readDevice(const OutputOptionValues& options, OutputChoices& out) {
    if (!options.isSet(QStringLiteral("device")))
        return QString();
    // The preset first; the options given with it change single values.
    const QString name = options.value(QStringLiteral("device"));
    const DevicePreset* preset = devicePresetNamed(name);
    if (!preset)
        return QStringLiteral("unknown device '%1' (%2, or list)")
            .arg(name, devicePresetNames().join(QStringLiteral(", ")));
    // The whole choices are replaced, so anything read into `out` before this call is lost.
    out = preset->choices;
    return QString();
}

QString readResolution(const OutputOptionValues& options, OutputChoices& out) {
    if (!options.isSet(QStringLiteral("resolution")))
        return QString();
    const QString text = options.value(QStringLiteral("resolution"));
    const auto dpi = resolutionValue(text);
    if (!dpi)
        return QStringLiteral("--resolution needs a whole number from 1 to %1 (or XxY, "
                              "each from 1 to %1), not '%2'")
            .arg(kMostDpi)
            .arg(text);
    out.resolution = *dpi;
    return QString();
}

QString readPixelsAndPage(const OutputOptionValues& options, OutputChoices& out) {
    const auto isSet = [&](const char* name) { return options.isSet(QLatin1String(name)); };
    const auto value = [&](const char* name) { return options.value(QLatin1String(name)); };
    // Counts the pixel kinds given; two or more, such as --mono with --gray, is a problem.
    const int modes = int(isSet("mono")) + int(isSet("dither")) + int(isSet("gray"));
    if (modes > 1)
        return QStringLiteral("choose one of --mono, --dither and --gray");
    // A pixel kind given with a preset replaces the preset's.
    if (modes > 0 || isSet("colors")) {
        // The preset's pixel kind, palette, palette dithering and threshold are cleared together,
        // so none of them mixes with what the options ask for.
        out.pixels = PixelMode::AsRendered;
        out.colors = 0;
        out.ditherPalette = false;
        out.threshold = -1;
    }
    if (modes > 0)
        out.pixels = isSet("mono")     ? PixelMode::Mono
                     : isSet("dither") ? PixelMode::Dither
                                       : PixelMode::Gray;
    if (isSet("colors")) {
        const QString text = value("colors");
        if (text != QLatin1String("256") && text != QLatin1String("16") &&
            text != QLatin1String("2"))
            return QStringLiteral("--colors needs 256, 16 or 2, not '%1'").arg(text);
        if (isSet("mono") || isSet("gray"))
            return QStringLiteral("--colors cannot go with --mono or --gray");
        // For "2", colors stays 0: with --dither the mode stays Dither, and with no pixel kind
        // given it becomes Mono.
        if (text == QLatin1String("2")) {
            // Two colours are black and white: --mono, or --dither with --dither.
            if (out.pixels == PixelMode::AsRendered)
                out.pixels = PixelMode::Mono;
        } else {
            // "16" with --dither gives AsRendered, colors 16 and ditherPalette true.
            out.colors = text.toInt();
            out.pixels = PixelMode::AsRendered; // --dither dithers onto the palette
            out.ditherPalette = isSet("dither");
        }
    }
    if (isSet("threshold")) {
        const QString text = value("threshold");
        // "0" is taken before wholeNumber, which starts at 1.
        const auto percent =
            text == QLatin1String("0") ? std::optional<int>(0) : wholeNumber(text, 100);
        if (!percent)
            return QStringLiteral("--threshold needs a percentage from 0 to 100, not '%1'")
                .arg(text);
        // Mono can come from --mono, from --colors 2, or from a preset's choices left unchanged
        // because no pixel option was given.
        if (out.pixels != PixelMode::Mono || out.colors > 0)
            return QStringLiteral("--threshold goes with --mono (or --colors 2) only");
        out.threshold = *percent;
    }
    if (isSet("dcx"))
        out.dcx = true;
    return readPageOptions(options, out);
}

QString readOutputOptions(const OutputOptionValues& options, OutputChoices& out) {
    // Each reader changes `out` in place, and the first non-empty problem ends the loop before
    // later readers run.
    for (const auto read : {readDevice, readResolution, readPixelsAndPage}) {
        const QString problem = read(options, out);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}
