#pragma once

#include <QString>

namespace platform {

// Per-user text settings addressed by application, section and name. Every read goes to
// the store; every write is flushed at once.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString& name, const QString& defaultValue) const = 0;
    virtual void write(const QString& name, const QString& value) = 0;
};

// The platform's native per-user store (a file under the user's configuration folder on
// Linux, the registry on Windows): organisation and application "Kestrune", group
// "Rastrelle".
class NativeSettingsStore : public SettingsStore {
public:
    QString read(const QString& name, const QString& defaultValue) const override;
    void write(const QString& name, const QString& value) override;
};

// Reads and stores the program's settings ("Option", "Output Folder", ...).
SettingsStore& settings();
void setSettingsStore(SettingsStore* store); // nullptr: back to the native store

// Convenience over settings().
QString ReadSetting(const QString& name, const QString& defaultValue);
QString ReadSetting(const QString& name, long long defaultValue);
void WriteSetting(const QString& name, const QString& value);

} // namespace platform
