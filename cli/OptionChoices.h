#pragma once

#include "CommandLineOptions.h"
#include "RunInterfaces.h"

#include <algorithm>

// Dots per inch down that choices ask for where they differ from those across (XxY); 0:
// the same as across. The window answers the run's question with it too.
double resolutionDownOf(const OutputChoices& choices);

// Answers the run's questions from the command-line options, as the window answers from its
// controls.
class OptionChoices : public RunChoices {
public:
    explicit OptionChoices(const CommandLineOptions& options) : options_(options) {}

    // The page count of the document about to be rendered (0: unknown). A method that reads
    // the pages box (GflAx) renders up to the page it names, so it is told the document's
    // last page.
    void setDocumentPageCount(int pages) { documentPages_ = pages; }

    bool saveToFolderSelected() const override { return !options_.outputFolder.isEmpty(); }
    bool saveBesideSourceSelected() const override { return options_.outputFolder.isEmpty(); }
    QString outputFolderText() const override { return options_.outputFolder; }
    std::optional<RenderMethod> method() const override { return options_.method; }
    int firstPageOnlyState() const override { return options_.firstPageOnly ? 1 : 0; }
    QString resolutionText() const override {
        return options_.output.resolution.isEmpty() ? QStringLiteral("144")
                                                    : options_.output.resolution;
    }
    QString pagesText() const override;
    int firstPage() const override { return options_.firstPage; }
    int lastPage() const override { return options_.lastPage; }
    double resolutionDown() const override;
    QStringList converterOptions() const override { return converterOptionsFor(options_); }
    bool dcxSelected() const override { return options_.output.dcx; }
    int noProgressTimeoutSeconds() const override { return options_.timeoutSeconds; }
    int renderersPerDocument() const override { return std::max(1, options_.jobs); }
    OutputChoices outputChoices() const override { return options_.output; }

private:
    const CommandLineOptions& options_;
    int documentPages_ = 0;
};
