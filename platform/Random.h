#pragma once

namespace platform {

// A pseudo-random source in [0, 1), seeded from the time of day. Replaceable in tests.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seedFromTimeOfDay() = 0;
    virtual double next() = 0;
};

RandomSource& randomSource();
void setRandomSource(RandomSource* source); // nullptr: back to the real one

} // namespace platform
