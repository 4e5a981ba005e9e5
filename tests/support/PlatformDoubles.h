#pragma once

#include "FixedRandom.h"
#include "RecordingSettings.h"
#include "RecordingShell.h"
#include "SettingsStore.h"

// Installs settings in memory, a recording desktop and a fixed random source for one test
// and takes them out again.
class PlatformDoubles {
public:
    PlatformDoubles() {
        platform::setSettingsStore(&settings);
        platform::setDesktopShell(&shell);
        platform::setRandomSource(&random);
    }
    ~PlatformDoubles() {
        platform::setSettingsStore(nullptr);
        platform::setDesktopShell(nullptr);
        platform::setRandomSource(nullptr);
    }
    PlatformDoubles(const PlatformDoubles&) = delete;
    PlatformDoubles& operator=(const PlatformDoubles&) = delete;
    RecordingSettings settings;
    RecordingShell shell;
    FixedRandom random{0.5};
};
