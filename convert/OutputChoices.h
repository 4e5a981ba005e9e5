#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The part of the page that is rendered. A box the page does not define falls back as a PDF
// reader's does: trim, bleed and art to the crop box, the crop box to the media box.
enum class PageBox { Crop, Media, Trim, Bleed, Art };

// The words the command line takes, in this order: "crop", "media", "trim", "bleed", "art".
QStringList pageBoxWords();
QString pageBoxWord(PageBox box);
std::optional<PageBox> pageBoxNamed(const QString& word);

// What the converter makes of a page's pixels.
enum class PixelMode {
    AsRendered, // colour, or 8-bit grey for a grey page image
    Mono,       // 1 bit a pixel, cut at the threshold (50% grey)
    Dither,     // 1 bit a pixel, Floyd-Steinberg
    Gray,       // 8-bit grey with a 256-level palette
};

// How each page is turned, clockwise, once rendered.
enum class PageTurn {
    None,
    Quarter,      // 90 degrees
    Half,         // 180
    ThreeQuarter, // 270
    Auto,         // a page turned a quarter when its orientation is not the one wanted
};

// Everything a run makes of each page: which part of it, at what size and resolution, how
// turned and cut, and what kind of PCX file. Both front ends fill one (the command line
// from its options, the window from its controls); the same values give the same files,
// byte for byte. The defaults are the program's own: the crop box at 144 dpi, 24-bit.
struct OutputChoices {
    QString device; // the preset the values started from ("fax-fine"); empty: none
    PageBox box = PageBox::Crop;
    // An exact size in dots (--size WxH): the page scaled to fit inside, centred on white.
    // One of them 0: that side follows the page's proportions. Both 0: no size asked for.
    int width = 0;
    int height = 0;
    PageTurn turn = PageTurn::None;
    int trim = -1;            // white kept around what is not white, in dots; -1: no trimming
    bool invert = false;      // one bit a pixel: bit 1 is black, as the header's palette says
    bool packed = false;      // 16 colours as one plane of 4 bits, not four planes of one bit
    bool annotations = true;  // annotations and form fields shown, as a viewer shows them
    QString resolution;       // dots per inch, "X" or "XxY"; empty: the program's (144)
    PixelMode pixels = PixelMode::AsRendered;
    int colors = 0;             // 256 or 16: a paletted PCX (2 is PixelMode::Mono)
    bool ditherPalette = false; // --dither with 256 or 16 colours
    int threshold = -1;         // the cut of PixelMode::Mono in percent; -1: the converter's (50)
    bool dcx = false;           // one DCX file of a document's pages instead of PCX files

    bool sized() const { return width > 0 || height > 0; }
    // One bit a pixel: --mono, --dither (without a palette).
    bool oneBit() const {
        return colors == 0 && (pixels == PixelMode::Mono || pixels == PixelMode::Dither);
    }
    bool operator==(const OutputChoices& o) const {
        return device == o.device && box == o.box && width == o.width && height == o.height &&
               turn == o.turn && trim == o.trim && invert == o.invert && packed == o.packed &&
               annotations == o.annotations && resolution == o.resolution &&
               pixels == o.pixels && colors == o.colors && ditherPalette == o.ditherPalette &&
               threshold == o.threshold && dcx == o.dcx;
    }
    bool operator!=(const OutputChoices& o) const { return !(*this == o); }
};

// The program's resolution when none is asked for.
constexpr double kDefaultDpi = 144.0;

// The converter's options for a pixel mode: "-mono", "-dither", "-gray" or none.
QStringList converterOptionsFor(PixelMode mode);
// Everything the choices ask of the converter, the same for every page: the pixel mode,
// "-colors N", "-threshold PERCENT", a resolution that differs across and down ("-dpi
// XxY"), the turn, the size of the white the page is centred on, the trimming, "-invert"
// and "-packed".
QStringList converterOptionsFor(const OutputChoices& choices);

// What is wrong with a combination of choices, in one line; empty when nothing is.
QString choicesProblem(const OutputChoices& choices);
