/*
 * Turns the program's arguments into a CommandLineOptions value, and builds the texts that
 * describe the options. parseCommandLine sets up a QCommandLineParser from the option table and
 * lets --help and --version win. An unknown option becomes a one-line error naming the nearest
 * option, found by edit distance. Otherwise readOptions checks the options group by group and
 * returns the first problem. workerArguments turns the options back into arguments for a worker
 * process, and usageText sets up a parser the same way to reuse its description and option lines.
 */
#include "CommandLineOptions.h"

#include "DevicePresets.h"
#include "NameTemplate.h"

#include "OptionParser.h"
#include "OptionTable.h"
#include "OutputOptions.h"

#include <QCommandLineParser>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The upper bound handed to wholeNumber for --jobs, and the number quoted in its error message.
constexpr int kMostJobs = 64;
// 86400 seconds a day times 7 gives 604800 seconds, one week: the largest --timeout; "0" is
// accepted by its own test in readOptions.
constexpr int kMostTimeoutSeconds = 86400 * 7;

// The methods' words in table order, joined: "gs, bw, acrobat or gflax".
QString methodWordsInText() {
    const QStringList words = methodWords();
    return words.mid(0, words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") +
           words.constLast();
}

// How many letters must be inserted, removed, replaced or swapped with their neighbour to
// turn one word into the other.
qsizetype editDistance(const QString& a, const QString& b) {
    // d[i][j] holds the distance between the first i letters of a and the first j letters of b, so
    // the table is (a.size()+1) by (b.size()+1).
    std::vector<std::vector<qsizetype>> d(size_t(a.size()) + 1,
                                          std::vector<qsizetype>(size_t(b.size()) + 1));
    // Turning i letters into none takes i removals; the first row is the same for insertions.
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[size_t(i)][0] = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const size_t x = size_t(i), y = size_t(j);
            const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // The cheapest of a removal, an insertion, or a replacement that costs nothing when
            // the letters already match.
            d[x][y] = std::min({d[x - 1][y] + 1, d[x][y - 1] + 1, d[x - 1][y - 1] + cost});
            // Two neighbouring letters in swapped order count as one edit: "ab" against "ba" gives
            // min(2, d[0][0] + 1) = 1 instead of 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[x][y] = std::min(d[x][y], d[x - 2][y - 2] + 1);
        }
    }
    // The bottom-right cell covers both whole words; letters are compared case-sensitively, so
    // nearestOption lowercases the unknown word first.
    return d[size_t(a.size())][size_t(b.size())];
}

// The parsed options, for the reading of the output options.
OutputOptionValues valuesOf(const QCommandLineParser& parser) {
    // Both lambdas hold the parser by reference, so the result must not outlive the parser;
    // readOptions keeps it local.
    return {[&parser](const QString& name) { return parser.isSet(name); },
            [&parser](const QString& name) { return parser.value(name); }};
}

// A parser that knows every option of the table.
void setUp(QCommandLineParser& parser) {
    // A single-dash word is read as bundled short options ("-q0" is -q and -0), not as a long
    // option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // Options may follow the files, as in "report.pdf -o dir".
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Converts PDF files to PCX images without a window: every page becomes one PCX\n"
        "file named after the document and its page number (report.pdf gives\n"
        "report-001.pcx, report-002.pcx, ... with gs and bw). Folders are searched with\n"
        "their subfolders.\n"
        "\n"
        "The paths of the PCX files written go to standard output as soon as each is\n"
        "written; progress, failures (one line per file, with the reason) and a closing\n"
        "summary go to standard error."));
    // The parser learns its options from the same table that nearestOption and isOptionName
    // search.
    addOptionRows(parser, optionTable());
    parser.addPositionalArgument(QStringLiteral("FILE_OR_FOLDER"),
                                 QStringLiteral("PDF files, and folders to search for them."),
                                 QStringLiteral("FILE_OR_FOLDER..."));
}

