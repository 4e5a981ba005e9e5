#pragma once

namespace platform {

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4),
// as the program rounds page counts and progress steps.
double roundHalfEven(double value);

} // namespace platform
