#pragma once

namespace platform {

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4),
// as the program rounds page counts and progress steps.
double roundHalfEven(double value);

// A resolution as a PCX header holds it: whole dots per inch, halves up, 1 to 65535.
int wholeDpi(double dpi);

} // namespace platform
