// Fuzzes the movie reader on any bytes: opening, then stepping through the frames on a virtual clock.
extern "C" {
#include <libavutil/log.h>
}

#include <cstdint>
#include <memory>

#include "engine/sound/movie_stream.h"
#include "platform/clock.h"
#include "platform/display_surface.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  av_log_set_level(AV_LOG_QUIET);  // the reader's own refusals are what is looked at
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static auto surface =
      platform::DisplaySurface::Create(320, 240, platform::kLayoutRgb565, platform::kSurfaceSystemMemory);
  platform::VirtualClock clock;
  engine::cMovieStream movie;
  movie.Open(data, static_cast<uint32_t>(size));
  for (int step = 0; step < 64 && !movie.Step(surface.get()); ++step) clock.Advance(50);
  return 0;
}
