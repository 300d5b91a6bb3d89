// The easing curve of the engine's transitions, slides and scroll positions.
#pragma once

#include <cstdint>

namespace engine {

// The value at step of steps between from and to; curve 100 is linear, below eases out, above eases in.
int32_t EaseValue(int32_t from, int32_t to, int32_t steps, int32_t curve, int32_t step);

}  // namespace engine
