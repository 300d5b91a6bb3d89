// The camera's memory: the pixel position of the character it last followed, so that it scrolls the board
// view (the world's view origin) only when that position changed.
#pragma once

#include <climits>
#include <cstdint>

namespace client {

struct sCameraFollow {
  int32_t FollowedX = INT_MIN;
  int32_t FollowedY = INT_MIN;
};

extern sCameraFollow gCameraFollow;

}  // namespace client
