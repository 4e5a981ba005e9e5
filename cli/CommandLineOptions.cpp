#include "CommandLineOptions.h"

#include <QCommandLineParser>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int kMostDpi = 4800;
constexpr int kMostJobs = 64;
constexpr int kMostTimeoutSeconds = 86400 * 7;

// The methods' words in table order, joined: "gs|bw|acrobat|gflax" with ("|", "|"),
// "gs, bw, acrobat or gflax" with (", ", " or ").
QString methodWords(const QString& separator, const QString& lastSeparator) {
    QString words;
    const auto& rows = renderMethods();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            words += i + 1 == rows.size() ? lastSeparator : separator;
        words += rows[i].word;
    }
    return words;
}

// A whole number from 1 to `most` written with digits only, or nothing.
std::optional<int> wholeNumber(const QString& text, int most) {
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > most)
        return std::nullopt;
    return value;
}

// How many letters must be inserted, removed, replaced or swapped with their neighbour to
// turn one word into the other.
qsizetype editDistance(const QString& a, const QString& b) {
    std::vector<std::vector<qsizetype>> d(size_t(a.size()) + 1,
                                          std::vector<qsizetype>(size_t(b.size()) + 1));
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[size_t(i)][0] = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const size_t x = size_t(i), y = size_t(j);
            const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[x][y] = std::min({d[x - 1][y] + 1, d[x][y - 1] + 1, d[x - 1][y - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[x][y] = std::min(d[x][y], d[x - 2][y - 2] + 1);
        }
    }
    return d[size_t(a.size())][size_t(b.size())];
}

// "X" or "XxY", each from 1 to `most`, as "X" or "XxY"; nothing when unusable.
std::optional<QString> resolutionValue(const QString& text, int most) {
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() > 2)
        return std::nullopt;
    QStringList numbers;
    for (const QString& part : parts) {
        const auto dpi = wholeNumber(part, most);
        if (!dpi)
            return std::nullopt;
        numbers << QString::number(*dpi);
    }
    return numbers.join(QLatin1Char('x'));
}

