#pragma once

#include "RunInterfaces.h"

#include <QString>
#include <QStringList>

// The renderers the command line can pick, as the window's method options.
enum class RenderMethod { Ghostscript, BlackWhite, Acrobat, Gflax };

// What "rastrelle --convert ..." asks for.
struct CommandLineOptions {
    bool help = false;
    bool version = false;
    RenderMethod method = RenderMethod::Ghostscript;
    QString outputFolder; // as given; empty: beside each source
    bool firstPageOnly = false;
    QString pages = QStringLiteral("1");        // gflax only
    QString resolution = QStringLiteral("144"); // gflax only
    QString extension;                          // empty: folders expand as a drop
    bool quiet = false;
    QStringList paths; // files and folders, as given
};

struct ParsedCommandLine {
    CommandLineOptions options;
    QString error; // empty when the arguments are valid
    bool ok() const { return error.isEmpty(); }
};

// Reads the arguments after the program name. "--opt VALUE" and "--opt=VALUE" are both
// understood; "--" ends the options. --help and --version win over everything else.
ParsedCommandLine parseCommandLine(const QStringList& arguments);

QString usageText();
QString versionText(); // "rastrelle 1.0.0"

// Answers the run's questions from the options, as the window answers from its controls.
class OptionChoices : public RunChoices {
public:
    explicit OptionChoices(const CommandLineOptions& options) : options_(options) {}
    bool saveToFolderSelected() const override { return !options_.outputFolder.isEmpty(); }
    bool saveBesideSourceSelected() const override { return options_.outputFolder.isEmpty(); }
    QString outputFolderText() const override { return options_.outputFolder; }
    bool acrobatSelected() const override { return is(RenderMethod::Acrobat); }
    bool ghostscriptSelected() const override { return is(RenderMethod::Ghostscript); }
    bool blackWhiteSelected() const override { return is(RenderMethod::BlackWhite); }
    bool gflaxSelected() const override { return is(RenderMethod::Gflax); }
    int firstPageOnlyState() const override { return options_.firstPageOnly ? 1 : 0; }
    QString resolutionText() const override { return options_.resolution; }
    QString pagesText() const override { return options_.pages; }

private:
    bool is(RenderMethod method) const { return options_.method == method; }
    const CommandLineOptions& options_;
};
