/*
 * Checks that PCX and DCX bytes are exactly what the converter should have written for a run.
 * PcxKind::forOptions turns the converter options and the resolution text into the allowed layouts
 * and dots per inch. isWholePcx checks one image's header against that kind and then walks its
 * run-length coding byte by byte to its exact end. isWholeDcx checks the page table and hands each
 * page's slice to isWholePcx with the same kind.
 */
#include "PcxCheck.h"

#include <QtEndian>

namespace {

constexpr int kPcxHeaderBytes = 128;
constexpr char kPcxManufacturer = 10;
constexpr char kPcxRunLengthCoding = 1;
constexpr qsizetype kPcxPaletteBytes = 1 + 768; // 0x0C and 256 colours
constexpr uchar kPcxPaletteMark = 0x0C;
constexpr quint32 kDcxNumberChecked = 0x3ADE68B1;
constexpr int kDcxTableEntries = 1024;

quint16 word(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

// An empty layout list accepts any bits and planes; otherwise the pair must equal one entry, so
// {8, 3} does not accept 8 bits in one plane.
bool layoutFits(const PcxKind& kind, int bits, int planes) {
    if (kind.layouts.isEmpty())
        return true;
    for (const PcxKind::Layout& layout : kind.layouts)
        if (layout.bitsPerPixel == bits && layout.planes == planes)
            return true;
    return false;
}

// The whole dots per inch of "300" or "204x196"; 0 where there is no number.
int dpiPart(const QString& resolution, int index) {
    const QStringList parts = resolution.split(QLatin1Char('x'));
    bool ok = false;
    // A missing part gives empty text, which does not parse, so "300" read at index 1 gives 0;
    // fractions round to the nearest whole number, so "203.6" gives 204.
    const double value = parts.value(index).trimmed().toDouble(&ok);
    return ok && value > 0 ? int(value + 0.5) : 0;
}

} // namespace

PcxKind PcxKind::forOptions(const QStringList& options, const QString& resolution) {
    PcxKind kind;
    const qsizetype colors = options.indexOf(QStringLiteral("-colors"));
    const QString palette = colors >= 0 ? options.value(colors + 1) : QString();
    // The "-colors" value is tested first, so "-colors 256" wins over "-mono"; a "-colors" at the
    // very end has no value and falls through to the other tests.
    if (palette == QLatin1String("256"))
        kind.layouts = {{8, 1}};
    else if (palette == QLatin1String("16"))
        kind.layouts = {{1, 4}};
    else if (options.contains(QStringLiteral("-mono")) ||
             options.contains(QStringLiteral("-dither")) || palette == QLatin1String("2"))
        kind.layouts = {{1, 1}};
    else if (options.contains(QStringLiteral("-gray")))
        kind.layouts = {{8, 1}};
    else
        kind.layouts = {{8, 3}, {8, 1}}; // colour, or a grey page kept grey
    kind.dpiAcross = dpiPart(resolution, 0);
    kind.dpiDown = resolution.contains(QLatin1Char('x')) ? dpiPart(resolution, 1) : 0;
    return kind;
}

bool isWholePcx(QByteArrayView bytes, const PcxKind& kind) {
    if (bytes.size() < kPcxHeaderBytes || bytes[0] != kPcxManufacturer || bytes[2] != kPcxRunLengthCoding)
        return false;
    const int bits = uchar(bytes[3]);
    const int planes = uchar(bytes[65]);
    if (!layoutFits(kind, bits, planes))
        return false;
    const int across = kind.dpiAcross;
    const int down = kind.dpiDown > 0 ? kind.dpiDown : across;
    if (across > 0 && (word(bytes, 12) != across || word(bytes, 14) != down))
        return false;
    const int xMin = word(bytes, 4), yMin = word(bytes, 6);
    const int xMax = word(bytes, 8), yMax = word(bytes, 10);
    // Each line must hold the window's width in bits: 1700 pixels across at 1 bit need at least
    // 213 bytes a line, since 212 * 8 is only 1696.
    const qint64 lineBytes = word(bytes, 66);
    if (xMax < xMin || yMax < yMin || planes == 0 ||
        lineBytes * 8 < qint64(xMax - xMin + 1) * bits)
        return false;
    // Every coded byte, counted: a run may not reach past the image.
    const qint64 expected = lineBytes * planes * (yMax - yMin + 1);
    const uchar* data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype at = kPcxHeaderBytes;
    qint64 decoded = 0;
    while (decoded < expected) {
        if (at >= size)
            return false;
        const uchar byte = data[at++];
        // A byte with both top bits set starts a run: its low six bits count the repeats of the
        // next byte, which is skipped, so 0xC5 adds 5; a run that overshoots leaves decoded above
        // expected and fails the check below.
        if (byte >= 0xC0) {
            if (at >= size)
                return false;
            ++at;
            decoded += byte & 0x3F;
        } else {
            ++decoded;
        }
    }
    if (decoded != expected)
        return false;
    const qsizetype rest = size - at;
    if (bits == 8 && planes == 1)
        return rest == kPcxPaletteBytes && data[at] == kPcxPaletteMark;
    return rest == 0;
}

bool isWholeDcx(QByteArrayView bytes, int pages, const PcxKind& kind) {
    // The table is the 4-byte number followed by 1024 offsets, 4100 bytes in all, so the first
    // page must start at byte 4100.
    const qsizetype table = 4 * (1 + kDcxTableEntries);
    if (pages < 1 || pages >= kDcxTableEntries || bytes.size() < table ||
        qFromLittleEndian<quint32>(bytes.data()) != kDcxNumberChecked)
        return false;
    const auto offset = [&](int index) {
        return qsizetype(qFromLittleEndian<quint32>(bytes.data() + 4 * (1 + index)));
    };
    if (offset(pages) != 0)
        return false; // more pages than the document has
    qsizetype start = table;
    for (int page = 0; page < pages; ++page) {
        if (offset(page) != start)
            return false;
        // Each page ends where the next begins and the last at the file's end, so the pages must
        // lie back to back in rising order with no gap or overlap.
        const qsizetype end = page + 1 < pages ? offset(page + 1) : bytes.size();
        if (end <= start || end > bytes.size() || !isWholePcx(bytes.sliced(start, end - start), kind))
            return false;
        start = end;
    }
    return true;
}