// Reads what goes with batches of many documents: --keep-tree, --skip-existing, --name,
// --files-from and --files0-from; the first error found, or empty.
QString readBatchOptions(const QCommandLineParser& parser, CommandLineOptions& o) {
    // Runs after --out is read, because this test needs outputFolder and toStandardOutput; "-o -"
    // clears the folder, so toStandardOutput picks the message.
    o.keepTree = parser.isSet(u"keep-tree"_s);
    if (o.keepTree && o.outputFolder.isEmpty())
        return o.toStandardOutput
                   ? QStringLiteral("--keep-tree needs --out DIR, not standard output")
                   : QStringLiteral("--keep-tree needs --out DIR: the tree is kept under it");
    o.skipExisting = parser.isSet(u"skip-existing"_s);
    if (parser.isSet(u"name"_s)) {
        QString error;
        // The template is only validated here; only its text is kept, and readOptions parses it
        // again for the --dcx check.
        if (!NameTemplate::parse(parser.value(u"name"_s), &error))
            return error;
        o.nameTemplate = parser.value(u"name"_s);
    }
    const bool lines = parser.isSet(u"files-from"_s);
    const bool nul = parser.isSet(u"files0-from"_s);
    if (lines && nul)
        return QStringLiteral("choose one of --files-from and --files0-from");
    if (lines || nul) {
        o.filesFromNul = nul;
        // filesFromNul tells later readers of the list which separator ends its entries.
        o.filesFrom = parser.value(nul ? u"files0-from"_s : u"files-from"_s);
        // "--files-from=" gives an empty value and is refused.
        if (o.filesFrom.isEmpty())
            return QStringLiteral("--%1 needs a file ('-': standard input)")
                .arg(nul ? u"files0-from"_s : u"files-from"_s);
    }
    return QString();
}

