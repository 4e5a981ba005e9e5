// Valid command lines and what they ask for (wrong ones are run against the program
// itself in arguments_test.sh).
#include "CommandLineOptions.h"
#include "DevicePresets.h"
#include "OptionChoices.h"

#include <QStringList>
#include <QTest>

// Lets the data tables carry RenderMethod and PixelMode columns, which addColumn and QFETCH need
// as registered types.
Q_DECLARE_METATYPE(RenderMethod)
Q_DECLARE_METATYPE(PixelMode)

class CommandLineOptionsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each slot that has a matching _data slot once per row added there, fetching the
    // row's values by column name.
    void parses_data();
    void parses();
    void helpAndVersionWin();
    void answersTheRun();
    void lastPageForGflax_data();
    void lastPageForGflax();
    void workerArgumentsAskForTheSame_data();
    void workerArgumentsAskForTheSame();
    void nearestOption_data();
    void nearestOption();
    void pageOptions_data();
    void pageOptions();
    void paletteOptionsReachTheConverter_data();
    void paletteOptionsReachTheConverter();
};

void CommandLineOptionsTest::parses_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<RenderMethod>("method");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<PixelMode>("pixels");
    QTest::addColumn<bool>("firstPageOnly");
    QTest::addColumn<QString>("flags"); // q: quiet, v: verbose, 0: NUL-separated
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QStringList>("paths");
    const auto gs = RenderMethod::Ghostscript;
    const auto asRendered = PixelMode::AsRendered;

    // --jobs not given: 0, every core the program may use.
    QTest::newRow("defaults") << QStringList{"--convert", "a.pdf"} << gs << QString() << "pdf" << 1
                              << 0 << QString() << asRendered << false << "" << 0
                              << QStringList{"a.pdf"};
    // Options may follow the files and still apply. --convert takes no value, so "dir" becomes the
    // second path, and each of the three flags sets its own field.
    QTest::newRow("long forms, options after the files")
        << QStringList{"a.pdf", "--convert", "dir",     "--method",  "gflax",  "--out",
                       "o",     "--from",    "2",       "--to",      "5",      "--resolution=300",
                       "--ext", "txt",       "--quiet", "--verbose", "--null", "--jobs",
                       "3",     "--mono"}
        << RenderMethod::GflAx << "o"
        << "txt" << 2 << 5 << "300" << PixelMode::Mono << false << "qv0" << 3
        << QStringList{"a.pdf", "dir"};
    // "-q0v" sets all three flags at once, and "-oout", "-r300", "-f2" and "-j2" take the rest of
    // their word as the value.
    QTest::newRow("short forms, bundled flags, values attached")
        << QStringList{"--convert", "-m", "bw",   "-oout", "-r300",  "-f2",
                       "-l",        "4",  "-q0v", "-j2",   "--gray", "x"}
        << RenderMethod::BlackWhite << "out"
        << "pdf" << 2 << 4 << "300" << PixelMode::Gray << false << "qv0" << 2 << QStringList{"x"};
    // The extension loses its leading dot but keeps its capitals, and --first-page also sets the
    // last page to 1.
    QTest::newRow("values after =, first page, beside")
        << QStringList{"--convert", "--method=bw", "--first-page",
                       "--beside",  "--ext=.PDF",  "--dither",
                       "x"}
        << RenderMethod::BlackWhite << QString() << "PDF" << 1 << 1 << QString()
        << PixelMode::Dither << true << "" << 0 << QStringList{"x"};
    // After --, even words that look like options are paths, so quiet stays false. A last page of
    // 0 stands for the document's end, as lastPageForGflax shows.
    QTest::newRow("acrobat; -- ends the options")
        << QStringList{"--convert", "--method", "acrobat", "--", "--quiet", "-"}
        << RenderMethod::Acrobat << QString() << "pdf" << 1 << 0 << QString() << asRendered << false
        << "" << 0 << QStringList{"--quiet", "-"};
    // --pages sets only the last page, leaving the first at 1, and "*" is kept as the extension.
    QTest::newRow("--pages, the former --to; every file")
        << QStringList{"--convert", "--pages", "3", "--ext", "*", "x"} << gs << QString() << "*"
        << 1 << 3 << QString() << asRendered << false << "" << 0 << QStringList{"x"};
    // XxY goes to every method, the built-in ones too.
    QTest::newRow("acrobat at a fax resolution")
        << QStringList{"--convert", "-m", "acrobat", "-r", "204x196", "x"} << RenderMethod::Acrobat
        << QString() << "pdf" << 1 << 0 << "204x196" << asRendered << false << "" << 0
        << QStringList{"x"};
    // Leading zeros are dropped from the across part of an XxY resolution: "0204x196" is kept as
    // "204x196".
    QTest::newRow("gflax at a fax resolution")
        << QStringList{"--convert", "-m", "gflax", "--resolution=0204x196", "x"}
        << RenderMethod::GflAx << QString() << "pdf" << 1 << 0 << "204x196" << asRendered << false
        << "" << 0 << QStringList{"x"};
    // --grey is read as --gray, and "0072" is kept as "72".
    QTest::newRow("--grey, leading zeros")
        << QStringList{"--convert", "--grey", "-r", "0072", "x"} << gs << QString() << "pdf" << 1
        << 0 << "72" << PixelMode::Gray << false << "" << 0 << QStringList{"x"};
}