// Every option the command line knows, in the order --help lists them.
struct Definitions {
    QCommandLineOption convert{QStringLiteral("convert"),
                               QStringLiteral("Convert without a window (required).")};
    QCommandLineOption method{{QStringLiteral("m"), QStringLiteral("method")},
                              QStringLiteral("The renderer: gs (Ghostscript, colour; the "
                                             "default), bw (Ghostscript, pure black and "
                                             "white), acrobat or gflax."),
                              methodWords(QStringLiteral("|"), QStringLiteral("|"))};
    QCommandLineOption out{{QStringLiteral("o"), QStringLiteral("out")},
                           QStringLiteral("Write the PCX files into DIR, which must exist."),
                           QStringLiteral("DIR")};
    QCommandLineOption beside{QStringLiteral("beside"),
                              QStringLiteral("Write them beside each PDF file (the default).")};
    QCommandLineOption resolution{{QStringLiteral("r"), QStringLiteral("resolution")},
                                  QStringLiteral("Render at DPI dots per inch, 1 to 4800 "
                                                 "(default 144); XxY for a different "
                                                 "vertical resolution (fax: 204x196)."),
                                  QStringLiteral("DPI")};
    QCommandLineOption from{{QStringLiteral("f"), QStringLiteral("from")},
                            QStringLiteral("Start at page N (default 1). Pages keep their "
                                           "numbers: page 3 is still -003."),
                            QStringLiteral("N")};
    QCommandLineOption to{{QStringLiteral("l"), QStringLiteral("to")},
                          QStringLiteral("End at page N (default: the last page)."),
                          QStringLiteral("N")};
    QCommandLineOption pages{QStringLiteral("pages"), QString(), QStringLiteral("N")};
    QCommandLineOption firstPage{QStringLiteral("first-page"),
                                 QStringLiteral("Convert the first page only (as --to 1).")};
    QCommandLineOption mono{QStringLiteral("mono"),
                            QStringLiteral("1-bit PCX: black below 50% grey, white above.")};
    QCommandLineOption dither{QStringLiteral("dither"),
                              QStringLiteral("1-bit PCX with Floyd-Steinberg dithering.")};
    QCommandLineOption gray{{QStringLiteral("gray"), QStringLiteral("grey")},
                            QStringLiteral("8-bit grey PCX with a 256-level palette.")};
    QCommandLineOption colors{{QStringLiteral("colors"), QStringLiteral("colours")},
                              QStringLiteral("Paletted PCX: 256 (8 bits, palette at the end) "
                                             "or 16 (4 planes, palette in the header). A page "
                                             "with no more colours keeps exactly its own; "
                                             "with --dither, Floyd-Steinberg onto the "
                                             "palette. 2 is --mono."),
                              QStringLiteral("N")};
    QCommandLineOption threshold{QStringLiteral("threshold"),
                                 QStringLiteral("With --mono: white above PERCENT of white, "
                                                "0 to 100 (default 50)."),
                                 QStringLiteral("PERCENT")};
    QCommandLineOption dcx{QStringLiteral("dcx"),
                           QStringLiteral("One DCX file of all pages per document "
                                          "(report.dcx), at most 1023 pages.")};
    QCommandLineOption ext{QStringLiteral("ext"),
                           QStringLiteral("Take the files ending in .EXT from folders "
                                          "(default pdf, any letter case; '*' for every "
                                          "file). Files named directly are always taken."),
                           QStringLiteral("EXT")};
    QCommandLineOption jobs{
        {QStringLiteral("j"), QStringLiteral("jobs")},
        QStringLiteral("Run at most N renderers and converters at once, on the pages of "
                       "one document or on several documents (default: "
                       "every core this program may use)."),
        QStringLiteral("N")};
    QCommandLineOption null{{QStringLiteral("0"), QStringLiteral("null")},
                            QStringLiteral("End each path on standard output with a NUL "
                                           "character instead of a newline.")};
    QCommandLineOption quiet{{QStringLiteral("q"), QStringLiteral("quiet")},
                             QStringLiteral("No progress and no summary; failures are "
                                            "still reported.")};
    QCommandLineOption verbose{{QStringLiteral("v"), QStringLiteral("verbose")},
                               QStringLiteral("Show what the renderers print (Ghostscript's "
                                              "messages, for example).")};
    QCommandLineOption timeout{QStringLiteral("timeout"),
                               QStringLiteral("Give up a document that yields no new page for "
                                              "SECONDS (default 600; 0: never)."),
                               QStringLiteral("SECONDS")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help")},
                            QStringLiteral("Show this text.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version.")};
    QCommandLineOption worker{QStringLiteral("worker"), QString()};

    Definitions() {
        pages.setFlags(QCommandLineOption::HiddenFromHelp); // the former name of --to
        worker.setFlags(QCommandLineOption::HiddenFromHelp);
    }

    QList<QCommandLineOption> all() const {
        return {convert,   method, out,    beside,  resolution, from,      to,      pages,
                firstPage, mono,   dither, gray,    colors,     threshold, dcx,     ext,
                jobs,      null,   quiet,  verbose, timeout,    help,      version, worker};
    }

    void addTo(QCommandLineParser& parser) const {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
        parser.setApplicationDescription(QStringLiteral(
            "Converts PDF files to PCX images without a window: every page becomes one PCX\n"
            "file named after the document and its page number (report.pdf gives\n"
            "report-001.pcx, report-002.pcx, ... with gs and bw). Folders are searched with\n"
            "their subfolders."));
        parser.addOptions(all());
        parser.addPositionalArgument(QStringLiteral("FILE_OR_FOLDER"),
                                     QStringLiteral("PDF files, and folders to search for them."),
                                     QStringLiteral("FILE_OR_FOLDER..."));
    }
};

const Definitions& definitions() {
    static const Definitions d;
    return d;
}

