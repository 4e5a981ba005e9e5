/*
 * Names a document's output files in page order before it is rendered, then records which of them
 * an earlier run left whole. planPages or planDcx first clears any earlier plan and reserves each
 * name through PcxNames; markDone then asks a ResumeCheck, after which firstMissing, lastMissing
 * and anyDone answer from the per-page done flags.
 */
#include "DocumentOutputs.h"

#include "PcxNames.h"
#include "ResumeCheck.h"

void DocumentOutputs::clear() {
    first_ = 0;
    pages_.clear();
    pageOfName_.clear();
    dcxPath_.clear();
    renamedFrom_.clear();
    renamedTo_.clear();
}

// Only the first forced rename is kept, so a document gives at most one rename report.
void DocumentOutputs::noteRename(const QString& usual, const QString& chosen) {
    if (renamedFrom_.isEmpty()) {
        renamedFrom_ = usual;
        renamedTo_ = chosen;
    }
}

void DocumentOutputs::planPages(const QString& folder, const QString& base, int first, int last,
                                int pageCount, const PageNaming& naming,
                                const PageNaming& rendererNaming, PcxNames& names) {
    clear();
    first_ = first;
    // Entry i is page first+i, which is why path and done subtract first_; for pages 3..5, page 4
    // sits at index 1.
    pages_.reserve(last - first + 1);
    for (int page = first; page <= last; ++page) {
        const QString own = rendererNaming(base, page, pageCount);
        const QString usual = folder + (naming ? naming(base, page, pageCount) : own);
        bool renamed = false;
        const QString chosen = names.choose(usual, &renamed);
        if (renamed)
            noteRename(usual, chosen);
        pages_.append(Page{chosen, false});
        // Keyed by the renderer's own name without folder, so an image handed over maps back to
        // its page even when `naming` chose a different file name.
        pageOfName_.insert(own, page);
    }
}

void DocumentOutputs::planDcx(const QString& folder, const QString& base, int pageCount,
                              const PageNaming& naming, PcxNames& names) {
    clear();
    // Built from page 1's name; chop drops the last four characters whatever they are, so
    // "report.pcx" becomes folder + "report.dcx".
    QString name = naming ? naming(base, 1, pageCount) : base + QStringLiteral(".pcx");
    name.chop(4); // ".pcx"
    const QString usual = folder + name + QStringLiteral(".dcx");
    bool renamed = false;
    dcxPath_ = names.choose(usual, &renamed);
    if (renamed)
        noteRename(usual, dcxPath_);
}

bool DocumentOutputs::markDone(const ResumeCheck& check, int pageCount) {
    if (!check.sourceKnown())
        return false;
    // A DCX path means planDcx ran, so the one file is judged against the page count instead of
    // per page.
    if (!dcxPath_.isEmpty())
        return check.dcxDone(dcxPath_, pageCount);
    bool all = true;
    for (Page& page : pages_) {
        page.done = check.pcxDone(page.path);
        all = all && page.done;
    }
    return all;
}

int DocumentOutputs::firstMissing() const {
    for (qsizetype i = 0; i < pages_.size(); ++i)
        if (!pages_[i].done)
            return first_ + int(i);
    // Pages count from 1, so 0 cannot be a real page; it is also the answer when nothing was
    // planned.
    return 0;
}

int DocumentOutputs::lastMissing() const {
    for (qsizetype i = pages_.size() - 1; i >= 0; --i)
        if (!pages_[i].done)
            return first_ + int(i);
    return 0;
}

bool DocumentOutputs::anyDone() const {
    for (const Page& page : pages_)
        if (page.done)
            return true;
    return false;
}
