#pragma once

#include "Random.h"

// Returns the values it is given, in turn.
class FixedRandom : public platform::RandomSource {
public:
    explicit FixedRandom(double value) : value_(value) {}
    void seedFromTimeOfDay() override { ++seeds; }
    double next() override { return value_; }
    int seeds = 0;

private:
    double value_;
};
