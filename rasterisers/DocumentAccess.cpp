/*
 * openForRendering opens a document before any renderer runs. It asks for a password only when the
 * document needs one, and reads each requested page's boxes. Any refusal goes through refuse,
 * which marks both the returned DocumentAccess and ctx.state.
 */
#include "DocumentAccess.h"

#include <PDFDoc.h>

#include <algorithm>

namespace {

void refuse(DocumentAccess& access, RasteriserContext& ctx, FileOutcome outcome,
            const QString& detail = QString()) {
    access.refused = true;
    ctx.state.refusal = outcome;
    ctx.state.refusalDetail = detail;
    // Clearing pagesCreated makes sure a refused document counts no pages.
    ctx.state.pagesCreated = false;
}

} // namespace

DocumentAccess openForRendering(const QString& source, RasteriserContext& ctx) {
    DocumentAccess access;
    components::OpenedPdf opened = components::openPdf(source);
    if (opened.access == components::PdfAccess::PasswordRequired) {
        access.password = ctx.passwords ? ctx.passwords->passwordFor(source) : std::nullopt;
        // Both a missing password and an empty one refuse the document, without a second open.
        if (!access.password || access.password->isEmpty()) {
            refuse(access, ctx, FileOutcome::PasswordRequired);
            return access;
        }
        opened = components::openPdf(source, access.password);
        if (opened.access != components::PdfAccess::Open) {
            // The rejected password is overwritten with zero bytes before it is dropped.
            access.password->fill('\0');
            access.password.reset();
            refuse(access, ctx, FileOutcome::WrongPassword);
            return access;
        }
    }
    // Any other state, such as an unreadable file, returns unrefused with pageCount 0, so the
    // renderer reports it.
    if (opened.access != components::PdfAccess::Open)
        return access;
    PDFDoc& document = *opened.document;
    access.pageCount = document.getNumPages();
    const OutputChoices output = ctx.choices.outputChoices();
    access.firstPage = std::max(1, ctx.choices.firstPage());
    // A lastPage of 0 or less means the end. For example, with a range of 0..50 on a 12-page
    // document, pages 1..12 are read.
    const int last = ctx.choices.lastPage() > 0
                         ? std::min(ctx.choices.lastPage(), access.pageCount)
                         : access.pageCount;
    for (int page = access.firstPage; page <= last; ++page) {
        access.pages.push_back(components::pageBoxes(document, page, output.box));
        // The first page with a problem stops the loop; pages read before it stay in access.pages.
        if (!access.pages.back().problem.isEmpty()) {
            refuse(access, ctx, FileOutcome::Refused, access.pages.back().problem);
            return access;
        }
    }
    return access;
}
