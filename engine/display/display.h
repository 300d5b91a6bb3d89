// The display (cDISPLAY): the game window's primary and back surfaces, presenting, display modes and the
// switch between windowed and full-screen operation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window_messages.h"

namespace platform {
class DisplaySurface;
class Window;
}  // namespace platform

namespace engine {

class cEVENT;
class cMESSAGE;
class cPAGE;
class cPALETTE;

constexpr uint32_t kDisplaySurfaceless = 0x1;
constexpr uint32_t kDisplaySingleSurface = 0x2;
constexpr uint32_t kDisplayBackBuffer = 0x4;
constexpr uint32_t kDisplayFullScreen = 0x10;
constexpr uint32_t kDisplayWindowed = 0x20;
constexpr uint32_t kDisplayAskFullScreen = 0x40;  // constructor option, turned into 0x10
constexpr uint32_t kDisplayWaitBlank = 0x100;
constexpr uint32_t kDisplayBackInVideo = 0x200;
constexpr uint32_t kDisplayFlipChain = 0x400;
constexpr uint32_t kDisplayPrimaryNotLockable = 0x800;

// A display mode: size, bits per pixel and surface capabilities.
struct sScrModeData {
  uint32_t width;
  uint32_t height;
  uint32_t bits;
  uint32_t caps;
};

// A display driver: the GUID word (0 the primary driver, 1 the GUID names another display, 2 the emulation
// layer), the GUID, the driver's and the emulation layer's capabilities, its description and name.
constexpr uint32_t kDeviceTextBytes = 114;
struct sScrDeviceData {
  uint32_t GuidPointer;
  uint8_t Guid[16];
  uint32_t DriverCaps;
  uint32_t EmulationCaps;
  char Description[kDeviceTextBytes];
  char Name[kDeviceTextBytes];
};
static_assert(sizeof(sScrDeviceData) == 256);
constexpr uint32_t kDeviceGuidPrimary = 0;
constexpr uint32_t kDeviceGuidGiven = 1;
constexpr uint32_t kDeviceGuidEmulation = 2;

// The drivers GetDevices last listed.
extern std::vector<sScrDeviceData> gScrDeviceData;

class cDISPLAY {
 public:
  // window: null = the active window; a display without flag 1 makes its own window of the mode's size when
  // there is none. driver: a name or description GetDevices lists; null for the primary driver, or for full
  // screen the one chosen by its capabilities. On failure (a driver not listed among them) the error box is
  // shown and the display does not become current.
  cDISPLAY(platform::Window* window, uint32_t width, uint32_t height, uint32_t bits, uint32_t flags,
           const char* driver);
  virtual ~cDISPLAY();
  cDISPLAY(const cDISPLAY&) = delete;
  cDISPLAY& operator=(const cDISPLAY&) = delete;

  // 0 keeps a size or depth; flags 0 keeps the current flags & 0x37. 0 or the failing result.
  uint32_t SetMode(uint32_t width, uint32_t height, uint32_t bits, uint32_t flags);
  // Shows the back buffer when it changed since the last present.
  void Present();
  void FlipToGdi();
  // Memory surfaces are never lost: the pages redraw everything next frame and the window is shown again.
  void RestoreSurfaces();
  platform::DisplaySurface* GetSurface(uint32_t back);
  uint8_t* GetSurfaceMemory(uint32_t back);
  // The modes, sorted by width, height and depth; their count.
  uint32_t GetDisplayModes(const sScrModeData** list);
  // The screens of the video driver, then the entry "Hardware Emulation Layer"; their count.
  static uint32_t GetDevices(const sScrDeviceData** list);
  // The driver a full-screen display made without one runs on, chosen once per process from GetDevices' list
  // (the first with 3D in its driver's capabilities, else in its emulation's), as the constructor's driver
  // argument: its description (the screens of one video driver share its name), or its name when it has
  // none; empty for the primary driver. The list is read again on each call.
  static std::string ChooseDriver();
  // Copies the primary surface to the window.
  void ShowPrimary();

  static intptr_t OnMessage(void* user, platform::Window* window, uint32_t message, uintptr_t wparam,
                            intptr_t lparam);
  static uint32_t OnTimer(cEVENT* event);

  // The listed driver the display runs on (GetDevices' order), -1 the primary one.
  int32_t Driver = -1;
  uint32_t PixelType = 0;
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t BitsPerPixel = 0;
  cPAGE* PrimaryPage = nullptr;
  cPAGE* BackPage = nullptr;
  uint32_t Flags = kDisplayWaitBlank;
  platform::Window* Window = nullptr;
  cPALETTE* Palette = nullptr;
  cMESSAGE* DisplayMessageObj = nullptr;
  cEVENT* DisplayEventObj = nullptr;
  // Drawn over the primary surface after each present, before it is shown: pictures that have a window of
  // their own over the game's (the movies), which the game's frames must not cover.
  void (*DrawOverPrimary)(platform::DisplaySurface& primary) = nullptr;

 private:
  uint32_t MakeSurfaces(uint32_t width, uint32_t height);
  void ReleaseSurfaces();
  void AttachPages();
  void MarkPagesStale();

  std::unique_ptr<platform::Window> ownWindow_;
  std::unique_ptr<platform::DisplaySurface> primary_;
  std::unique_ptr<platform::DisplaySurface> back_;
  std::vector<sScrModeData> modes_;
  bool inSetMode_ = false;
};

extern cDISPLAY* gDisplayObj;

// The windowed check: the window shows the 16-bit pages converted to the desktop's depth, so a desktop that
// the driver tells has fewer bits (a palette desktop) cannot show them and the display is refused with the
// screen-mode box and kResultWindowedDepth; an unknown depth (0) passes.
constexpr int kWindowedLeastDesktopBits = 15;
constexpr uint32_t kResultWindowedDepth = 0x8876024E;
bool WindowedDepthRefused(int desktopBits);

// Windowed: the active window's client area becomes width x height where the window stands (moved onto the
// desktop when it would leave it); full screen: the display's mode changes to that size.
void SetScreenSize(uint32_t width, uint32_t height);

}  // namespace engine
