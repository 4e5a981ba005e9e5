#pragma once

#include "PathUtils.h"

#include <QString>
#include <QStringList>

// The names a page image may have. The installed renderers write lossless pages: 24-bit
// PCX ("page.pcx", Ghostscript's colour pages, which it writes at less cost than any
// other lossless kind), binary PNM ("page.ppm" for colour, "page.pbm" for black and
// white, "page.pgm" for grey); a renderer script of the user's own may still write JPEG
// pages ("page.jpg"). The ending only picks the files up: the converter tells the kind
// of a page image by its content. Endings match in any letter case.

// ".pcx", ".jpg", ".ppm", ".pgm", ".pbm".
const QStringList& pageImageEndings();

// The page image ending name ends in, as written; empty when it ends in none.
QString pageImageEnding(const QString& name);

// The stem the built-in renderers give their page images in the run's folder: never the
// document's own name, which may be long, or not valid text.
QString pageImageStem();

// The PCX name of the page image `imageName` (`pageImageStem()`, a page suffix, an
// ending): the document's base name with the same suffix and ".pcx".
QString pcxNameForPageImage(const QString& imageName, const QString& documentBase);

// The page images of folder whose names begin with prefix (empty: any), sorted by name
// case-insensitively as ListFiles sorts them, so that pages numbered in their names list
// in page order whatever their endings.
FileNameArray ListPageImages(const QString& folder, const QString& prefix = QString());

// The same for a folder a renderer is still writing pages into, in name order: a listing
// shows every page written before it began, and no page written later comes before one of
// those. The last one listed may still be being written.
FileNameArray ListPageImagesWhileWritten(const QString& folder, const QString& prefix);

// The page number a page's file name ends with (the last run of digits: renderers side by
// side finish pages in any order, and some number their pages without leading zeros); 0
// when it has none.
int pageNumberInName(const QString& path);
