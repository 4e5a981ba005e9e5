#pragma once

#include "PageNames.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class PcxNames;
class ResumeCheck;

// How a run names each document's files before its renderer starts, so that they are known
// (and can be looked for) up front: the command line's. Without them (the window) each page
// is named as its renderer hands it over.
struct OutputRules {
    std::function<int(const QString& source)> pageCount; // 0: cannot be told
    PageNaming naming;             // empty: each method's own names
    bool namingHasPage = true;     // naming gives each page a name of its own
    bool skipExisting = false;     // files an earlier run wrote whole are not written again
    bool active() const { return bool(pageCount); }
};

// The files of the document being converted, named and reserved in page order before it is
// rendered: the same names whether it is converted at once, in parts or after a stop, and
// whichever of its pages are done already.
class DocumentOutputs {
public:
    void clear();
    bool planned() const { return !pages_.isEmpty() || !dcxPath_.isEmpty(); }

    // Names pages first..last of a document of pageCount pages in `folder`: `naming` gives
    // each name (the method's own when empty), reserved through `names`; `rendererNaming`
    // is the method's own, as the renderer hands pages over. Sets renamed to the first name
    // that had to change, with its usual form.
    void planPages(const QString& folder, const QString& base, int first, int last,
                   int pageCount, const PageNaming& naming, const PageNaming& rendererNaming,
                   PcxNames& names);
    // Names the DCX file of the document instead.
    void planDcx(const QString& folder, const QString& base, int pageCount,
                 const PageNaming& naming, PcxNames& names);

    // Marks what an earlier run wrote; true when every planned file is done.
    bool markDone(const ResumeCheck& check, int pageCount);

    // The page a renderer's own PCX name (without folder) stands for; 0: none planned.
    int pageOf(const QString& rendererName) const { return pageOfName_.value(rendererName); }
    const QString& path(int page) const { return pages_[page - first_].path; }
    bool done(int page) const { return pages_[page - first_].done; }
    // The first and last page not done yet (0 when all are).
    int firstMissing() const;
    int lastMissing() const;
    bool anyDone() const;
    const QString& dcxPath() const { return dcxPath_; }
    // The first name that differs from its usual form, and that form; empty when none did.
    const QString& renamedFrom() const { return renamedFrom_; }
    const QString& renamedTo() const { return renamedTo_; }

private:
    struct Page {
        QString path;
        bool done = false;
    };
    void noteRename(const QString& usual, const QString& chosen);

    int first_ = 0;
    QList<Page> pages_;
    QHash<QString, int> pageOfName_;
    QString dcxPath_;
    QString renamedFrom_;
    QString renamedTo_;
};
