/*
 * Builds the single table of command-line options from which the parser, --help and the
 * completions read. Each row starts from a names-and-help constructor and is refined by builder
 * methods; each builder returns an altered copy, so calls chain as in
 * R(...).withValue(...).valueOptional(). optionTable builds the rows once, in a function-local
 * static, and returns them by reference. optionRowNamed searches them in order. Word lists are
 * stored as functions and called only when the words are needed.
 */
#include "OptionTable.h"

#include "DevicePresets.h"
#include "OutputChoices.h"
#include "RenderMethods.h"

using namespace Qt::StringLiterals;

OptionRow::OptionRow(QStringList names, QString help)
    : names(std::move(names)), help(std::move(help)) {}

// Works on a copy; the row it is called on is unchanged.
OptionRow OptionRow::withValue(OptionValue kind, const QString& name) const {
    OptionRow row = *this;
    row.value = kind;
    row.valueName = name;
    return row;
}

OptionRow OptionRow::withWords(std::function<QStringList()> list, const QString& name) const {
    // Goes through withValue so the kind becomes Word. The name may be empty; shownValueName then
    // shows the words instead.
    OptionRow row = withValue(OptionValue::Word, name);
    row.words = std::move(list);
    return row;
}

OptionRow OptionRow::hiddenFromHelp() const {
    OptionRow row = *this;
    row.listing = OptionListing::Hidden;
    return row;
}

OptionRow OptionRow::valueOptional() const {
    OptionRow row = *this;
    row.presence = ValuePresence::Optional;
    return row;
}

// The first name longer than one character: {"m", "method"} gives "method", and {"0", "null"}
// gives "null". If every name is a single character, the first one is used; with no names at all,
// value(0) yields an empty string.
QString OptionRow::name() const {
    for (const QString& name : names)
        if (name.size() > 1)
            return name;
    return names.value(0);
}

QString OptionRow::shownValueName() const {
    if (!takesValue())
        return QString();
    // With no value name set, the words are fetched on each call and joined. --rotate shows
    // "90|180|270|auto".
    if (valueName.isEmpty() && words)
        return words().join(QLatin1Char('|'));
    return valueName;
}

// The words come in the order renderMethods() lists its rows.
QStringList methodWords() {
    QStringList words;
    for (const RenderMethodRow& row : renderMethods())
        words << row.word;
    return words;
}

namespace {

// What --colors takes.
QStringList paletteSizes() {
    return {u"256"_s, u"16"_s, u"2"_s};
}

// What --rotate takes.
QStringList turnWords() {
    return {u"90"_s, u"180"_s, u"270"_s, u"auto"_s};
}

// What --device takes: the presets, and "list".
QStringList deviceWords() {
    // The preset names, with "list" appended after them.
    return devicePresetNames() << u"list"_s;
}

// The presets as --help lists them, after the option.
QString deviceHelp() {
    QString help = u"Set a whole device's combination at once (options given with it change "
                   "single values); 'list' shows what each sets:"_s;
    // Whether a preset is the last one is decided by comparing its address with that of
    // devicePresets().back(). Presets A and B give " A, B.".
    for (const DevicePreset& preset : devicePresets())
        help += u" "_s + preset.name + (&preset == &devicePresets().back() ? u"."_s : u","_s);
    return help;
}

} // namespace

