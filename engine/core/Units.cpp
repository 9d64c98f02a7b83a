#include "engine/core/Units.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"

namespace tarvex {

int stepsFor(double ms, int minimum) {
    // The small margin keeps a duration that is a whole number of steps, give or
    // take rounding ((0.1 + 0.2) s is 300.00000000000006 ms), at that number.
    double steps = std::ceil(ms / Engine::kStepMs - 1e-9);
    if (!(steps >= minimum)) return minimum;
    // Clamped before the cast.
    return steps >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(steps);
}

}  // namespace tarvex
