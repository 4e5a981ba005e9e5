/*
 * Helpers that build paths with the platform separator and write or read test files, scripts and
 * images.
 */
#include "TestFiles.h"

#include "Separator.h"

#include <QFile>
#include <QImage>

namespace testsupport {

QString binSh() {
    // With an empty folder, joining yields separator + bin, then separator + sh.
    return platform::joinPath(platform::joinPath(QString(), QStringLiteral("bin")),
                              QStringLiteral("sh"));
}

QString pathIn(const QString& folder, const QString& name) {
    return platform::joinPath(folder, name);
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as failure, as does a file that will not open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeScript(const QString& path, const QString& body) {
    writeBytes(path, (QStringLiteral("#!") + binSh() + QLatin1Char('\n') + body).toUtf8());
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool writeJpeg(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 10 % 256, y * 15 % 256, (x + y) * 5 % 256));
    return image.save(path, "JPG");
}

} // namespace testsupport
