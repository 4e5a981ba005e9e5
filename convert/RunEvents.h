#pragma once

#include <QString>

// What happened to one document of a run.
enum class FileOutcome {
    Converted,        // every page became a PCX file
    NotFound,         // the file is missing or cannot be read
    NotPdfOrDamaged,  // not a PDF, or too damaged to render
    PasswordRequired, // the document is encrypted
    WrongPassword,    // the password given does not open it
    RendererFailed,   // the renderer reported no pages or failed part way
    ConverterFailed,  // the converter failed on a page
    CouldNotWrite,    // a PCX file could not be written where it belongs
    Stopped,          // the program was asked to end, or the run to stop, in the middle of it
    NoProgress,       // the renderer gave no new page for too long and was ended
    Refused,          // a check before rendering found it cannot be converted as asked
    TooManyPages,     // more pages than one DCX file holds
    Skipped,          // every output file was there already, whole and up to date
};

// A short, lower-case description of an outcome for one-line reports: "no such file".
QString describeOutcome(FileOutcome outcome);

// What a renderer said, as a reason fit for one line: its first line, cut after about 160
// characters (at a space or comma where there is one near) with "..." for the rest, so
// that a renderer that repeats a whole command line (kilobytes of page numbers) does not
// fill the screen. -v shows everything it said.
QString readableReason(const QString& said);

struct FileReport {
    int index = 0;  // 1-based position in the run
    QString source; // the document's path
    FileOutcome outcome = FileOutcome::Converted;
    QString detail;         // the first line of what the renderer or converter said, if any
    int pagesConverted = 0; // PCX files written for it
    int pagesFailed = 0;    // pages handed over that gave no PCX file
    int errorBoxes = 0;     // trapped errors while it was converted
    bool succeeded() const { return outcome == FileOutcome::Converted && errorBoxes == 0; }
    // Nothing to do: its files were written by an earlier run (neither done now nor failed).
    bool skipped() const { return outcome == FileOutcome::Skipped && errorBoxes == 0; }
};

struct RunTotals {
    int files = 0;
    int filesConverted = 0;
    int filesFailed = 0;
    int pagesConverted = 0;
    int errorBoxes = 0;   // every trapped error of the run, inside files or not
    int filesSkipped = 0; // done by an earlier run (counted in files, not converted or failed)
};

// Typed reports of a run, for front ends that want more than the window's boxes and bar.
// Every member has an empty default.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void fileStarted(int index, int count, const QString& source) {
        Q_UNUSED(index);
        Q_UNUSED(count);
        Q_UNUSED(source);
    }
    // A PCX file was written; page is the page's 1-based position in its document.
    virtual void pageConverted(int page, const QString& pcxPath) {
        Q_UNUSED(page);
        Q_UNUSED(pcxPath);
    }
    // Progress inside the document: `done` of its pages have gone through the converter
    // (into PCX files of their own, or into the pages of its DCX file) of the `expected` its
    // renderer said it would give (0: not known). Comes with 0 done once the renderer
    // knows how many, then after every page.
    virtual void pagesDone(int done, int expected) {
        Q_UNUSED(done);
        Q_UNUSED(expected);
    }
    // The usual PCX name of a page was taken by an earlier document of this run, so this
    // document's pages are written under another name (reported once per document).
    virtual void pcxRenamed(const QString& source, const QString& usualPath,
                            const QString& chosenPath) {
        Q_UNUSED(source);
        Q_UNUSED(usualPath);
        Q_UNUSED(chosenPath);
    }
    virtual void fileFinished(const FileReport& report) { Q_UNUSED(report); }
    // The run was asked to stop (ConversionRun::requestStop()) and did so after the page
    // being converted: totals count what was done up to then, of `listed` files. Comes
    // just before runFinished().
    virtual void runStopped(const RunTotals& totals, int listed) {
        Q_UNUSED(totals);
        Q_UNUSED(listed);
    }
    virtual void runFinished(const RunTotals& totals) { Q_UNUSED(totals); }
};
