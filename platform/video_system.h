// SDL's video subsystem, started while any display object needs it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Holds the video subsystem started for its lifetime; SDL counts the holders.
class VideoSystem {
 public:
  // Starts the video and event subsystems; null with the reason in error when the driver cannot start.
  static std::unique_ptr<VideoSystem> Start(std::string* error);
  ~VideoSystem();
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;

 private:
  VideoSystem() = default;
};

// True when video runs without a screen (SDL's dummy or offscreen driver, or no video at all), so that
// nothing may wait for a user.
bool IsHeadlessVideo();

struct ScreenSize {
  int width;
  int height;
};
// The sizes of the display modes that the first screen offers, as the video driver lists them (with
// repeats for modes that differ only in depth or rate); empty while video is not started.
std::vector<ScreenSize> ListScreenSizes();

// One display of the video driver in use: its name and the driver's.
struct VideoDevice {
  std::string description;
  std::string driver;
};
// The displays of the video driver in use; while video is not started, the drivers SDL was built with (each
// with its name as description).
std::vector<VideoDevice> ListVideoDevices();

// Bits per pixel of the first screen's desktop, or 0 when the driver cannot tell.
int DesktopBitsPerPixel();

// Bits per pixel of the surfaces the platform presents; the engine's pages are made in this depth.
constexpr int kSurfaceBitsPerPixel = 16;

}  // namespace platform