// Reads the parsed options into `o`; the first error found, or empty.
QString readOptions(const QCommandLineParser& parser, CommandLineOptions& o) {
    // "--device list" skips every other check, so it needs neither --convert nor any files.
    if (parser.isSet(u"device"_s) && parser.value(u"device"_s) == QLatin1String("list")) {
        o.listDevices = true;
        return QString();
    }
    if (!parser.isSet(u"convert"_s))
        return QStringLiteral("--convert is missing");
    const OutputOptionValues values = valuesOf(parser);
    // The preset is read into o.output before the resolution and pixel options are read into the
    // same value.
    const QString deviceProblem = readDevice(values, o.output);
    if (!deviceProblem.isEmpty())
        return deviceProblem;
    if (parser.isSet(u"method"_s)) {
        const QString name = parser.value(u"method"_s);
        const auto method = renderMethodNamed(name);
        // An unknown method word is reported together with every known word.
        if (!method)
            return QStringLiteral("unknown method '%1' (%2)").arg(name, methodWordsInText());
        o.method = *method;
    }
    if (parser.isSet(u"out"_s)) {
        o.outputFolder = parser.value(u"out"_s);
        if (o.outputFolder.isEmpty())
            return QStringLiteral("--out needs a folder");
        // The clash with --beside is checked only when --out is given.
        if (parser.isSet(u"beside"_s))
            return QStringLiteral("--out and --beside cannot go together");
        // After this, later code tells standard output apart by toStandardOutput, since
        // outputFolder is empty again.
        if (o.outputFolder == QLatin1String("-")) {
            o.outputFolder.clear();
            o.toStandardOutput = true;
        }
    }
    if (const QString error = readBatchOptions(parser, o); !error.isEmpty())
        return error;
    const QString resolutionProblem = readResolution(values, o.output);
    if (!resolutionProblem.isEmpty())
        return resolutionProblem;
    // --to and --pages both set the last page; when both are given, --to is used and --pages is
    // ignored.
    const QString last = parser.isSet(u"to"_s) ? u"to"_s : u"pages"_s;
    for (const QString& option : {u"from"_s, last}) {
        if (!parser.isSet(option))
            continue;
        // Pages are capped at 999999; "--from 3 --to 5" sets firstPage 3 and lastPage 5.
        const auto page = wholeNumber(parser.value(option), 999999);
        if (!page)
            return QStringLiteral("--%1 needs a page number above 0, not '%2'")
                .arg(option, parser.value(option));
        (option == u"from"_s ? o.firstPage : o.lastPage) = *page;
    }
    // lastPage 0 means "to the end" and is exempt; "--from 5 --to 3" gives "--to 3 comes before
    // --from 5".
    if (o.lastPage > 0 && o.lastPage < o.firstPage)
        return QStringLiteral("--to %1 comes before --from %2").arg(o.lastPage).arg(o.firstPage);
    if (parser.isSet(u"first-page"_s)) {
        if (parser.isSet(u"from"_s) || parser.isSet(u"to"_s) || parser.isSet(u"pages"_s))
            return QStringLiteral("--first-page cannot go with --from or --to");
        o.firstPageOnly = true;
        // firstPage stays at its default of 1 here, because --from is refused just above.
        o.lastPage = 1;
    }
    const QString pixelProblem = readPixelsAndPage(values, o.output);
    if (!pixelProblem.isEmpty())
        return pixelProblem;
    if (parser.isSet(u"password-file"_s)) {
        o.passwordFile = parser.value(u"password-file"_s);
        if (o.passwordFile.isEmpty())
            return QStringLiteral("--password-file needs a file ('-' for standard input)");
    }
    if (parser.isSet(u"ext"_s)) {
        // ".pdf" is taken as "pdf".
        const QString ext = parser.value(u"ext"_s);
        // One leading dot is dropped, so "." leaves nothing and is refused below.
        o.extension = ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext;
        if (o.extension.isEmpty())
            return QStringLiteral("--ext needs an extension (or '*' for every file)");
    }
    if (parser.isSet(u"jobs"_s)) {
        const auto jobs = wholeNumber(parser.value(u"jobs"_s), kMostJobs);
        if (!jobs)
            return QStringLiteral("--jobs needs a whole number from 1 to %1, not '%2'")
                .arg(kMostJobs)
                .arg(parser.value(u"jobs"_s));
        o.jobs = *jobs;
    }
    o.nullSeparated = parser.isSet(u"null"_s);
    o.quiet = parser.isSet(u"quiet"_s);
    o.verbose = parser.isSet(u"verbose"_s);
    if (parser.isSet(u"timeout"_s)) {
        const QString text = parser.value(u"timeout"_s);
        // Any text other than "0" goes through wholeNumber with the one-week cap.
        const auto seconds = text == QLatin1String("0") ? std::optional<int>(0)
                                                        : wholeNumber(text, kMostTimeoutSeconds);
        if (!seconds)
            return QStringLiteral("--timeout needs a number of seconds from 0 to %1, not '%2'")
                .arg(kMostTimeoutSeconds)
                .arg(text);
        o.timeoutSeconds = *seconds;
    }
    o.worker = parser.isSet(u"worker"_s);
    o.paths = parser.positionalArguments();
    // Files may come from the arguments or from a list; a worker needs neither.
    if (o.paths.isEmpty() && !o.worker && o.filesFrom.isEmpty())
        return QStringLiteral("no files or folders given");
    // Standard input can be read only once, so "-" may appear at most once, and not as both a
    // document and the list.
    if (o.paths.count(QStringLiteral("-")) > 1)
        return QStringLiteral("'-' (standard input) is given twice; it can be read once");
    if (o.paths.contains(QStringLiteral("-")) && o.filesFrom == QLatin1String("-"))
        return QStringLiteral("standard input cannot be both a document ('-') and the list of "
                              "documents (--%1 -)")
            .arg(o.filesFromNul ? u"files0-from"_s : u"files-from"_s);
    QString ignored;
    // readBatchOptions set nameTemplate only after it parsed, so this parse succeeds and the
    // dereference holds; `ignored` takes no error.
    if (!o.nameTemplate.isEmpty() && o.output.dcx &&
        NameTemplate::parse(o.nameTemplate, &ignored)->hasPage())
        return QStringLiteral("--name with --dcx names the DCX file, which holds every page: "
                              "{page} has no place in it");
    return QString();
}

} // namespace

