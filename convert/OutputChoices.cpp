/*
 * Maps page boxes to command-line words through one table, and turns OutputChoices into the
 * converter's arguments and a one-line check. kBoxWords drives all three box functions, so its row
 * order is the order pageBoxWords lists.
 */
#include "OutputChoices.h"

namespace {

struct BoxWord {
    PageBox box;
    const char* word;
};
constexpr BoxWord kBoxWords[] = {{PageBox::Crop, "crop"},
                                 {PageBox::Media, "media"},
                                 {PageBox::Trim, "trim"},
                                 {PageBox::Bleed, "bleed"},
                                 {PageBox::Art, "art"}};

// Returns empty for PageTurn::None, which is how converterOptionsFor leaves out "-rotate".
QString turnWord(const OutputChoices& choices) {
    switch (choices.turn) {
    case PageTurn::Quarter:
        return QStringLiteral("90");
    case PageTurn::Half:
        return QStringLiteral("180");
    case PageTurn::ThreeQuarter:
        return QStringLiteral("270");
    // Landscape only when both sides are given and width exceeds height: 1728x1200 gives
    // "auto-landscape", while 1728x0 gives "auto".
    case PageTurn::Auto:
        // Towards the size asked for; portrait without one.
        return choices.width > 0 && choices.height > 0 && choices.width > choices.height
                   ? QStringLiteral("auto-landscape")
                   : QStringLiteral("auto");
    case PageTurn::None:
        break;
    }
    return QString();
}

} // namespace

QStringList pageBoxWords() {
    QStringList words;
    for (const BoxWord& row : kBoxWords)
        words << QLatin1String(row.word);
    return words;
}

QString pageBoxWord(PageBox box) {
    for (const BoxWord& row : kBoxWords)
        if (row.box == box)
            return QLatin1String(row.word);
    return QString();
}

// The match is exact and case-sensitive: "Crop" gives no box.
std::optional<PageBox> pageBoxNamed(const QString& word) {
    for (const BoxWord& row : kBoxWords)
        if (word == QLatin1String(row.word))
            return row.box;
    return std::nullopt;
}

QStringList converterOptionsFor(PixelMode mode) {
    switch (mode) {
    case PixelMode::Mono:
        return {QStringLiteral("-mono")};
    case PixelMode::Dither:
        return {QStringLiteral("-dither")};
    case PixelMode::Gray:
        return {QStringLiteral("-gray")};
    // AsRendered adds no option, leaving the converter's own output.
    case PixelMode::AsRendered:
        break;
    }
    return {};
}

// Options are appended in a fixed order, so equal choices give the same list.
QStringList converterOptionsFor(const OutputChoices& choices) {
    QStringList args = converterOptionsFor(choices.pixels);
    if (choices.colors > 0)
        args << QStringLiteral("-colors") << QString::number(choices.colors);
    if (choices.ditherPalette)
        args << QStringLiteral("-dither");
    if (choices.threshold >= 0)
        args << QStringLiteral("-threshold") << QString::number(choices.threshold);
    // A page image records a square resolution itself; XxY is passed on for one that
    // records none.
    if (choices.resolution.contains(QLatin1Char('x')))
        args << QStringLiteral("-dpi") << choices.resolution;
    // Rendered to a size at a resolution asked for: the header gives that resolution.
    if (choices.sized() && !choices.resolution.isEmpty())
        args << QStringLiteral("-dpi-out") << choices.resolution;
    const QString turn = turnWord(choices);
    if (!turn.isEmpty())
        args << QStringLiteral("-rotate") << turn;
    // The page is rendered to fit the size; the rest of it is white around the page.
    if (choices.width > 0 && choices.height > 0)
        args << QStringLiteral("-canvas")
             << QStringLiteral("%1x%2").arg(choices.width).arg(choices.height);
    // 0 still trims, keeping no white; only -1 skips it.
    if (choices.trim >= 0)
        args << QStringLiteral("-trim") << QString::number(choices.trim);
    if (choices.invert)
        args << QStringLiteral("-invert");
    if (choices.packed)
        args << QStringLiteral("-packed");
    return args;
}

// The first problem found is returned; later ones are not reported until it is changed.
QString choicesProblem(const OutputChoices& choices) {
    if (choices.invert && !choices.oneBit())
        return QStringLiteral("--invert needs a one-bit kind (--mono, --dither or --colors 2)");
    if (choices.packed && choices.colors != 16)
        return QStringLiteral("--packed goes with --colors 16 only");
    return QString();
}
