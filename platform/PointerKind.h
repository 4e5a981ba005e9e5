#pragma once

namespace platform {

// The main window's one mouse pointer setting.
enum class PointerKind : int {
    Default = 0,
    Hourglass = 11,
    Custom = 99,
};

} // namespace platform
