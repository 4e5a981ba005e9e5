/*
 * PDF_To_JPG_Acro renders one document through Acrobat's automation objects in a fixed order. It
 * opens the document for rendering, returning on a refusal, and announces how many pages to
 * expect. It then creates the app and PDDoc objects, opens the file with the password, and sets up
 * the JavaScript object. SaveAs writes the pages, calling the handler once for each saved page.
 * Closing, exiting and releasing follow. Every step runs under the ErrorTrap with its own number,
 * and the Open test decides whether the page steps run at all.
 */
#include "AcrobatRasteriser.h"

#include "AcrobatStandIn.h"
#include "DocumentAccess.h"
#include "ErrorTrap.h"
#include "ObjectVariables.h"
#include "PageImageNames.h"
#include "PathUtils.h"
#include "RenderResolution.h"

using components::AcroApp;
using components::AcroJSObject;
using components::AcroPDDoc;
using components::CreateObject;
using components::objectAs;
using components::required;

void PDF_To_JPG_Acro(const QString& source, RasteriserContext& ctx) {
    platform::ErrorTrap trap(
        platform::ErrorTrap::tagFor(QStringLiteral("PDF"), QStringLiteral("PDF_To_JPG_Acro")),
        ctx.feedback);
    // Cleared first so that a refusal or an early failure leaves no pages counted from an earlier
    // document.
    ctx.state.pagesCreated = false;
    const DocumentAccess access = openForRendering(source, ctx);
    if (access.refused)
        return;
    // pages is empty when the document could not be read, and then no expected count is announced.
    if (!access.pages.empty())
        ctx.pages.pagesExpected(int(access.pages.size()));
    // Without a password, empty bytes are passed to Open.
    const QByteArray password = access.password.value_or(QByteArray());
    QString base;
    std::shared_ptr<AcroApp> app;
    std::shared_ptr<AcroPDDoc> doc;
    std::shared_ptr<AcroJSObject> js;
    bool saved = false;

    trap.step(100, [&] { base = documentBaseName(source); });
    trap.step(102, [&] { app = objectAs<AcroApp>(CreateObject(QStringLiteral("AcroExch.app"))); });
    trap.step(104,
              [&] { doc = objectAs<AcroPDDoc>(CreateObject(QStringLiteral("AcroExch.PDDoc"))); });
    // When this test does not succeed, the page steps and Close are skipped and only Exit remains.
    if (trap.test(106, [&] { return required(doc).Open(source, password); })) {
        trap.step(108, [&] { js = required(doc).GetJSObject(); });
        trap.step(110, [&] {
            // Each page goes on to the converter as soon as Acrobat has written it; a run
            // asked to stop wants no further page.
            required(js).setPageSavedHandler([&](const QString& path) {
                const QString name = GetFileName(path);
                ctx.pages.pageReady(name, pcxNameForPageImage(name, base));
                // The handler's result turns false once a stop is requested.
                return !ctx.state.stopRequested;
            });
            const RenderDpi dpi = resolutionAxesFromEnvironment(AcroJSObject::kPageDpi);
            required(js).setResolution(dpi.across, dpi.down);
            // The resolution is read back from the object, so the state records what it uses
            // rather than what was asked for.
            ctx.state.pageResolution = required(js).resolution();
            ctx.state.pageResolutionDown = required(js).resolutionDown();
            required(js).setPageRange(ctx.choices.firstPage(), ctx.choices.lastPage());
            required(js).setOutput(ctx.choices.outputChoices());
            // The pages on every renderer the run allows, each with its own document.
            required(js).setRenderers(ctx.choices.renderersPerDocument());
            required(js).SaveAs(ctx.state.pageFolder + pageImageStem() + QStringLiteral(".jpg"),
                                AcroJSObject::kJpegConversion);
            // saved is set only after SaveAs returns, so a failure inside it leaves pagesCreated
            // false at step 114.
            saved = true;
        });
        trap.step(112, [&] { required(doc).Close(); });
        // Pages count as created only when this call's SaveAs succeeded.
        trap.step(114, [&] { ctx.state.pagesCreated = saved; });
    }
    trap.step(116, [&] { required(app).Exit(); });
    // Released in the order js, doc, app: each object goes before the one it came from.
    js.reset();
    doc.reset();
    app.reset();
}
