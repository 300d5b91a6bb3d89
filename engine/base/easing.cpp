// The easing curve of the engine's transitions.
#include "engine/base/easing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

int32_t EaseValue(int32_t from, int32_t to, int32_t steps, int32_t curve, int32_t step) {
  const int64_t last = int64_t{steps} - 1;
  if (step >= last || from == to) return to;
  if (step == 0) return from;
  // A step before the start of a one-step curve has no span to divide by; it stays at the start.
  if (last == 0) return from;
  curve = std::clamp(curve, 1, 199);
  const double span = static_cast<double>(last);
  const double h = (200 - curve) * 0.01;
  const double m = (2.0 * h - 2.0) / span;
  const double v = h * step - m * (step - 1.0) * (step + 1.0) / 2.0;
  // Truncation toward zero after adding one half is intended: it rounds up on the way down.
  const double offset = v * (static_cast<double>(to) - from) / span + 0.5;
  // Steps far outside the curve are held within the result's range rather than overflowing it.
  const double result =
      std::clamp(static_cast<double>(from) + std::trunc(offset), double{INT32_MIN}, double{INT32_MAX});
  return static_cast<int32_t>(result);
}

}  // namespace engine