// Checks every field for one row: the enum columns are fetched and compared by hand, and the
// others are compared by column name with QTEST.
void CommandLineOptionsTest::parses() {
    QFETCH(QStringList, args);
    const ParsedCommandLine parsed = parseCommandLine(args);
    // On a failed parse the message shows the parser's own error text.
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    const CommandLineOptions& o = parsed.options;
    QFETCH(RenderMethod, method);
    QCOMPARE(o.method, method);
    QTEST(o.outputFolder, "out");
    QTEST(o.extension, "ext");
    QTEST(o.firstPage, "first");
    QTEST(o.lastPage, "last");
    QTEST(o.output.resolution, "resolution");
    QFETCH(PixelMode, pixels);
    QCOMPARE(o.output.pixels, pixels);
    QTEST(o.firstPageOnly, "firstPageOnly");
    QFETCH(QString, flags);
    // Each flag letter in the row's column expects one boolean on; a missing letter expects it
    // off.
    QCOMPARE(o.quiet, flags.contains('q'));
    QCOMPARE(o.verbose, flags.contains('v'));
    QCOMPARE(o.nullSeparated, flags.contains('0'));
    QTEST(o.jobs, "jobs");
    QTEST(o.paths, "paths");
    // An ordinary conversion sets none of help, version or worker.
    QVERIFY(!o.help && !o.version && !o.worker);
}

// A help option ends with help set and no error wherever it stands, even after --convert and
// another option. A failing case names its command line in the message.
void CommandLineOptionsTest::helpAndVersionWin() {
    for (const QStringList& args : {QStringList{"-h"}, QStringList{"-?"}, QStringList{"--help"},
                                    QStringList{"--convert", "--fast", "-h"}}) {
        const ParsedCommandLine parsed = parseCommandLine(args);
        QVERIFY2(parsed.options.help && parsed.ok(), qPrintable(args.join(' ')));
    }
    // --version is read even when other options follow it.
    QVERIFY(parseCommandLine({"--version", "--jobs", "0"}).options.version);
}

