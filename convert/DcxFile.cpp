/*
 * Packs finished PCX pages into one DCX file. A zeroed offset table with the magic number in its
 * first slot is written first. The pages are then appended one by one while their offsets are
 * filled in, and the table is written again at the start once all offsets are known.
 */
#include "DcxFile.h"

#include "AtomicWrite.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr quint32 kDcxMagic = 0x3ADE68B1;
constexpr int kOffsetEntries = 1024;
// 4 bytes for the magic plus 1024 offset slots, 4100 bytes in all, so the first page always starts
// at offset 4100.
constexpr qint64 kTableBytes = 4 * (1 + kOffsetEntries);

void putLittleEndian(QByteArray& bytes, qsizetype at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

QString tooManyPagesForDcx(int pages) {
    return QStringLiteral("%1 pages, a DCX file holds at most %2").arg(pages).arg(kDcxMostPages);
}

QString writeDcx(const QStringList& pages, const QString& target) {
    if (pages.isEmpty() || pages.size() > kDcxMostPages)
        return QStringLiteral("a DCX file holds 1 to %1 pages, not %2")
            .arg(kDcxMostPages)
            .arg(pages.size());
    platform::SaveFileByName saved(target);
    if (!saved.open())
        return target + QStringLiteral(": ") + saved.errorString();
    QFileDevice& file = saved.device();
    QByteArray table(kTableBytes, '\0');
    putLittleEndian(table, 0, kDcxMagic);
    if (file.write(table) != kTableBytes)
        return target + QStringLiteral(": ") + file.errorString();
    qint64 offset = kTableBytes;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QFile page(pages[i]);
        if (!page.open(QIODevice::ReadOnly))
            return pages[i] + QStringLiteral(": ") + page.errorString();
        const QByteArray bytes = page.readAll();
        // Offsets are 32-bit: a 2000-byte page at 4100 puts the next at 6100, and a page that
        // would end past 0xFFFFFFFF stops the write.
        if (offset > qint64(0xFFFFFFFFu) - bytes.size())
            return target + QStringLiteral(": more than 4 GB of pages");
        // Slot 0 holds the magic, so page i's offset goes in slot i + 1; with at most 1023 pages
        // the last slot stays 0.
        putLittleEndian(table, 4 * (1 + i), quint32(offset));
        if (file.write(bytes) != bytes.size())
            return target + QStringLiteral(": ") + file.errorString();
        offset += bytes.size();
    }
    // The table, now that the offsets are known.
    if (!file.seek(0) || file.write(table) != kTableBytes || !saved.commit())
        return target + QStringLiteral(": ") + saved.errorString();
    return QString();
}
