#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

#include "OutputChoices.h"

// The number of pages of a PDF file, 0 when it cannot be told (missing, not a PDF,
// password protected). The last document asked about is kept parsed: the check before
// rendering, the progress display and the GflAx method all ask about the one being
// converted.
int documentPageCount(const QString& path);

// The password given for the run (--password-file), so that a document that needs one is
// counted too; empty: none. Kept in memory only, and cleared with an empty one.
void setDocumentPassword(const QByteArray& password);

// The sizes in points (1/72 inch), as shown (rotation applied), of pages first to last
// (from 1) of a PDF file; empty when it cannot be read.
QList<QSizeF> documentPageSizes(const QString& path, int first, int last);
// The same for another box than the crop box.
QList<QSizeF> documentPageSizes(const QString& path, int first, int last, PageBox box);
