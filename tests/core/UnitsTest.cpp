// Durations in steps: a started step counts whole, a caller's minimum holds for
// nothing, negative and NaN durations, and endless durations stop at the largest int.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Units.h"

namespace tarvex {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct DurationCase {
    const char* name;
    double ms;
    int whenNoneAtLeast;  // steps with a minimum of 0 (tweens, shaking)
    int whenOneAtLeast;   // steps with a minimum of 1 (timers)
};

const DurationCase kDurations[] = {
    {"nothing", 0, 0, 1},
    {"minus nothing", -0.0, 0, 1},
    {"less than a step", 1, 1, 1},
    {"one step", 10, 1, 1},
    {"a started second step", 10.5, 2, 2},
    {"thirty steps give or take rounding", (0.1 + 0.2) * 1000.0, 30, 30},
    {"a hair below seven steps", 69.99999999, 7, 7},
    {"a second", 1000, 100, 100},
    {"negative", -50, 0, 1},
    {"minus infinity", -kInf, 0, 1},
    {"not a number", std::nan(""), 0, 1},
    {"the largest int of steps", kMaxInt * 10.0, kMaxInt, kMaxInt},
    {"beyond an int of steps", (kMaxInt + 1.0) * 10.0, kMaxInt, kMaxInt},
    {"huge", 1e300, kMaxInt, kMaxInt},
    {"infinity", kInf, kMaxInt, kMaxInt},
};

TEST(StepsFor, CountsStartedStepsWithinTheCallersMinimum) {
    for (const DurationCase& c : kDurations) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stepsFor(c.ms, 0), c.whenNoneAtLeast);
        EXPECT_EQ(stepsFor(c.ms, 1), c.whenOneAtLeast);
    }
}

}  // namespace
}  // namespace tarvex
