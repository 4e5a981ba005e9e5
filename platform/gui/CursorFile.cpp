#include "CursorFile.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

namespace platform {

bool loadCursorFile(const QString& path, QCursor& cursor) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QImage image;
    if (!image.loadFromData(
            bytes, path.endsWith(QStringLiteral(".cur"), Qt::CaseInsensitive) ? "CUR" : "ICO") &&
        !image.loadFromData(bytes))
        return false;
    int hotX = image.width() / 2;
    int hotY = image.height() / 2;
    // Directory header: reserved, type (2 = cursor), count; then the first entry, whose
    // bytes 4..7 hold the hot spot of a cursor.
    if (bytes.size() >= 6 + 16 && qFromLittleEndian<quint16>(bytes.constData() + 2) == 2) {
        hotX = qFromLittleEndian<quint16>(bytes.constData() + 6 + 4);
        hotY = qFromLittleEndian<quint16>(bytes.constData() + 6 + 6);
    }
    cursor = QCursor(QPixmap::fromImage(image), hotX, hotY);
    return true;
}

} // namespace platform
