// Whether a PCX or DCX file is whole and of the kind a run writes: what --skip-existing
// trusts. Every cut of a whole file, a byte more, another layout or resolution is turned
// away.
#include "PcxCheck.h"

#include <QTest>
#include <QtEndian>

namespace {

// A run-length coded PCX image of `width` x `height` pixels in that layout, its lines
// filled with a pattern that gives runs and single bytes alike.
QByteArray pcx(int width, int height, int bits, int planes, int dpi, int dpiDown = 0) {
    // The header is 128 zero bytes with the PCX fields filled in at their standard offsets: maker
    // byte, version, encoding 1 (run-length), bits per pixel, window, the two resolutions, plane
    // count, bytes per line and palette kind. The window's start corner stays 0,0 from the zero
    // fill.
    QByteArray bytes(128, '\0');
    // Bytes per plane per line, rounded up to an even count. For example, width 37 at 8 bits gives
    // 37, padded to 38; width 30 at 1 bit gives 4; width 100 at 1 bit gives 13, padded to 14.
    const int lineBytes = ((width * bits + 7) / 8 + 1) & ~1;
    bytes[0] = 10;
    // Version 2 is written for the four-plane 16-colour layout and version 5 for every other
    // layout.
    bytes[1] = planes == 4 ? 2 : 5;
    bytes[2] = 1;
    bytes[3] = char(bits);
    qToLittleEndian<quint16>(quint16(width - 1), bytes.data() + 8);
    qToLittleEndian<quint16>(quint16(height - 1), bytes.data() + 10);
    qToLittleEndian<quint16>(quint16(dpi), bytes.data() + 12);
    // The vertical resolution differs from the horizontal one only when dpiDown is given, as in
    // the 204x196 rows.
    qToLittleEndian<quint16>(quint16(dpiDown > 0 ? dpiDown : dpi), bytes.data() + 14);
    bytes[65] = char(planes);
    qToLittleEndian<quint16>(quint16(lineBytes), bytes.data() + 66);
    bytes[68] = 1;
    // Data is stored line by line, and each line holds one run-coded stretch per plane in plane
    // order.
    for (int y = 0; y < height; ++y) {
        for (int plane = 0; plane < planes; ++plane) {
            QByteArray line(lineBytes, '\0');
            for (int x = 0; x < lineBytes; ++x)
                line[x] = char(x < lineBytes / 2 ? 0xFF : (x * 37 + y * 11 + plane) & 0xFF);
            for (int x = 0; x < lineBytes;) {
                int run = 1;
                // The count sits in the low six bits of a 0xC0 byte, so a run stops at 63 bytes.
                while (x + run < lineBytes && run < 63 && line[x + run] == line[x])
                    ++run;
                // A single byte of 0xC0 or more would read as a count, so it is written as a run
                // of one.
                if (run > 1 || uchar(line[x]) >= 0xC0)
                    bytes += char(0xC0 | run);
                bytes += line[x];
                x += run;
            }
        }
    }
    // Only 8-bit single-plane images get the trailing 256-colour palette: the 0x0C marker, then
    // 768 bytes holding a grey ramp i,i,i.
    if (bits == 8 && planes == 1) {
        bytes += char(0x0C);
        for (int i = 0; i < 256; ++i)
            bytes += QByteArray(3, char(i));
    }
    return bytes;
}

// The DCX table is 1025 little-endian 32-bit slots: the DCX identifier, then one offset per page.
// Slots left at zero end the list.
QByteArray dcx(const QList<QByteArray>& pages) {
    QByteArray table(4 * 1025, '\0');
    qToLittleEndian<quint32>(0x3ADE68B1, table.data());
    QByteArray body;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Each page's offset counts from the start of the file. The first page sits at 4100, just
        // past the table, and each later page adds the sizes of the pages before it.
        qToLittleEndian<quint32>(quint32(table.size() + body.size()), table.data() + 4 * (1 + i));
        body += pages[i];
    }
    return table + body;
}

// The default resolution 144 matches the dpi that most rows build their images with.
PcxKind kindFor(const QStringList& options, const QString& resolution = QStringLiteral("144")) {
    return PcxKind::forOptions(options, resolution);
}

} // namespace

class PcxCheckTest : public QObject {
    Q_OBJECT
private slots:
    void wholeFilesOfEachKind_data();
    void wholeFilesOfEachKind();
    void anotherKindOrResolution_data();
    void anotherKindOrResolution();
    void dcxFiles();
};

