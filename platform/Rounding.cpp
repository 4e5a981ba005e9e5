#include "Rounding.h"

#include <algorithm>
#include <cmath>

namespace platform {

double roundHalfEven(double value) {
    // The default floating-point rounding mode is to nearest, ties to even.
    return std::nearbyint(value);
}

int wholeDpi(double dpi) {
    return int(std::clamp(dpi + 0.5, 1.0, 65535.0));
}

} // namespace platform