// OptionChoices is built once on the options and then reads their later changes, so the second
// half expects the new values without building it again.
void CommandLineOptionsTest::answersTheRun() {
    CommandLineOptions options;
    const OptionChoices choices(options);
    // The defaults are: beside the source, Ghostscript, pages from 1 with 0 as the open end,
    // resolution text "144" and no converter options.
    QVERIFY(choices.saveBesideSourceSelected() && !choices.saveToFolderSelected());
    QVERIFY(choices.method() == RenderMethod::Ghostscript);
    QCOMPARE(choices.firstPageOnlyState(), 0);
    QCOMPARE(choices.resolutionText(), QStringLiteral("144"));
    QCOMPARE(choices.resolutionDown(), 0.0);
    QCOMPARE(choices.converterOptions(), QStringList());
    QCOMPARE(choices.firstPage(), 1);
    QCOMPARE(choices.lastPage(), 0);
    options.outputFolder = QStringLiteral("o");
    options.method = RenderMethod::GflAx;
    options.firstPageOnly = true;
    options.firstPage = 2;
    options.lastPage = 7;
    options.output.resolution = QStringLiteral("300");
    QVERIFY(!choices.saveBesideSourceSelected() && choices.saveToFolderSelected());
    QCOMPARE(choices.outputFolderText(), QStringLiteral("o"));
    QVERIFY(choices.method() == RenderMethod::GflAx);
    QCOMPARE(choices.firstPageOnlyState(), 1);
    QCOMPARE(choices.resolutionText(), QStringLiteral("300"));
    QCOMPARE(choices.resolutionDown(), 0.0); // as across
    QCOMPARE(choices.firstPage(), 2);
    QCOMPARE(choices.lastPage(), 7);
    // Each pixel mode other than AsRendered gives the converter one option, named as the mode with
    // a single dash.
    for (auto [mode, option] :
         {std::pair{PixelMode::Mono, "-mono"}, std::pair{PixelMode::Dither, "-dither"},
          std::pair{PixelMode::Gray, "-gray"}}) {
        options.output.pixels = mode;
        QCOMPARE(choices.converterOptions(), QStringList{QString::fromLatin1(option)});
    }
    // A resolution of its own down, for the built-in renderers.
    options.output.resolution = QStringLiteral("204x196");
    QCOMPARE(choices.resolutionText(), QStringLiteral("204x196"));
    QCOMPARE(choices.resolutionDown(), 196.0);
}

// pagesText is the last page GflAx is asked for. When the count is known, it is the asked last
// page capped at the count, or the whole count when the range is open. When the count is unknown
// (0), it is the asked last page, or the first page if the range is open too.
void CommandLineOptionsTest::lastPageForGflax_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("documentPages");
    QTest::addColumn<QString>("pagesText");
    QTest::newRow("every page") << 1 << 0 << 5 << "5";
    QTest::newRow("a range") << 2 << 3 << 5 << "3";
    QTest::newRow("a range past the end") << 1 << 9 << 5 << "5";
    QTest::newRow("unknown count, open range") << 3 << 0 << 0 << "3";
    QTest::newRow("unknown count, closed range") << 1 << 4 << 0 << "4";
}

void CommandLineOptionsTest::lastPageForGflax() {
    CommandLineOptions options;
    options.method = RenderMethod::GflAx;
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, documentPages);
    options.firstPage = first;
    options.lastPage = last;
    OptionChoices choices(options);
    // The count is set on the choices after they are built, and 0 stands for a count not known.
    choices.setDocumentPageCount(documentPages);
    QTEST(choices.pagesText(), "pagesText");
}

