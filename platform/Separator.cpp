/*
 * Keeps every spelling of the path separator in one place, taken from QDir::separator().
 */
#include "Separator.h"

#include <QDir>

namespace platform {

QChar separatorChar() {
    return QDir::separator();
}

QString separator() {
    return QString(separatorChar());
}

QString withTrailingSeparator(const QString& path) {
    return path.endsWith(separatorChar()) ? path : path + separatorChar();
}

QString withoutTrailingSeparator(const QString& path) {
    // Removes only one: "a//" becomes "a/", and an empty path stays empty.
    return path.endsWith(separatorChar()) ? path.left(path.size() - 1) : path;
}

QString joinPath(const QString& folder, const QString& name) {
    return folder + separatorChar() + name;
}

} // namespace platform
