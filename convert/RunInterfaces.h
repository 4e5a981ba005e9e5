#pragma once

#include "ErrorTrap.h"
#include "OutputChoices.h"
#include "PointerKind.h"
#include "RenderMethods.h"
#include "RunEvents.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the conversion run and the renderers read of the user's choices. The main window
// answers by reading its controls at the moment of asking; tests and the command line
// answer from their own values.
class RunChoices {
public:
    virtual ~RunChoices() = default;
    virtual bool saveToFolderSelected() const = 0;     // "Save results to this folder:"
    virtual bool saveBesideSourceSelected() const = 0; // "Save results in folder of original file"
    virtual QString outputFolderText() const = 0;      // the output folder box
    // The method chosen; none when no method option is selected (nothing is rendered then).
    virtual std::optional<RenderMethod> method() const = 0;
    virtual int firstPageOnlyState() const = 0; // 1 when "Convert First Page Only" is ticked
    virtual QString resolutionText() const = 0; // the resolution box, as typed
    virtual QString pagesText() const = 0;      // the number-of-pages box, as typed

    // Beyond the window's controls; the window keeps these defaults.
    // Pages first..last of each document (last 0: to the end). Page numbers and names stay
    // those of the document.
    virtual int firstPage() const { return 1; }
    virtual int lastPage() const { return 0; }
    // Dots per inch down where they differ from those across that the resolution box gives
    // (the command line's XxY); 0: the same as across.
    virtual double resolutionDown() const { return 0.0; }
    // Extra options for the converter (e.g. "-mono"), placed before "-o".
    virtual QStringList converterOptions() const { return {}; }
    // One DCX file of each document's pages in the output folder instead of PCX files.
    virtual bool dcxSelected() const { return false; }
    // A document whose renderer yields no new page for this long is abandoned (0: never).
    virtual int noProgressTimeoutSeconds() const { return 600; }
    // How many renderers may work on one document's pages at once, each on a page range of
    // its own (1: one renderer for the whole document).
    virtual int renderersPerDocument() const { return 1; }
    // What is made of each page: its box, size, turn, trimming, the kind of PCX file.
    virtual OutputChoices outputChoices() const { return {}; }
};

// Where the run gets the password of a document that needs one. Asked at most once per
// document and run; the run forgets the answer when the document is done.
class PasswordSource {
public:
    virtual ~PasswordSource() = default;
    // The password for source, or none (none known, or the person asked cancelled).
    virtual std::optional<QByteArray> passwordFor(const QString& source) = 0;
};

// The list of input files, rows numbered from 1.
class FileRows {
public:
    virtual ~FileRows() = default;
    virtual int rowCount() const = 0;
    virtual QString rowText(int row) const = 0;
    // The folder this row's files go to, in place of the one the choices give; empty: as
    // they give (the command line's --keep-tree keeps each document's place in its tree).
    virtual QString rowOutputFolder(int row) const {
        Q_UNUSED(row);
        return QString();
    }
};

// A progress bar with a text: a value in percent kept as a real number, and a free text.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual double progressValue() const = 0;
    virtual void setProgressValue(double percent) = 0;
    virtual QString progressText() const = 0;
    virtual void setProgressText(const QString& text) = 0;
};

// The run's own plain boxes, for front ends that report some of them another way.
enum class RunMessage { NoFilesAdded, FolderDoesNotExist, CouldNotCreatePcx, Done, Stopped };

// How the run reports: the window's pointer, the bar, plain message boxes, error boxes,
// and letting pending events run.
class RunFeedback : public ProgressDisplay, public platform::ErrorBoxSink {
public:
    virtual platform::PointerKind pointer() const = 0;
    virtual void setPointer(platform::PointerKind kind) = 0;
    // A plain box: OK only, no icon, the application's title.
    virtual void showMessage(const QString& text) = 0;
    // One of the run's own boxes; shown as any other unless a front end says otherwise.
    virtual void showRunMessage(RunMessage kind, const QString& text) {
        Q_UNUSED(kind);
        showMessage(text);
    }
    virtual void processEvents() = 0;
};

// State shared between the run and the renderer it calls.
struct RunState {
    // Where the renderer writes page images: a folder private to this run, ending in the
    // separator. Page images never go near the user's own folders.
    QString pageFolder;
    bool pagesCreated = false; // set by the renderer: page images were placed in pageFolder
    // Why the renderer gave up, in its own words (first line), when it says so.
    QString rendererMessage;
    // Set by the renderer when it ended a document that yielded no new page for too long.
    bool stalled = false;
    // Set by the run when it is asked to stop: the renderer starts no further page, ends
    // what it started and returns; pages already handed over are still converted.
    bool stopRequested = false;
    // Set by the renderer: the resolution in dots per inch of the pages it hands over, for
    // the PCX files of page images that record none (PNM); 0 when unknown.
    double pageResolution = 0;
    // The same down, where it differs from across; 0: as across.
    double pageResolutionDown = 0;
    // The renderer's resolution wins over the one the run's choices name (XxY): the pages
    // were rendered at another (a quarter turn at XxY).
    bool pageResolutionFirm = false;
    // Set by the renderer: each page goes to a converter process of its own (a user's own
    // renderer script), not to the one that takes page after page.
    bool converterPerPage = false;
    // Set by the renderer when it refused the document before rendering (a password
    // required or wrong, a page box that is empty): the outcome and its reason.
    FileOutcome refusal = FileOutcome::Converted;
    QString refusalDetail;
};
