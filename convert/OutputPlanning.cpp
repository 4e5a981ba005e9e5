// The part of a conversion run that names a document's files before it is rendered, and
// finds what an earlier run wrote (see DocumentOutputs.h).
#include "ConversionRun.h"

#include "DcxFile.h"
#include "PageImageNames.h"
#include "PageRangeChoices.h"
#include "PathUtils.h"
#include "ResumeCheck.h"

#include <algorithm>

std::optional<SourceRefusal> ConversionRun::planOutputs(const QString& source) {
    if (!rules_.active())
        return std::nullopt; // the window names each page as it comes
    const std::optional<RenderMethod> method = choices_.method();
    if (!method)
        return std::nullopt;
    documentPages_ = rules_.pageCount(source);
    // A document whose pages cannot be counted here is named as its pages come (the
    // renderer says what is wrong with it, or renders it all the same).
    if (documentPages_ <= 0)
        return std::nullopt;
    const int first = std::max(1, choices_.firstPage());
    int last = choices_.lastPage() > 0 ? std::min(choices_.lastPage(), documentPages_)
                                       : documentPages_;
    if (choices_.firstPageOnlyState() == 1)
        last = first;
    if (last < first)
        return std::nullopt;
    const int pages = last - first + 1;
    const QString base = documentBaseName(source);
    if (choices_.dcxSelected()) {
        if (pages > kDcxMostPages)
            return std::nullopt; // refused once its pages are counted, as always
        outputs_.planDcx(outputFolder_, base, documentPages_, rules_.naming, pcxNames_);
    } else {
        if (!rules_.namingHasPage && pages > 1)
            return SourceRefusal{
                FileOutcome::Refused,
                QStringLiteral("its %1 pages would all be named %2 (the name has no {page})")
                    .arg(pages)
                    .arg(rules_.naming(base, first, documentPages_))};
        outputs_.planPages(outputFolder_, base, first, last, documentPages_, rules_.naming,
                           methodPageNaming(*method), pcxNames_);
    }
    if (!outputs_.renamedFrom().isEmpty()) {
        renameReported_ = true;
        observer_->pcxRenamed(source, outputs_.renamedFrom(), outputs_.renamedTo());
    }
    if (!rules_.skipExisting)
        return std::nullopt;
    const ResumeCheck check(
        source, PcxKind::forOptions(choices_.converterOptions(), choices_.resolutionText()));
    if (outputs_.markDone(check, pages))
        return SourceRefusal{FileOutcome::Skipped, QString()};
    if (outputs_.anyDone()) {
        missingPages_ = std::make_unique<PageRangeChoices>(choices_, outputs_.firstMissing(),
                                                           outputs_.lastMissing());
        renderChoices_ = missingPages_.get();
    }
    return std::nullopt;
}

QString ConversionRun::pcxPathFor(const QString& imageName, const QString& rendererName) {
    QString usual = outputFolder_ + rendererName;
    if (rules_.naming) {
        // A one-page document's image may carry no number: it is its first page.
        const int page = pageNumberInName(imageName);
        usual = outputFolder_ + rules_.naming(documentBaseName(report_.source),
                                              page > 0 ? page : std::max(1, choices_.firstPage()),
                                              documentPages_);
    }
    bool renamed = false;
    const QString path = pcxNames_.choose(usual, &renamed);
    if (renamed && !renameReported_) {
        renameReported_ = true;
        observer_->pcxRenamed(report_.source, usual, path);
    }
    return path;
}