// Reads the parsed options into `o`; the first error found, or empty.
QString readOptions(const QCommandLineParser& parser, CommandLineOptions& o) {
    const Definitions& d = definitions();
    if (!parser.isSet(d.convert))
        return QStringLiteral("--convert is missing");
    if (parser.isSet(d.method)) {
        const QString name = parser.value(d.method);
        const auto method = renderMethodNamed(name);
        if (!method)
            return QStringLiteral("unknown method '%1' (%2)")
                .arg(name, methodWords(QStringLiteral(", "), QStringLiteral(" or ")));
        o.method = *method;
    }
    if (parser.isSet(d.out)) {
        o.outputFolder = parser.value(d.out);
        if (o.outputFolder.isEmpty())
            return QStringLiteral("--out needs a folder");
        if (parser.isSet(d.beside))
            return QStringLiteral("--out and --beside cannot go together");
    }
    if (parser.isSet(d.resolution)) {
        const auto dpi = resolutionValue(parser.value(d.resolution), kMostDpi);
        if (!dpi)
            return QStringLiteral("--resolution needs a whole number from 1 to %1 (or XxY, "
                                  "each from 1 to %1), not '%2'")
                .arg(kMostDpi)
                .arg(parser.value(d.resolution));
        o.resolution = *dpi;
    }
    const QCommandLineOption* last = parser.isSet(d.to) ? &d.to : &d.pages;
    for (const QCommandLineOption* option : {&d.from, last}) {
        if (!parser.isSet(*option))
            continue;
        const auto page = wholeNumber(parser.value(*option), 999999);
        if (!page)
            return QStringLiteral("--%1 needs a page number above 0, not '%2'")
                .arg(option->names().constLast(), parser.value(*option));
        (option == &d.from ? o.firstPage : o.lastPage) = *page;
    }
    if (o.lastPage > 0 && o.lastPage < o.firstPage)
        return QStringLiteral("--to %1 comes before --from %2").arg(o.lastPage).arg(o.firstPage);
    if (parser.isSet(d.firstPage)) {
        if (parser.isSet(d.from) || parser.isSet(d.to) || parser.isSet(d.pages))
            return QStringLiteral("--first-page cannot go with --from or --to");
        o.firstPageOnly = true;
        o.lastPage = 1;
    }
    const int modes =
        int(parser.isSet(d.mono)) + int(parser.isSet(d.dither)) + int(parser.isSet(d.gray));
    if (modes > 1)
        return QStringLiteral("choose one of --mono, --dither and --gray");
    o.pixels = parser.isSet(d.mono)     ? PixelMode::Mono
               : parser.isSet(d.dither) ? PixelMode::Dither
               : parser.isSet(d.gray)   ? PixelMode::Gray
                                        : PixelMode::AsRendered;
    if (parser.isSet(d.colors)) {
        const QString text = parser.value(d.colors);
        if (text != QLatin1String("256") && text != QLatin1String("16") &&
            text != QLatin1String("2"))
            return QStringLiteral("--colors needs 256, 16 or 2, not '%1'").arg(text);
        if (parser.isSet(d.mono) || parser.isSet(d.gray))
            return QStringLiteral("--colors cannot go with --mono or --gray");
        if (text == QLatin1String("2")) {
            // Two colours are black and white: --mono, or --dither with --dither.
            if (o.pixels == PixelMode::AsRendered)
                o.pixels = PixelMode::Mono;
        } else {
            o.colors = text.toInt();
            o.pixels = PixelMode::AsRendered; // --dither dithers onto the palette
            o.ditherPalette = parser.isSet(d.dither);
        }
    }
    if (parser.isSet(d.threshold)) {
        const QString text = parser.value(d.threshold);
        const auto percent =
            text == QLatin1String("0") ? std::optional<int>(0) : wholeNumber(text, 100);
        if (!percent)
            return QStringLiteral("--threshold needs a percentage from 0 to 100, not '%1'")
                .arg(text);
        if (o.pixels != PixelMode::Mono)
            return QStringLiteral("--threshold goes with --mono (or --colors 2) only");
        o.threshold = *percent;
    }
    o.dcx = parser.isSet(d.dcx);
    if (parser.isSet(d.ext)) {
        // ".pdf" is taken as "pdf".
        const QString ext = parser.value(d.ext);
        o.extension = ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext;
        if (o.extension.isEmpty())
            return QStringLiteral("--ext needs an extension (or '*' for every file)");
    }
    if (parser.isSet(d.jobs)) {
        const auto jobs = wholeNumber(parser.value(d.jobs), kMostJobs);
        if (!jobs)
            return QStringLiteral("--jobs needs a whole number from 1 to %1, not '%2'")
                .arg(kMostJobs)
                .arg(parser.value(d.jobs));
        o.jobs = *jobs;
    }
    o.nullSeparated = parser.isSet(d.null);
    o.quiet = parser.isSet(d.quiet);
    o.verbose = parser.isSet(d.verbose);
    if (parser.isSet(d.timeout)) {
        const QString text = parser.value(d.timeout);
        const auto seconds = text == QLatin1String("0") ? std::optional<int>(0)
                                                        : wholeNumber(text, kMostTimeoutSeconds);
        if (!seconds)
            return QStringLiteral("--timeout needs a number of seconds from 0 to %1, not '%2'")
                .arg(kMostTimeoutSeconds)
                .arg(text);
        o.timeoutSeconds = *seconds;
    }
    o.worker = parser.isSet(d.worker);
    o.paths = parser.positionalArguments();
    if (o.paths.isEmpty() && !o.worker)
        return QStringLiteral("no files or folders given");
    return QString();
}

