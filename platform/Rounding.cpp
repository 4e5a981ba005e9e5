#include "Rounding.h"

#include <cmath>

namespace platform {

double roundHalfEven(double value) {
    // The default floating-point rounding mode is to nearest, ties to even.
    return std::nearbyint(value);
}

} // namespace platform
