#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How a --jobs run shares its documents among its workers. Documents that could give the
// same PCX name (the same output folder, names alike but for page numbers) go to the same
// worker, so that the rule against a run overwriting its own files still sees them
// together. Otherwise the work is balanced by file size. Each worker keeps the list order;
// no worker gets an empty list.
QList<QStringList> splitForWorkers(const QStringList& files, const QString& outputFolder,
                                   int workers);

// What a document's PCX names start with once page numbers are left out, in one letter
// case: "Report.v2.pdf", "report7.pdf" and "report_Page_0001.pdf" all give "report".
QString nameFamily(const QString& source);
