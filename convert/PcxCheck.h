#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// What a PCX file of the run must be: one of the layouts the options give (bits per pixel
// and planes) at the resolution asked for.
struct PcxKind {
    struct Layout {
        int bitsPerPixel;
        int planes;
    };
    QList<Layout> layouts; // empty: any
    int dpiAcross = 0;     // 0: any
    int dpiDown = 0;       // 0: as across

    // The kind the converter writes for these options ("-mono", "-colors 16", ...), at the
    // resolution the resolution box gives ("144", "204x196").
    static PcxKind forOptions(const QStringList& converterOptions, const QString& resolution);
};

// Whether the bytes are one whole PCX image of that kind: a ZSoft header with run-length
// coding, then exactly the coded bytes its lines need (no run past them) and nothing more,
// but for the 256-entry palette (0x0C and 768 bytes) that ends an 8-bit image of one plane.
bool isWholePcx(QByteArrayView bytes, const PcxKind& kind);

// The same for a DCX file: its number, a table of exactly `pages` offsets in rising order,
// each page a whole PCX image of that kind reaching to the next, the last to the file's end.
bool isWholeDcx(QByteArrayView bytes, int pages, const PcxKind& kind);