QString optionsPart(const QCommandLineParser& parser) {
    // Qt's text starts with its own usage line and the description; ours come first.
    const QString text = parser.helpText();
    const qsizetype options = text.indexOf(QStringLiteral("\nOptions:\n"));
    return options < 0 ? text : text.mid(options + 1);
}

} // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments) {
    ParsedCommandLine result;
    const Definitions& d = definitions();
    QCommandLineParser parser;
    d.addTo(parser);
    const bool parsed = parser.parse(QStringList{QStringLiteral("rastrelle")} + arguments);
    // Wanting help or the version is never an error, whatever comes with it.
    if (parser.isSet(d.help)) {
        result.options.help = true;
        return result;
    }
    if (parser.isSet(d.version)) {
        result.options.version = true;
        return result;
    }
    if (!parsed && !parser.unknownOptionNames().isEmpty()) {
        const QString unknown = parser.unknownOptionNames().constFirst();
        const QString nearest = nearestOption(unknown);
        result.error = QStringLiteral("unknown option '%1'; ").arg(unknown) +
                       (nearest.isEmpty() ? QStringLiteral("'rastrelle --help' lists the options")
                                          : QStringLiteral("did you mean %1?").arg(nearest));
        result.complete = true;
        return result;
    }
    if (!parsed) {
        result.error = parser.errorText();
        if (result.error.endsWith(QLatin1Char('.')))
            result.error.chop(1);
        result.error[0] = result.error.at(0).toLower();
        return result;
    }
    result.error = readOptions(parser, result.options);
    return result;
}

bool isOptionName(const QString& name) {
    for (const QCommandLineOption& option : definitions().all())
        if (option.names().contains(name))
            return true;
    return false;
}

QString nearestOption(const QString& unknown) {
    if (unknown.size() < 2)
        return QString(); // a single letter is too little to guess from
    QString best;
    qsizetype bestDistance = 3; // more than two edits apart is no slip
    for (const QCommandLineOption& option : definitions().all()) {
        if (option.flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        for (const QString& name : option.names()) {
            if (name.size() < 2)
                continue;
            const qsizetype distance =
                name.startsWith(unknown) ? 1 : editDistance(unknown.toLower(), name);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = QStringLiteral("--") + name;
            }
        }
    }
    return best;
}