void PcxCheckTest::wholeFilesOfEachKind_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QByteArray>("file");
    // This row uses an odd width, so each plane line carries one pad byte (37 pixels become 38
    // bytes).
    QTest::newRow("24-bit colour") << QStringList() << "144" << pcx(37, 5, 8, 3, 144);
    QTest::newRow("grey page, default") << QStringList() << "144" << pcx(20, 4, 8, 1, 144);
    QTest::newRow("--gray") << QStringList{"-gray"} << "300" << pcx(21, 3, 8, 1, 300);
    QTest::newRow("--colors 256") << QStringList{"-colors", "256"} << "72" << pcx(9, 9, 8, 1, 72);
    QTest::newRow("--colors 16") << QStringList{"-colors", "16"} << "144" << pcx(30, 6, 1, 4, 144);
    // The resolution text gives the horizontal and then the vertical value, matching the 204 and
    // 196 written into the header.
    QTest::newRow("--mono") << QStringList{"-mono"} << "204x196" << pcx(100, 7, 1, 1, 204, 196);
    QTest::newRow("--dither") << QStringList{"-dither"} << "144" << pcx(17, 2, 1, 1, 144);
    QTest::newRow("--colors 256 --dither")
        << QStringList{"-colors", "256", "-dither"} << "144" << pcx(12, 3, 8, 1, 144);
}

void PcxCheckTest::wholeFilesOfEachKind() {
    QFETCH(QStringList, options);
    QFETCH(QString, resolution);
    QFETCH(QByteArray, file);
    const PcxKind kind = kindFor(options, resolution);
    QVERIFY(isWholePcx(file, kind));
    // Cut at every byte: never whole.
    for (qsizetype size = 0; size < file.size(); ++size)
        QVERIFY2(!isWholePcx(QByteArrayView(file).first(size), kind),
                 qPrintable(QStringLiteral("cut to %1 of %2 bytes").arg(size).arg(file.size())));
    // A single extra byte after a whole file is enough to refuse it.
    QVERIFY(!isWholePcx(file + '\0', kind));
    QByteArray foreign = file;
    // Changing the first byte, which is the PCX maker byte, makes the file foreign.
    foreign[0] = 'P';
    QVERIFY(!isWholePcx(foreign, kind));
}

void PcxCheckTest::anotherKindOrResolution_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QByteArray>("file");
    // With no options the run writes 8-bit three-plane colour (see the first data set), so a 1-bit
    // file is another kind.
    QTest::newRow("1 bit for colour") << QStringList() << "144" << pcx(20, 4, 1, 1, 144);
    QTest::newRow("colour for --mono") << QStringList{"-mono"} << "144" << pcx(20, 4, 8, 3, 144);
    QTest::newRow("colour for --gray") << QStringList{"-gray"} << "144" << pcx(20, 4, 8, 3, 144);
    QTest::newRow("256 for 16") << QStringList{"-colors", "16"} << "144" << pcx(20, 4, 8, 1, 144);
    // The layout is right, but the header says 144 while 300 is asked for.
    QTest::newRow("another resolution") << QStringList() << "300" << pcx(20, 4, 8, 3, 144);
    // Only the vertical resolution differs here: 98 against 196.
    QTest::newRow("another one down") << QStringList{"-mono"} << "204x196"
                                      << pcx(20, 4, 1, 1, 204, 98);
}

void PcxCheckTest::anotherKindOrResolution() {
    QFETCH(QStringList, options);
    QFETCH(QString, resolution);
    QFETCH(QByteArray, file);
    QVERIFY(!isWholePcx(file, kindFor(options, resolution)));
}

void PcxCheckTest::dcxFiles() {
    const PcxKind kind = kindFor({});
    const QList<QByteArray> pages{pcx(30, 4, 8, 3, 144), pcx(11, 3, 8, 1, 144),
                                  pcx(30, 5, 8, 3, 144)};
    const QByteArray file = dcx(pages);
    QVERIFY(isWholeDcx(file, 3, kind));
    QVERIFY(!isWholeDcx(file, 2, kind)); // more pages than the document has
    QVERIFY(!isWholeDcx(file, 4, kind)); // fewer
    // A file that holds two pages is refused when three are expected.
    QVERIFY(!isWholeDcx(dcx(pages.first(2)), 3, kind));
    for (qsizetype size = 0; size < file.size(); ++size)
        QVERIFY2(!isWholeDcx(QByteArrayView(file).first(size), 3, kind),
                 qPrintable(QStringLiteral("cut to %1 bytes").arg(size)));
    QVERIFY(!isWholeDcx(file + '\0', 3, kind));
    // A single middle page in another layout (1-bit) is enough to refuse the whole DCX.
    QVERIFY(!isWholeDcx(dcx({pages[0], pcx(30, 4, 1, 1, 144), pages[2]}), 3, kind));
}

QTEST_APPLESS_MAIN(PcxCheckTest)
#include "tst_pcx_check.moc"
