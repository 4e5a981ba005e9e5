#pragma once

#include "RenderMethods.h"

#include <QString>
#include <QStringList>

// What the converter makes of a page's pixels.
enum class PixelMode {
    AsRendered, // colour, or 8-bit grey for a grey page image
    Mono,       // 1 bit a pixel, cut at 50% grey
    Dither,     // 1 bit a pixel, Floyd-Steinberg
    Gray,       // 8-bit grey with a 256-level palette
};

// What "rastrelle --convert ..." asks for.
struct CommandLineOptions {
    bool help = false;
    bool version = false;
    RenderMethod method = kDefaultRenderMethod; // --method WORD, a word of the method table
    QString outputFolder;                       // as given; empty: beside each source
    bool toStandardOutput = false;              // -o -: the one file made goes to standard output
    bool keepTree = false;    // --keep-tree: a folder's documents keep their places under --out
    bool skipExisting = false; // --skip-existing: what an earlier run wrote whole stays
    QString nameTemplate;      // --name: the PCX files' names (see NameTemplate.h); empty: the method's
    QString filesFrom;         // --files-from / --files0-from: a list of documents ("-": standard input)
    bool filesFromNul = false; // the list's entries end with NUL (--files0-from), not a line end
    bool firstPageOnly = false;
    int firstPage = 1;
    int lastPage = 0;   // 0: to the document's end
    QString resolution; // dots per inch, "X" or "XxY"; empty: the renderers' own (144)
    PixelMode pixels = PixelMode::AsRendered;
    int colors = 0;             // --colors 256 or 16: a paletted PCX (2 is PixelMode::Mono)
    bool ditherPalette = false; // --dither with --colors 256 or 16
    int threshold = -1;         // --threshold: --mono's cut in percent; -1: the converter's (50)
    bool dcx = false;           // --dcx: one DCX file of a document's pages instead of PCX files
    QString extension = QStringLiteral("pdf"); // what folders give; "*": every file
    bool quiet = false;
    bool verbose = false;
    int timeoutSeconds = 600;   // a document with no new page for this long is given up
    bool nullSeparated = false; // paths on standard output end in NUL, not a newline
    int jobs = 0;               // 0: as many as the cores this program may use
    bool worker = false;        // a part of a --jobs run: files on standard input, events out
    QStringList paths;          // files and folders, as given
};

struct ParsedCommandLine {
    CommandLineOptions options;
    QString error; // empty when the arguments are valid
    // For an unknown option: the error says everything on one line, with a hint ("did you
    // mean --convert?"), and needs no pointer to --help after it.
    bool complete = false;
    bool ok() const { return error.isEmpty(); }
};

// Reads the arguments after the program name: long and short forms, "--opt VALUE",
// "--opt=VALUE", "-oVALUE", bundled flags ("-q0"); "--" ends the options. --help and
// --version win over everything else.
ParsedCommandLine parseCommandLine(const QStringList& arguments);

// Whether name (without dashes: "j", "convert", "colours") names an option of ours.
bool isOptionName(const QString& name);

// The option nearest to an unknown one, as "--convert" (a slip of one or two letters, or a
// shortened name); empty when none is near.
QString nearestOption(const QString& unknown);

// The arguments that ask a worker for the same conversion (files not included).
QStringList workerArguments(const CommandLineOptions& options, int renderers = 1);

// The converter options for a pixel mode: "-mono", "-dither", "-gray" or none.
QStringList converterOptionsFor(PixelMode mode);
// Everything the options ask of the converter: the pixel mode, "-colors N",
// "-threshold PERCENT", and a resolution that differs across and down ("-dpi XxY").
QStringList converterOptionsFor(const CommandLineOptions& options);

QString usageText();
QString versionText(); // "rastrelle 1.0.0", then the licence in three lines
// The line after a usage error.
QString tryHelpText();
