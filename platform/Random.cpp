/*
 * Keeps one shared pseudo-random source: a Mersenne Twister seeded from milliseconds since
 * midnight, unless setRandomSource has installed another, which randomSource then returns instead.
 */
#include "Random.h"

#include <QTime>
#include <random>

namespace platform {

namespace {

class TimeSeededRandom : public RandomSource {
public:
    void seedFromTimeOfDay() override {
        engine_.seed(static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay()));
    }
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

private:
    std::mt19937 engine_;
};

RandomSource*& overrideSource() {
    static RandomSource* source = nullptr;
    return source;
}

} // namespace

RandomSource& randomSource() {
    static TimeSeededRandom real;
    // The override is never deleted here, so a source passed in must outlive its use; null falls
    // back to the built-in one.
    return overrideSource() ? *overrideSource() : real;
}

void setRandomSource(RandomSource* source) {
    overrideSource() = source;
}

} // namespace platform