// Returns at the first of help, version, an unknown option, another parse error, or readOptions'
// result; an empty error means ok().
ParsedCommandLine parseCommandLine(const QStringList& arguments) {
    ParsedCommandLine result;
    QCommandLineParser parser;
    setUp(parser);
    // QCommandLineParser::parse treats the first element as the program name, so the name is put
    // in front of the arguments.
    const bool parsed = parser.parse(QStringList{QStringLiteral("rastrelle")} +
                                     withOptionalValuesAttached(arguments, optionTable()));
    // Wanting help or the version is never an error, whatever comes with it.
    if (parser.isSet(u"help"_s)) {
        result.options.help = true;
        return result;
    }
    if (parser.isSet(u"version"_s)) {
        result.options.version = true;
        return result;
    }
    // Only the first unknown option is reported, with a hint; complete is set so nothing more is
    // added to this error.
    if (!parsed && !parser.unknownOptionNames().isEmpty()) {
        const QString unknown = parser.unknownOptionNames().constFirst();
        const QString nearest = nearestOption(unknown);
        result.error = QStringLiteral("unknown option '%1'; ").arg(unknown) +
                       (nearest.isEmpty() ? QStringLiteral("'rastrelle --help' lists the options")
                                          : QStringLiteral("did you mean %1?").arg(nearest));
        result.complete = true;
        return result;
    }
    // Other parse errors use Qt's own text, with its closing period dropped and its first letter
    // lowered to match the messages above.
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
    return optionRowNamed(name) != nullptr;
}

