#pragma once

#include "OutputChoices.h"
#include "RenderMethods.h"

#include <QString>
#include <QStringList>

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
    // What is made of each page: --device, --box, --size, --resolution, --rotate, --trim,
    // the pixel kind, --invert, --packed, --no-annotations, --dcx.
    OutputChoices output;
    bool listDevices = false; // --device list
    QString passwordFile;     // --password-file: as given ("-": standard input)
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

// Everything the options ask of the converter (see converterOptionsFor(OutputChoices)).
QStringList converterOptionsFor(const CommandLineOptions& options);

// --device list: every preset's name, label and what it sets, one a line.
QString deviceListText();

QString usageText();
QString versionText(); // "rastrelle 1.0.0", then the licence in three lines
// The line after a usage error.
QString tryHelpText();
