#pragma once

#include <QHash>
#include <QString>

// Keeps one run from writing a PCX file over one that another document of the same run
// wrote: "report.v1.pdf" and "report.v2.pdf" both make "report-001.pcx" by the usual rule.
// A document whose usual name is taken keeps its whole name up to ".pdf" instead
// ("report.v2-001.pcx"); if that is taken too, "_2", "_3", ... follow it
// ("report.v2_2-001.pcx"). Every other name stays as usual, and files from before the run
// are replaced as they always were.
//
// A run spread over several processes shares one reservation folder: each name is taken
// there once, by creating a marker file no other process can create again, so the
// processes never write one another's files whatever they convert at the same time.
class PcxNames {
public:
    // Takes names through markers in `folder` (shared by every process of the run) as well.
    void shareThrough(const QString& folder) { sharedFolder_ = folder; }
    // Starts the next document.
    void beginDocument(int index, const QString& source);
    // The path for usualPath (the PCX file of one page by the usual rule). Sets renamed
    // when another name was chosen.
    QString choose(const QString& usualPath, bool* renamed = nullptr);
    void clear() { writtenBy_.clear(); }

    // `name` cut to at most `limit` bytes in the file system's encoding: characters are
    // taken off the end of the part that comes from the document's name (its first
    // `documentPart` characters), so that the page number and the extension stay. Unchanged
    // when it fits.
    static QString shortenedToFit(const QString& name, qsizetype documentPart, int limit);
    // The path with its name shortened to what the folder's file system takes.
    QString fitted(const QString& path) const;

private:
    QString candidate(const QString& usualPath, int level) const;
    // Takes path for the current document; false when another document has it.
    bool take(const QString& path);
    bool takeShared(const QString& path) const;

    QHash<QString, int> writtenBy_; // path -> the document that wrote it (0: another process)
    QString sharedFolder_;
    int document_ = 0;
    QString base_; // the usual prefix of the names: the name up to its first dot
    QString stem_; // the whole name up to ".pdf"
    int level_ = 0;
};
