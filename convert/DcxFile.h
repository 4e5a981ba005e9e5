#pragma once

#include <QString>
#include <QStringList>

// A DCX file holds PCX pages: the number 0x3ADE68B1, a table of 1024 four-byte offsets
// (one per page, the rest 0, so at most 1023 pages), then the PCX files one after another.
constexpr int kDcxMostPages = 1023;

// Why a document of `pages` pages (more than kDcxMostPages) gives no DCX file:
// "1030 pages, a DCX file holds at most 1023".
QString tooManyPagesForDcx(int pages);

// Writes the PCX files `pages`, in order, into the DCX file `target`. The file is written
// beside `target` under a temporary name and takes its place only when complete, so a
// failure or a kill never leaves half a file. Returns an empty string, or why it failed.
QString writeDcx(const QStringList& pages, const QString& target);