// A name that starts with the unknown text counts as distance 1, so "conv" gives "--convert";
// otherwise "covnert" is one swap from "convert".
QString nearestOption(const QString& unknown) {
    if (unknown.size() < 2)
        return QString(); // a single letter is too little to guess from
    QString best;
    qsizetype bestDistance = 3; // more than two edits apart is no slip
    // Hidden rows and one-letter names are never offered; the strict < keeps the first match in
    // table order on a tie.
    for (const OptionRow& row : optionTable()) {
        if (row.isHidden())
            continue;
        for (const QString& name : row.names) {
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

// Options are written in their long forms, and files are left out for the worker to read from
// standard input.
QStringList workerArguments(const CommandLineOptions& o, int renderers) {
    QStringList args{QStringLiteral("--convert"), QStringLiteral("--worker"),
                     QStringLiteral("--method"), renderMethodRow(o.method).word};
    if (!o.outputFolder.isEmpty())
        args << QStringLiteral("--out") << o.outputFolder;
    if (o.firstPageOnly) {
        args << QStringLiteral("--first-page");
    } else {
        // The first page is always passed; the last only when one was set, since 0 means the
        // document's end.
        args << QStringLiteral("--from") << QString::number(o.firstPage);
        if (o.lastPage > 0)
            args << QStringLiteral("--to") << QString::number(o.lastPage);
    }
    // The preset's name, then every value as a single option (they win over the preset's).
    if (!o.output.device.isEmpty())
        args << QStringLiteral("--device") << o.output.device;
    // The preset's settings are written out as separate words, so the worker gets each value
    // explicitly.
    args << presetOptionsText(o.output).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (o.output.ditherPalette)
        args << QStringLiteral("--dither");
    if (o.skipExisting)
        args << QStringLiteral("--skip-existing");
    if (!o.nameTemplate.isEmpty())
        args << QStringLiteral("--name") << o.nameTemplate;
    // The password comes on the worker's standard input, before its files.
    if (!o.passwordFile.isEmpty())
        args << QStringLiteral("--password-file") << QStringLiteral("-");
    if (o.verbose)
        args << QStringLiteral("--verbose");
    // The timeout is always passed, so a worker uses the same limit even when it was left at its
    // default.
    args << QStringLiteral("--timeout") << QString::number(o.timeoutSeconds);
    // A worker's share of the run's limit: the renderers of one of its documents.
    args << QStringLiteral("--jobs") << QString::number(renderers);
    return args;
}

// Only the output choices matter to the converter, so this forwards them to the OutputChoices
// overload.
QStringList converterOptionsFor(const CommandLineOptions& options) {
    return converterOptionsFor(options.output);
}

namespace {

// The presets for --help and the manual page: name, label, what it sets.
QString deviceHelpLines() {
    // arg(x, -14) left-aligns x in 14 columns; the empty string padded to 14 puts the settings
    // line under the label.
    QString text;
    for (const DevicePreset& preset : devicePresets())
        text += QStringLiteral("  %1 %2\n  %3 %4\n")
                    .arg(preset.name, -14)
                    .arg(preset.label)
                    .arg(QString(), -14)
                    .arg(presetOptionsText(preset.choices));
    return text;
}

} // namespace

// One line per preset: name padded to 14 columns, two spaces, label, then what it sets.
QString deviceListText() {
    QStringList lines;
    for (const DevicePreset& preset : devicePresets())
        lines << QStringLiteral("%1  %2: %3").arg(preset.name, -14).arg(preset.label,
                                                                       presetOptionsText(preset.choices));
    return lines.join(QLatin1Char('\n'));
}

QString versionText() {
    // RASTRELLE_VERSION must expand to a string literal, which is joined to the text around it at
    // compile time.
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
    // A parser set up only to reuse its description and option lines, so the help follows the same
    // table as parsing.
    QCommandLineParser parser;
    setUp(parser);
    return QStringLiteral(
               "Usage: rastrelle --convert [options] FILE_OR_FOLDER...\n"
               "  or:  rastrelle [FILE_OR_FOLDER...]   (opens the window with them listed)\n"
               "\n") +
           parser.applicationDescription() + QStringLiteral("\n\n") +
           optionLines(parser, optionTable()) +
           QStringLiteral(
               "\n"
               "Devices (--device NAME):\n") +
           deviceHelpLines() +
           QStringLiteral(
               "\n"
               "Examples:\n"
               "  rastrelle --convert -r 300 --mono -o ~/labels ~/Documents/labels\n"
               "  rastrelle --convert -m bw -r 204x196 --mono --dcx -o ~/fax report.pdf\n"
               "  rastrelle --convert --device fax-fine -o ~/fax report.pdf\n"
               "  rastrelle --convert --device label-4x6-203 --trim -o ~/labels label.pdf\n"
               "  rastrelle --convert --colors 256 -o ~/vga report.pdf\n"
               "  rastrelle --convert --from 3 --to 5 report.pdf\n"
               "  find . -name '*.pdf' -print0 | xargs -0 rastrelle --convert -o ~/pcx\n"
               "  rastrelle --convert --keep-tree --skip-existing -o /archive/pcx /archive/pdf\n"
               "  find in -name '*.pdf' -print0 | rastrelle --convert --files0-from - -o ~/pcx\n"
               "  rastrelle --convert --name '{name}_p{page:04}' -o ~/pcx report.pdf\n"
               "  rastrelle --convert --first-page --mono - -o - < label.pdf | nc printer 9100\n"
               "\n"
               "Exit status:\n"
               "  0      every page of every file became a PCX file (or was there already, with\n"
               "         --skip-existing)\n"
               "  1      a file or page failed, a list named a folder or held an empty entry, or\n"
               "         there was nothing to convert\n"
               "  2      wrong arguments, a list that cannot be read, -o - for more than one\n"
               "         file, or the --out folder is missing\n"
               "  128+N  stopped by signal N: 130 Ctrl-C, 141 the reader of the paths went\n"
               "         away (| head), 143 a request to terminate; the last line on\n"
               "         standard error says what was written\n");
}
