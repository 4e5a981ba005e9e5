#pragma once

#include "RenderMethods.h"

#include <QString>

#include <functional>

// Names a page's PCX file (without its folder) from the document's base name (its file
// name up to the first dot), the page number and the document's page count.
using PageNaming = std::function<QString(const QString& base, int page, int pageCount)>;

// The name each method gives a page's PCX file, as its renderer names it: gs and bw
// "report-001.pcx", acrobat "report_Page_0001.pcx" (four digits or as many as the page
// count has; a one-page document "report.pcx"), gflax "report1.pcx".
QString methodPcxName(RenderMethod method, const QString& base, int page, int pageCount);

// The same as a PageNaming.
PageNaming methodPageNaming(RenderMethod method);
