/*
 * Reads and writes per-user text settings through a QSettings in the platform's native format,
 * opened afresh for each call and scoped to one section group; settings() returns that store
 * unless setSettingsStore installed another.
 */
#include "SettingsStore.h"

#include "SupportInfo.h"

#include <QSettings>

namespace platform {

namespace {

SettingsStore*& overrideStore() {
    static SettingsStore* store = nullptr;
    return store;
}

QSettings nativeSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kSettingsApplication,
                     kSettingsApplication);
}

} // namespace

QString NativeSettingsStore::read(const QString& name, const QString& defaultValue) const {
    QSettings store = nativeSettings();
    store.beginGroup(kSettingsSection);
    const QVariant value = store.value(name);
    // Only a missing name yields the default; a stored empty string comes back empty.
    return value.isValid() ? value.toString() : defaultValue;
}

void NativeSettingsStore::write(const QString& name, const QString& value) {
    QSettings store = nativeSettings();
    store.beginGroup(kSettingsSection);
    store.setValue(name, value);
    store.endGroup();
    // Flushed at once, so a later read or another instance sees the value.
    store.sync();
}

SettingsStore& settings() {
    static NativeSettingsStore native;
    return overrideStore() ? *overrideStore() : native;
}

void setSettingsStore(SettingsStore* store) {
    overrideStore() = store;
}

QString ReadSetting(const QString& name, const QString& defaultValue) {
    return settings().read(name, defaultValue);
}

// The numeric default is passed on as text, so 300 becomes "300"; the caller converts the result
// back.
QString ReadSetting(const QString& name, long long defaultValue) {
    return settings().read(name, QString::number(defaultValue));
}

void WriteSetting(const QString& name, const QString& value) {
    settings().write(name, value);
}

} // namespace platform