const std::vector<OptionRow>& optionTable() {
    using R = OptionRow;
    using V = OptionValue;
    // The static is built on the first call only, so deviceHelp() and the other help texts are
    // composed once. Every later call, and every pointer returned by optionRowNamed, refers to
    // these same rows. Row order is the --help order. --trim is the one row whose value is
    // optional: withOptionalValuesAttached turns a bare "--trim" into "--trim=". The --pages and
    // --worker rows have no help text and are hidden.
    static const std::vector<OptionRow> rows{
        R({u"convert"_s}, u"Convert without a window (required)."_s),
        R({u"m"_s, u"method"_s}, u"The renderer: gs (Ghostscript, colour; the default), bw "
                                 "(Ghostscript, pure black and white), acrobat or gflax."_s)
            .withWords(methodWords),
        R({u"o"_s, u"out"_s}, u"Write the PCX files into DIR, which must exist; '-': write the "
                              "one file the run makes (one page, or --dcx) to standard output."_s)
            .withValue(V::Folder, u"DIR"_s),
        R({u"beside"_s}, u"Write them beside each PDF file (the default)."_s),
        R({u"keep-tree"_s},
          u"With --out: the documents of a folder named keep their places in its tree under "
          "DIR (in/2019/a/report.pdf gives DIR/2019/a/report-001.pcx); folders are made as "
          "needed."_s),
        R({u"skip-existing"_s},
          u"Leave out what an earlier run wrote: a document whose files are all there, whole "
          "and newer than it, is skipped; of one done in part only the missing pages are "
          "rendered."_s),
        R({u"name"_s},
          u"Name the PCX files by TEMPLATE (.pcx is added): {name} the document's name, "
          "{page} the page number ({page:03} with zeros up to 3 digits), {pages} the page "
          "count, {method} the method; {{ and }} are braces. Example: '{name}_p{page:04}'."_s)
            .withValue(V::Text, u"TEMPLATE"_s),
        R({u"files-from"_s},
          u"Convert the documents FILE lists, one path a line ('-': standard input)."_s)
            .withValue(V::File, u"FILE"_s),
        R({u"files0-from"_s},
          u"The same with each path ended by a NUL character (find -print0), for any name."_s)
            .withValue(V::File, u"FILE"_s),
        R({u"r"_s, u"resolution"_s}, u"Render at DPI dots per inch, 1 to 4800 (default 144); "
                                     "XxY for a different vertical resolution (fax: 204x196)."_s)
            .withValue(V::Number, u"DPI"_s),
        R({u"f"_s, u"from"_s}, u"Start at page N (default 1). Pages keep their numbers: page 3 "
                               "is still -003."_s)
            .withValue(V::Number, u"N"_s),
        R({u"l"_s, u"to"_s}, u"End at page N (default: the last page)."_s)
            .withValue(V::Number, u"N"_s),
        R({u"pages"_s}).withValue(V::Number, u"N"_s).hiddenFromHelp(), // the former --to
        R({u"first-page"_s}, u"Convert the first page only (as --to 1)."_s),
        R({u"mono"_s}, u"1-bit PCX: black below 50% grey, white above."_s),
        R({u"dither"_s}, u"1-bit PCX with Floyd-Steinberg dithering."_s),
        R({u"gray"_s, u"grey"_s}, u"8-bit grey PCX with a 256-level palette."_s),
        R({u"colors"_s, u"colours"_s},
          u"Paletted PCX: 256 (8 bits, palette at the end) or 16 (4 planes, palette in the "
          "header). A page with no more colours keeps exactly its own; with --dither, "
          "Floyd-Steinberg onto the palette. 2 is --mono."_s)
            .withWords(paletteSizes, u"N"_s),
        R({u"threshold"_s}, u"With --mono: white above PERCENT of white, 0 to 100 (default 50)."_s)
            .withValue(V::Number, u"PERCENT"_s),
        R({u"dcx"_s},
          u"One DCX file of all pages per document (report.dcx), at most 1023 pages."_s),
        R({u"device"_s}, deviceHelp()).withWords(deviceWords, u"NAME"_s),
        R({u"box"_s}, u"The part of the page rendered: crop (the default, what viewers show), "
                      "media, trim, bleed or art. A box the page lacks falls back to the crop "
                      "box, the crop box to the media box."_s)
            .withWords(pageBoxWords),
        R({u"size"_s}, u"Render each page to exactly W x H dots, scaled to fit and centred on "
                       "white; W alone (or xH) makes that side exact and the other follow the "
                       "page. With -r the dots keep that resolution's shape."_s)
            .withValue(V::Text, u"WxH"_s),
        R({u"rotate"_s}, u"Turn each page clockwise; auto turns a landscape page to portrait "
                         "(with --size, to the size's orientation)."_s)
            .withWords(turnWords),
        R({u"trim"_s}, u"Cut the white margins off each page, keeping DOTS of white around "
                       "the rest (default 0)."_s)
            .withValue(V::Number, u"DOTS"_s)
            .valueOptional(),
        R({u"invert"_s}, u"With a one-bit kind: bit 1 is black (the palette says so), for "
                         "devices that ignore the palette."_s),
        R({u"packed"_s}, u"With --colors 16: one plane of 4 bits (version 5) in place of four "
                         "planes of one bit."_s),
        R({u"no-annotations"_s},
          u"Leave out annotations and form fields (shown by default, as viewers show them)."_s),
        R({u"password-file"_s},
          u"Open documents that need a password with the first line of FILE ('-': standard "
          "input). The password is never shown, logged or passed on a command line."_s)
            .withValue(V::File, u"FILE"_s),
        R({u"ext"_s}, u"Take the files ending in .EXT from folders (default pdf, any letter "
                      "case; '*' for every file). Files named directly are always taken."_s)
            .withValue(V::Text, u"EXT"_s),
        R({u"j"_s, u"jobs"_s},
          u"Run at most N renderers and converters at once, on the pages of one document or on "
          "several documents (default: every core this program may use)."_s)
            .withValue(V::Number, u"N"_s),
        R({u"0"_s, u"null"_s},
          u"End each path on standard output with a NUL character instead of a newline."_s),
        R({u"q"_s, u"quiet"_s}, u"No progress and no summary; failures are still reported."_s),
        R({u"v"_s, u"verbose"_s},
          u"Show what the renderers print (Ghostscript's messages, for example)."_s),
        R({u"timeout"_s},
          u"Give up a document that yields no new page for SECONDS (default 600; 0: never)."_s)
            .withValue(V::Number, u"SECONDS"_s),
        R({u"h"_s, u"?"_s, u"help"_s}, u"Show this text."_s),
        R({u"version"_s}, u"Show the version."_s),
        // A part of a --jobs run: its files come on standard input.
        R({u"worker"_s}).hiddenFromHelp(),
    };
    return rows;
}

// The first row with the name among any of its names, short or long ("m", "method", "?"). The name
// is given without dashes; with no match the result is null.
const OptionRow* optionRowNamed(const QString& name) {
    for (const OptionRow& row : optionTable())
        if (row.names.contains(name))
            return &row;
    return nullptr;
}
