// SDL's video subsystem, started while any display object needs it.
#include "platform/video_system.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace platform {

std::unique_ptr<VideoSystem> VideoSystem::Start(std::string* error) {
  // Each successful call adds a count that the destructor's SDL_QuitSubSystem takes away, so video
  // and events stay up until the last holder is destroyed.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<VideoSystem>(new VideoSystem());
}

VideoSystem::~VideoSystem() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool IsHeadlessVideo() {
  const char* driver =
      SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
  // An unset or empty driver name falls through to the display variables; when neither DISPLAY nor
  // WAYLAND_DISPLAY is set, there is no screen to open.
  if (driver && *driver) return std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
  return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

std::vector<ScreenSize> ListScreenSizes() {
  std::vector<ScreenSize> sizes;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return sizes;
  // Only display 0 is asked, and a negative count from a failure makes the loop do nothing.
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0) sizes.push_back({mode.w, mode.h});
  }
  return sizes;
}

std::vector<VideoDevice> ListVideoDevices() {
  std::vector<VideoDevice> devices;
  // Before video starts there are no displays to name, so each compiled-in driver name fills both
  // fields.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      if (const char* name = SDL_GetVideoDriver(i)) devices.push_back({name, name});
    }
    return devices;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    const char* name = SDL_GetDisplayName(i);
    devices.push_back({name ? name : "", driver ? driver : ""});
  }
  return devices;
}

int DesktopBitsPerPixel() {
  SDL_DisplayMode mode;
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &mode) != 0 ||
      mode.format == SDL_PIXELFORMAT_UNKNOWN)
    return 0;
  return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
}

}  // namespace platform
