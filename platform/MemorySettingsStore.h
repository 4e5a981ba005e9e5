#pragma once

#include "SettingsStore.h"

#include <QMap>
#include <QString>

namespace platform {

// Settings that live only as long as the object: nothing of the user's own store is read
// or written. The command line converts with these.
class MemorySettingsStore : public SettingsStore {
public:
    QString read(const QString& name, const QString& defaultValue) const override;
    void write(const QString& name, const QString& value) override;

    // Every stored value by name.
    QMap<QString, QString>& values() { return values_; }
    const QMap<QString, QString>& values() const { return values_; }

private:
    QMap<QString, QString> values_;
};

} // namespace platform
