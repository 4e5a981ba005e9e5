#pragma once

#include "RunInterfaces.h"

#include <QString>

// Where a renderer hands each finished page image. The run starts converting a page as
// soon as it is handed over, while the renderer goes on with the next one.
class PageSink {
public:
    virtual ~PageSink() = default;
    // The page image `name` in the run's page folder is complete; pages come in page order
    // from each renderer (renderers on page ranges of one document hand theirs over as they
    // come). Its PCX file is named `pcxName` (empty: the image's name with ".pcx" for its
    // ending).
    // May run window events (and so let the previous page's conversion finish) before it
    // returns.
    virtual void pageReady(const QString& name, const QString& pcxName) = 0;
    void pageReady(const QString& name) { pageReady(name, QString()); }
    // The same for a page whose PCX header is to give `headerDpi` (once turned) in place
    // of the resolution its image records: a page rendered to a size.
    virtual void pageReady(const QString& name, const QString& pcxName, double headerDpi,
                           double headerDpiDown) {
        Q_UNUSED(headerDpi);
        Q_UNUSED(headerDpiDown);
        pageReady(name, pcxName);
    }
    // The document is rendered once more from the start (its renderers in parts gave up):
    // the same page images come again and are converted again; a PCX file already reported
    // is not reported twice.
    virtual void restartDocument() {}
    // The renderer will hand over `count` pages of the document; told once it knows,
    // before the first page.
    virtual void pagesExpected(int count) { Q_UNUSED(count); }
};

// Everything a renderer reads and writes during one call.
struct RasteriserContext {
    RunState& state;
    const RunChoices& choices;
    RunFeedback& feedback;
    PageSink& pages;
    // A folder private to this run, for the renderer's own working files.
    QString workFolder;
    // Where a document's password comes from; none: documents that need one are refused.
    PasswordSource* passwords = nullptr;
};

// Renders one PDF into page images (see PageImageNames.h) in ctx.state.pageFolder, hands
// each one to ctx.pages as it is complete, and sets ctx.state.pagesCreated and
// ctx.state.pageResolution (and pageResolutionDown).
using Rasteriser = void (*)(const QString& source, RasteriserContext& ctx);
