#pragma once

#include "MemorySettingsStore.h"

#include <QString>
#include <QStringList>

// Settings kept in memory for one test, noting every write in order as "name=value".
class RecordingSettings : public platform::MemorySettingsStore {
public:
    void write(const QString& name, const QString& value) override {
        MemorySettingsStore::write(name, value);
        writes << name + QLatin1Char('=') + value;
    }
    QStringList writes;
};
