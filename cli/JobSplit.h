#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// How a --jobs run shares its documents among its workers, balanced by file size. The
// workers reserve every PCX name once for the whole run (PcxNames), so documents with
// numbered names spread like any others. Only documents with the same base name in one
// output folder ("same.pdf" from two folders, "report.v1.pdf" and "report.v2.pdf") go to
// one worker: they would meet on every page, and in one worker the earlier of them keeps
// the usual names, as in a run of one document at a time. Each worker keeps the list
// order; no worker gets an empty list.
QList<QStringList> splitForWorkers(const QStringList& files, const QString& outputFolder,
                                   int workers);

// The same as positions in `files`, the documents that must go to one worker told by
// `familyOf` (a file's position gives its family's key).
QList<QList<int>> splitPositionsForWorkers(const QStringList& files,
                                           const std::function<QString(int)>& familyOf,
                                           int workers);

// The family of a document whose files go to `outputFolder` (empty: beside it): the folder
// and its base name, or the folder alone when the names of its files do not hold the
// document's name (--name without {name}).
QString nameFamily(const QString& file, const QString& outputFolder, bool namedAfterDocument);