QStringList workerArguments(const CommandLineOptions& o, int renderers) {
    QStringList args{QStringLiteral("--convert"), QStringLiteral("--worker"),
                     QStringLiteral("--method"), renderMethodRow(o.method).word};
    if (!o.outputFolder.isEmpty())
        args << QStringLiteral("--out") << o.outputFolder;
    if (!o.resolution.isEmpty())
        args << QStringLiteral("--resolution") << o.resolution;
    if (o.firstPageOnly) {
        args << QStringLiteral("--first-page");
    } else {
        args << QStringLiteral("--from") << QString::number(o.firstPage);
        if (o.lastPage > 0)
            args << QStringLiteral("--to") << QString::number(o.lastPage);
    }
    for (const QString& option : converterOptionsFor(o.pixels))
        args << QLatin1Char('-') + option; // "-mono" becomes "--mono"
    if (o.colors > 0)
        args << QStringLiteral("--colors") << QString::number(o.colors);
    if (o.ditherPalette)
        args << QStringLiteral("--dither");
    if (o.threshold >= 0)
        args << QStringLiteral("--threshold") << QString::number(o.threshold);
    if (o.dcx)
        args << QStringLiteral("--dcx");
    if (o.verbose)
        args << QStringLiteral("--verbose");
    args << QStringLiteral("--timeout") << QString::number(o.timeoutSeconds);
    // A worker's share of the run's limit: the renderers of one of its documents.
    args << QStringLiteral("--jobs") << QString::number(renderers);
    return args;
}

QStringList converterOptionsFor(PixelMode mode) {
    switch (mode) {
    case PixelMode::Mono:
        return {QStringLiteral("-mono")};
    case PixelMode::Dither:
        return {QStringLiteral("-dither")};
    case PixelMode::Gray:
        return {QStringLiteral("-gray")};
    case PixelMode::AsRendered:
        break;
    }
    return {};
}

QStringList converterOptionsFor(const CommandLineOptions& options) {
    QStringList args = converterOptionsFor(options.pixels);
    if (options.colors > 0)
        args << QStringLiteral("-colors") << QString::number(options.colors);
    if (options.ditherPalette)
        args << QStringLiteral("-dither");
    if (options.threshold >= 0)
        args << QStringLiteral("-threshold") << QString::number(options.threshold);
    // A page image records a square resolution itself; XxY is passed on for one that
    // records none.
    if (options.resolution.contains(QLatin1Char('x')))
        args << QStringLiteral("-dpi") << options.resolution;
    return args;
}

QString versionText() {
    return QStringLiteral("rastrelle " RASTRELLE_VERSION "\n"
                          "License GPLv3+: GNU GPL version 3 or later "
                          "<https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.");
}

QString tryHelpText() {
    return QStringLiteral("Try 'rastrelle --help' for more information.");
}

QString usageText() {
    QCommandLineParser parser;
    definitions().addTo(parser);
    return QStringLiteral(
               "Usage: rastrelle --convert [options] FILE_OR_FOLDER...\n"
               "  or:  rastrelle [FILE_OR_FOLDER...]   (opens the window with them listed)\n"
               "\n") +
           parser.applicationDescription() + QStringLiteral("\n\n") + optionsPart(parser) +
           QStringLiteral(
               "\n"
               "The paths of the PCX files written go to standard output as soon as each is\n"
               "written; progress, failures (one line per file, with the reason) and a closing\n"
               "summary go to standard error.\n"
               "\n"
               "Exit status:\n"
               "  0  every page of every file became a PCX file\n"
               "  1  a file or page failed, or there was nothing to convert\n"
               "  2  wrong arguments, or the --out folder is missing\n"
               "  130, 141, 143  stopped by Ctrl-C, a reader that went away (| head), or a\n"
               "     request to terminate; the last line on standard error says what was written\n"
               "\n"
               "Examples:\n"
               "  rastrelle --convert -r 300 --mono -o ~/labels ~/Documents/labels\n"
               "  rastrelle --convert -m bw -r 204x196 --mono --dcx -o ~/fax report.pdf\n"
               "  rastrelle --convert --colors 256 -o ~/vga report.pdf\n"
               "  rastrelle --convert --from 3 --to 5 report.pdf\n"
               "  find . -name '*.pdf' -print0 | xargs -0 rastrelle --convert -o ~/pcx\n");
}
