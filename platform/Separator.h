#pragma once

#include <QString>

namespace platform {

// The platform's own path separator: the only place that spells it.
QChar separatorChar();
QString separator();

// Appends the separator when the path does not already end in one.
QString withTrailingSeparator(const QString& path);
// Removes one trailing separator, if present.
QString withoutTrailingSeparator(const QString& path);
// folder + separator + name, for the common case of joining two parts.
QString joinPath(const QString& folder, const QString& name);

} // namespace platform
