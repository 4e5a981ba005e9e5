/*
 * Keeps settings in a map: read returns the stored value or the given default, and write
 * overwrites.
 */
#include "MemorySettingsStore.h"

namespace platform {

QString MemorySettingsStore::read(const QString& name, const QString& defaultValue) const {
    return values_.value(name, defaultValue);
}

void MemorySettingsStore::write(const QString& name, const QString& value) {
    values_[name] = value;
}

} // namespace platform
