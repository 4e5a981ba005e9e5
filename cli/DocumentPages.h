#pragma once

#include <QString>

// The number of pages of a PDF file, 0 when it cannot be told (missing, not a PDF,
// password protected). The last answer is kept: the progress display and the GflAx method
// both ask about the document being converted.
int documentPageCount(const QString& path);