// Each row is parsed, turned back into worker arguments and parsed again. The rows cover presets,
// palettes, page options and a password file, so each of them must survive the round trip.
void CommandLineOptionsTest::workerArgumentsAskForTheSame_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("defaults") << QStringList{"--convert", "x"};
    // A folder with spaces checks that the worker arguments keep it as one value.
    QTest::newRow("everything") << QStringList{
        "--convert", "-m", "acrobat",  "-o", "/o u t", "-r", "96", "-f", "2",
        "-l",        "3",  "--dither", "-v", "-q",     "-j", "4",  "-0", "x"};
    QTest::newRow("first page") << QStringList{"--convert", "--first-page", "--gray", "x"};
    QTest::newRow("palette, fax, DCX")
        << QStringList{"--convert", "--colors", "16", "--dither", "--dcx", "-r", "204x196", "x"};
    QTest::newRow("gflax, fax") << QStringList{"--convert", "-m", "gflax", "-r", "204x196", "x"};
    QTest::newRow("two colours, threshold")
        << QStringList{"--convert", "--colors", "2", "--threshold", "30", "x"};
    QTest::newRow("box, size, turn, trim, inverted")
        << QStringList{"--convert", "--box", "trim", "--size", "800x600", "--rotate", "auto",
                       "--trim=3", "--dither", "--invert", "--no-annotations", "x"};
    QTest::newRow("size across, packed") << QStringList{"--convert", "--size", "1728", "--colors",
                                                        "16", "--packed", "--rotate", "270", "x"};
    QTest::newRow("size down") << QStringList{"--convert", "--size", "x1000", "x"};
    QTest::newRow("a preset") << QStringList{"--convert", "--device", "fax-fine", "x"};
    QTest::newRow("a preset, changed")
        << QStringList{"--convert", "--device", "label-4x6-203", "-r", "300", "--gray", "x"};
    QTest::newRow("a password") << QStringList{"--convert", "--password-file", "pw.txt", "x"};
}

void CommandLineOptionsTest::workerArgumentsAskForTheSame() {
    QFETCH(QStringList, args);
    // The given options are taken without checking ok(); only the worker's own parse must succeed.
    const CommandLineOptions given = parseCommandLine(args).options;
    const ParsedCommandLine worker = parseCommandLine(workerArguments(given));
    QVERIFY2(worker.ok(), qPrintable(worker.error));
    const CommandLineOptions& o = worker.options;
    // A worker is given no files and runs a single job, whatever the given command line asked.
    QVERIFY(o.worker && o.paths.isEmpty() && o.jobs == 1);
    QCOMPARE(o.method, given.method);
    QCOMPARE(o.outputFolder, given.outputFolder);
    // The whole output settings compare at once, through the equality their type provides.
    QCOMPARE(o.output, given.output);
    QCOMPARE(o.firstPage, given.firstPage);
    QCOMPARE(o.lastPage, given.lastPage);
    QCOMPARE(o.firstPageOnly, given.firstPageOnly);





    QCOMPARE(o.verbose, given.verbose);
    // Only whether a password file is named must carry over, not its name.
    QCOMPARE(o.passwordFile.isEmpty(), given.passwordFile.isEmpty());
    // The options handed to the converter must match as well.
    QCOMPARE(converterOptionsFor(o), converterOptionsFor(given));
}

// Each row is parsed with --convert before it and x.pdf after it. The output settings are then
// printed back as a preset would list them.
void CommandLineOptionsTest::pageOptions_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected"); // the options that give the same, as presets list them
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("media box") << QStringList{"--box", "media"} << "--box media";
    QTest::newRow("size") << QStringList{"--size", "812x1218"} << "--size 812x1218";
    QTest::newRow("size across") << QStringList{"--size=1728"} << "--size 1728";
    QTest::newRow("size down") << QStringList{"--size", "x500"} << "--size x500";
    QTest::newRow("turns") << QStringList{"--rotate", "180"} << "--rotate 180";
    // --trim without a value is printed with an explicit margin of 0.
    QTest::newRow("trim, no value") << QStringList{"--trim"} << "--trim=0";
    QTest::newRow("trim with a margin") << QStringList{"--trim=12"} << "--trim=12";
    QTest::newRow("inverted") << QStringList{"--mono", "--invert"} << "--mono --invert";
    QTest::newRow("packed") << QStringList{"--colors", "16", "--packed"} << "--colors 16 --packed";
    QTest::newRow("no annotations") << QStringList{"--no-annotations"} << "--no-annotations";
    // A preset is expanded into its options: fax-fine gives a width of 1728, 204x196 dpi, mono and
    // DCX.
    QTest::newRow("fax") << QStringList{"--device", "fax-fine"}
                         << "--size 1728 -r 204x196 --mono --dcx";
    // An option given with a preset replaces the matching one of its options, so --dither takes
    // the place of --mono.
    QTest::newRow("fax, dithered") << QStringList{"--device", "fax-fine", "--dither"}
                                   << "--size 1728 -r 204x196 --dither --dcx";
    // -r 300 given before the preset still wins, and the preset's other options (size, rotation,
    // mono) are listed around it.
    QTest::newRow("a value before the preset wins too")
        << QStringList{"-r", "300", "--device", "label-4x6-203"}
        << "--size 812x1218 -r 300 --rotate auto --mono";
    // Once expanded, ega-16 with --packed lists as --colors 16 --packed.
    QTest::newRow("EGA, packed") << QStringList{"--device", "ega-16", "--packed"}
                                 << "--colors 16 --packed";
}

