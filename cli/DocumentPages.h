#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

// The number of pages of a PDF file, 0 when it cannot be told (missing, not a PDF,
// password protected). The last document asked about is kept parsed: the check before
// rendering, the progress display and the GflAx method all ask about the one being
// converted.
int documentPageCount(const QString& path);

// The sizes in points (1/72 inch), as shown (rotation applied), of pages first to last
// (from 1) of a PDF file; empty when it cannot be read.
QList<QSizeF> documentPageSizes(const QString& path, int first, int last);
