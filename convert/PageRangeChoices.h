/*
 * Wraps another RunChoices and passes every answer through unchanged except the page range, which
 * it replaces with first..last. firstPageOnlyState is adjusted to match, so a narrowed range never
 * claims to be first-page-only unless it is exactly page 1.
 */
#pragma once

#include "RunInterfaces.h"

// The run's choices with the pages to render narrowed to first..last: a document whose
// other pages an earlier run converted renders only the ones still missing.
class PageRangeChoices : public RunChoices {
public:
    // Only a reference to inner is kept, so inner must outlive this object.
    PageRangeChoices(const RunChoices& inner, int first, int last)
        : inner_(inner), first_(first), last_(last) {}

    bool saveToFolderSelected() const override { return inner_.saveToFolderSelected(); }
    bool saveBesideSourceSelected() const override { return inner_.saveBesideSourceSelected(); }
    QString outputFolderText() const override { return inner_.outputFolderText(); }
    std::optional<RenderMethod> method() const override { return inner_.method(); }
    // Inner's first-page-only state would contradict a range such as 3..3, so it is reported as 0
    // for any range other than 1..1.
    int firstPageOnlyState() const override {
        return first_ == 1 && last_ == 1 ? inner_.firstPageOnlyState() : 0;
    }
    QString resolutionText() const override { return inner_.resolutionText(); }
    QString pagesText() const override { return inner_.pagesText(); }
    int firstPage() const override { return first_; }
    int lastPage() const override { return last_; }
    double resolutionDown() const override { return inner_.resolutionDown(); }
    QStringList converterOptions() const override { return inner_.converterOptions(); }
    bool dcxSelected() const override { return inner_.dcxSelected(); }
    int noProgressTimeoutSeconds() const override { return inner_.noProgressTimeoutSeconds(); }
    int renderersPerDocument() const override { return inner_.renderersPerDocument(); }

private:
    const RunChoices& inner_;
    int first_;
    int last_;
};