void CommandLineOptionsTest::pageOptions() {
    QFETCH(QStringList, args);
    const ParsedCommandLine parsed =
        parseCommandLine(QStringList{"--convert"} + args + QStringList{"x.pdf"});
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    QTEST(presetOptionsText(parsed.options.output), "expected");
}

// Each row's command line is turned into the options that OptionChoices passes on to the
// converter.
void CommandLineOptionsTest::paletteOptionsReachTheConverter_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("converter");
    QTest::newRow("256 colours") << QStringList{"--colors", "256"} << QStringList{"-colors", "256"};
    QTest::newRow("16, dithered") << QStringList{"--dither", "--colours=16"}
                                  << QStringList{"-colors", "16", "-dither"};
    // Two colours ask for -mono, or only -dither when --dither is given; neither case passes a
    // -colors option.
    QTest::newRow("2 is --mono") << QStringList{"--colors", "2"} << QStringList{"-mono"};
    QTest::newRow("2 with --dither")
        << QStringList{"--colors", "2", "--dither"} << QStringList{"-dither"};
    QTest::newRow("threshold 0") << QStringList{"--mono", "--threshold", "0"}
                                 << QStringList{"-mono", "-threshold", "0"};
    // A resolution that differs down adds -dpi with both values; a square one adds nothing, as the
    // last row shows.
    QTest::newRow("fax resolution")
        << QStringList{"-r", "204x196", "--mono"} << QStringList{"-mono", "-dpi", "204x196"};
    QTest::newRow("square resolution") << QStringList{"-r", "300"} << QStringList{};
}

void CommandLineOptionsTest::paletteOptionsReachTheConverter() {
    QFETCH(QStringList, args);
    const ParsedCommandLine parsed =
        parseCommandLine(QStringList{"--convert"} + args + QStringList{"x"});
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    QTEST(OptionChoices(parsed.options).converterOptions(), "converter");
}

// The hint is the nearest known long option, with its dashes. Swapped, missing or wrong letters,
// capitals and shortened forms all find one, while a word with nothing near, or a single letter,
// gets an empty hint.
void CommandLineOptionsTest::nearestOption_data() {
    QTest::addColumn<QString>("unknown");
    QTest::addColumn<QString>("hint");
    QTest::newRow("two letters swapped") << "convret"
                                         << "--convert";
    QTest::newRow("one letter missing") << "conver"
                                        << "--convert";
    QTest::newRow("capitals") << "CONVERT"
                              << "--convert";
    QTest::newRow("shortened") << "resol"
                               << "--resolution";
    QTest::newRow("one letter wrong") << "qiuet"
                                      << "--quiet";
    QTest::newRow("nothing near") << "xyzzyplugh"
                                  << "";
    QTest::newRow("a single letter") << "x"
                                     << "";
}

void CommandLineOptionsTest::nearestOption() {
    QFETCH(QString, unknown);
    QFETCH(QString, hint);
    // The global nearestOption is called with :: because the test slot of the same name hides it.
    QCOMPARE(::nearestOption(unknown), hint);
}

// Builds main() with a QCoreApplication only, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(CommandLineOptionsTest)
#include "tst_command_line_options.moc"
