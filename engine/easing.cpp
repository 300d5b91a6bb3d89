// The easing curve of the engine's transitions.
#include "engine/easing.h"

#include <algorithm>

namespace engine {

int32_t EaseValue(int32_t from, int32_t to, int32_t steps, int32_t curve, int32_t step) {
  if (step >= steps - 1 || from == to) return to;
  if (step == 0) return from;
  curve = std::clamp(curve, 1, 199);
  const double span = static_cast<double>(steps) - 1.0;
  const double h = (200 - curve) * 0.01;
  const double m = (2.0 * h - 2.0) / span;
  const double v = h * step - m * (step - 1.0) * (step + 1.0) / 2.0;
  // Truncation toward zero after adding one half is intended: it rounds up on the way down.
  const double offset = v * (static_cast<double>(to) - from) / span + 0.5;
  return static_cast<int32_t>(static_cast<int64_t>(from) + static_cast<int64_t>(offset));
}

}  // namespace engine
