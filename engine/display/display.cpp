// The display (cDISPLAY) over the platform's window and memory surfaces.
#include "engine/display/display.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/base/sys_event.h"
#include "engine/display/app_active.h"
#include "engine/display/error_box.h"
#include "engine/display/message_hooks.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/pixels/pixel_format.h"
#include "platform/display_surface.h"
#include "platform/message_box.h"
#include "platform/video_system.h"
#include "platform/window.h"

namespace engine {

// The current display. The constructor sets it only after SetMode succeeds. The destructor clears
// it only while it still points at that display, so destroying a display that is not current
// leaves the current one registered.
cDISPLAY* gDisplayObj = nullptr;
// GetDevices clears and refills this on every call, so a pointer it handed out earlier may dangle
// after the next call. Callers such as ListedDriver and FullScreenDriver keep only an index.
std::vector<sScrDeviceData> gScrDeviceData;

namespace {

// The mode bits: surfaceless, single surface, back buffer, full screen and windowed
// (0x1|0x2|0x4|0x10|0x20). SetMode compares and replaces these bits and leaves the others in
// Flags, such as kDisplayWaitBlank, as they are.
constexpr uint32_t kModeFlags = 0x37;
// The smallest side, in pixels, of a windowed surface or of a window the constructor makes. Sizes
// below it are raised to it, so an asked-for width of 0 on a fresh display becomes 8.
constexpr uint32_t kMinimumSide = 8;
// The sizes the game asks for, in the depth the platform presents; always listed.
constexpr sScrModeData kModes[] = {{640, 480, 16, 0}, {800, 600, 16, 0}, {1024, 768, 16, 0}};

// The windowed check's box: "Your window is not set to 16 Bits, the game's windowed mode cannot start",
// titled "Screen mode error".
constexpr char kWindowedDepthText[] =
    "\xB1z\xAA\xBA\xB5\xF8\xB5\xA1\xA4\xA3\xACO\xB3]\xA9w 16 Bits \xAA\xAC\xBA"
    "A\xA1"
    "A\xB5L\xAAk\xB1\xD2\xB0\xCA\xB9"
    "C\xC0\xB8\xB5\xF8\xB5\xA1\xA6X\xA7@\xBC\xD2\xA6\xA1";
constexpr char kWindowedDepthTitle[] = "\xBF\xC3\xB9\xF5\xBC\xD2\xA6\xA1\xBF\xF9\xBB~";

// Sort key for GetDisplayModes. For example, 640x480 at 16 bits gives 640*2048 + 480 + 16*20480 =
// 1638880, and 800x600 at 16 bits gives 1966680. Within one depth the key orders modes by width,
// then by height. Modes with equal keys count as the same mode when duplicates are removed, and
// caps take no part in the key.
uint32_t ModeOrder(const sScrModeData& mode) {
  return mode.width * 2048 + mode.height + mode.bits * 20480;
}

// Switches the mouse's tracking and cursor off while a mode changes, and back on after.
class MouseOff {
 public:
  // Records which of the tracking and shown bits were on and disables only those. Without a mouse
  // object, or with both bits off, it records 0 and does nothing.
  MouseOff() : bits_(gMouseObj ? gMouseObj->flags & (kMouseTracking | kMouseShown) : 0) {
    if (bits_) gMouseObj->Disable(bits_);
  }
  // Re-enables exactly the bits that were switched off, on every return path of SetMode. gMouseObj
  // is checked again because it is read afresh here.
  ~MouseOff() {
    if (bits_ && gMouseObj) gMouseObj->Enable(bits_);
  }
  MouseOff(const MouseOff&) = delete;
  MouseOff& operator=(const MouseOff&) = delete;

 private:
  // The tracking and shown bits that were on at construction; 0 means there is nothing to restore.
  uint32_t bits_;
};

// Bit tested in a listed driver's DriverCaps and EmulationCaps by FullScreenDriver.
constexpr uint32_t kDriverCaps3d = 0x1;

// The listed driver of a name (its name, or its description for the emulation layer's empty name); -2 when
// none is listed under it.
int32_t ListedDriver(const char* name) {
  // GetDevices refills gScrDeviceData, so the list is current as of this call.
  const sScrDeviceData* devices = nullptr;
  const uint32_t count = cDISPLAY::GetDevices(&devices);
  for (uint32_t i = 0; i < count; ++i) {
    // The first match in list order wins. A name shared by several screens of one driver therefore
    // picks the first of them, which is why ChooseDriver passes descriptions.
    if (std::strcmp(devices[i].Name, name) == 0 || std::strcmp(devices[i].Description, name) == 0)
      return static_cast<int32_t>(i);
  }
  // -2 rather than -1, because -1 already means the primary driver; the constructor tells the two
  // apart with Driver < -1.
  return -2;
}

// The driver of full-screen displays made without one, chosen once per process: the first listed with 3D in
// its driver's capabilities, else in its emulation's, else the primary driver (-1).
int32_t FullScreenDriver() {
  // A function-local static, so the lambda runs once, on the first call. Drivers listed later in
  // the process never change the choice.
  static const int32_t chosen = [] {
    const sScrDeviceData* devices = nullptr;
    const uint32_t count = cDISPLAY::GetDevices(&devices);
    // Every driver's own capabilities are searched before any emulation capabilities. For example,
    // if driver 0 has 3D only in EmulationCaps and driver 2 has it in DriverCaps, driver 2 is
    // chosen.
    for (uint32_t sScrDeviceData::*caps : {&sScrDeviceData::DriverCaps, &sScrDeviceData::EmulationCaps}) {
      for (uint32_t i = 0; i < count; ++i) {
        if (devices[i].*caps & kDriverCaps3d) return static_cast<int32_t>(i);
      }
    }
    // No listed driver has the bit in either set, so the primary driver is used.
    return -1;
  }();
  return chosen;
}

}  // namespace

cDISPLAY::cDISPLAY(platform::Window* window, uint32_t width, uint32_t height, uint32_t bits, uint32_t flags,
                   const char* driver) {
  GrapSupInit();
  // A surfaceless display keeps only 0x1, 0x8 and 0x80. This drops back buffer, windowed and both
  // full-screen bits, so it never gets a window or surfaces.
  if (flags & kDisplaySurfaceless) flags &= kDisplaySurfaceless | 0x8 | 0x80;
  // The request becomes a real full-screen flag and windowed is cleared, so the two mode bits are
  // never both set. For example, flags 0x64 become 0x14.
  if (flags & kDisplayAskFullScreen)
    flags = (flags & ~(kDisplayWindowed | kDisplayAskFullScreen)) | kDisplayFullScreen;
  if (driver) {
    // With no driver given and no full screen, Driver stays -1, the primary driver.
    Driver = ListedDriver(driver);
    // A driver that is not listed cannot be opened.
    if (Driver < -1) {
      ShowDirectDrawError(kResultInvalidArguments);
      // The early return leaves Window null, no surfaces and gDisplayObj untouched. The object
      // still exists and the caller must still delete it.
      return;
    }
  } else if (flags & kDisplayFullScreen) {
    Driver = FullScreenDriver();
  }
  if (!(flags & kDisplaySurfaceless)) {
    // Only displays with surfaces need a window. A null argument falls back to whatever window is
    // active.
    Window = window ? window : platform::Window::Active();
    if (!Window) {
      std::string error;
      // Made only when no window was given and none is active. ownWindow_ owns it and the
      // destructor releases it last, after leaving full screen.
      ownWindow_ = platform::Window::Create("Zandor", static_cast<int>(std::max(width, kMinimumSide)),
                                            static_cast<int>(std::max(height, kMinimumSide)), &error);
      if (!ownWindow_) {
        ShowDirectDrawError(kResultGenericFailure);
        return;
      }
      Window = ownWindow_.get();
    }
  }
  // Flags holds only kDisplayWaitBlank here, so flags 0 from the caller leaves the mode bits at 0.
  // The sizes and depth are 0 as well, which SetMode's windowed path raises to the 8-pixel
  // minimum.
  const uint32_t result = SetMode(width, height, bits, flags);
  if (result != 0) {
    // Undoes whatever SetMode made so a failed display holds no surfaces, hook or timer. Its own
    // window, if any, stays until the destructor.
    ReleaseSurfaces();
    delete DisplayMessageObj;
    DisplayMessageObj = nullptr;
    delete DisplayEventObj;
    DisplayEventObj = nullptr;
    ShowDirectDrawError(result);
    return;
  }
  // Replaces any earlier current display without touching it.
  gDisplayObj = this;
}

cDISPLAY::~cDISPLAY() {
  // Only clears the global when this display is still the current one.
  if (gDisplayObj == this) gDisplayObj = nullptr;
  delete DisplayMessageObj;
  delete DisplayEventObj;
  ReleaseSurfaces();
  // A full-screen window is switched back to windowed before a window this display made is
  // destroyed on the next line.
  if (Window && (Flags & kDisplayFullScreen)) Window->SetFullScreen(false, nullptr);
  ownWindow_.reset();
}

uint32_t cDISPLAY::SetMode(uint32_t width, uint32_t height, uint32_t bits, uint32_t flags) {
  // Re-entry guard. A call made while a mode change is running returns 0 at once. An example is a
  // WM_SIZE that OnMessage turns into SetMode while this call resizes or switches the window.
  if (inSetMode_) return 0;
  inSetMode_ = true;
  // Resets inSetMode_ on every return, including the early error returns below.
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{inSetMode_};
  // The cursor stays off for the whole change and comes back when mouseOff is destroyed at return.
  MouseOff mouseOff;
  width = width ? width : Width;
  height = height ? height : Height;
  bits = bits ? bits : BitsPerPixel;
  // Zero arguments keep the current values. Flags 0 keeps only the current mode bits, never
  // kDisplayAskFullScreen.
  flags = flags ? flags : Flags & kModeFlags;

  // Only a resize within an already running windowed display: same mode bits, not surfaceless or
  // full screen, and a primary surface already made. A first call or a call after a failure always
  // takes the full path.
  const bool windowedStays = (flags & kModeFlags) == (Flags & kModeFlags) &&
                             !(flags & (kDisplaySurfaceless | kDisplayFullScreen)) && primary_;
  if (windowedStays) {
    int clientWidth = 0, clientHeight = 0;
    // A minimised window's client size is not read, so the surfaces are not shrunk while it is
    // minimised.
    if (Window && !Window->IsMinimised()) {
      Window->GetClientSize(&clientWidth, &clientHeight);
      // Clamped to the client area, then up to 8. For example, 1024x768 asked in an 800x600 client
      // area becomes 800x600, and a 4x4 client area gives 8x8.
      width = std::max<uint32_t>(std::min<uint32_t>(width, static_cast<uint32_t>(clientWidth)), kMinimumSide);
      height =
          std::max<uint32_t>(std::min<uint32_t>(height, static_cast<uint32_t>(clientHeight)), kMinimumSide);
    }
    // Same size as now: the surfaces are kept and only the hook and timer below are ensured.
    if (width != Width || height != Height) {
      ReleaseSurfaces();
      if (const uint32_t result = MakeSurfaces(width, height)) return result;
    }
  } else {
    // A surfaceless display ignores mode changes once MakeSurfaces has given it a pixel type.
    if ((Flags & kDisplaySurfaceless) && PixelType != PT_NULL) return 0;
    // Surfaces go before the window changes size or mode, and are rebuilt at the new size below.
    ReleaseSurfaces();
    if (flags & kDisplayFullScreen) {
      const sScrModeData* modes = nullptr;
      const uint32_t count = GetDisplayModes(&modes);
      // The first listed depth at least the one asked for, else the desktop's; then the first mode of that
      // depth at least the size, else its largest.
      uint32_t depth = platform::kSurfaceBitsPerPixel;
      for (uint32_t i = 0; i < count; ++i) {
        // Modes are in ModeOrder, so "first" means first in that order. With bits 0 the first
        // listed mode matches and its depth is used.
        if (modes[i].bits >= bits) {
          depth = modes[i].bits;
          break;
        }
      }
      const sScrModeData* chosen = nullptr;
      // Example with 640x480, 800x600 and 1024x768 at the chosen depth. Asking 700x500 (area
      // 350000) passes 640x480 (307200) as largest so far and stops at 800x600 (480000). Asking
      // 2000x2000 stops nowhere and keeps 1024x768, the largest.
      for (uint32_t i = 0; i < count; ++i) {
        if (modes[i].bits != depth) continue;
        // Areas are computed in 64 bits so that large sides such as 65536x65536 do not wrap.
        if (!chosen || static_cast<uint64_t>(modes[i].width) * modes[i].height >
                           static_cast<uint64_t>(chosen->width) * chosen->height) {
          chosen = &modes[i];
        }
        if (static_cast<uint64_t>(modes[i].width) * modes[i].height >=
            static_cast<uint64_t>(width) * height) {
          chosen = &modes[i];
          break;
        }
      }
      // No listed mode has the depth chosen above.
      if (!chosen) return kResultInvalidArguments;
      width = chosen->width;
      height = chosen->height;
      std::string error;
      // Switches only when not already full screen. On failure the surfaces are already released
      // and Flags still holds the old mode.
      if (Window && !Window->IsFullScreen() && !Window->SetFullScreen(true, &error))
        return kResultGenericFailure;
    } else if (Window) {
      width = std::max(width, kMinimumSide);
      height = std::max(height, kMinimumSide);
      // Leaving full screen: the client area is set to the new size and centred on the screen, at
      // 0 when larger. For example, 800x600 on 1920x1080 goes to (560, 240). A window that is
      // already windowed is not resized here.
      if (Window->IsFullScreen()) {
        Window->SetFullScreen(false, nullptr);
        int screenWidth = 0, screenHeight = 0;
        Window->GetScreenSize(&screenWidth, &screenHeight);
        Window->SetClientSize(static_cast<int>(width), static_cast<int>(height),
                              std::max(0, (screenWidth - static_cast<int>(width)) / 2),
                              std::max(0, (screenHeight - static_cast<int>(height)) / 2));
      }
    }
    // Updated before MakeSurfaces because that function reads the full-screen and surfaceless bits
    // from Flags. kDisplayAskFullScreen is dropped for good.
    Flags = (Flags & ~(kModeFlags | kDisplayAskFullScreen)) | (flags & kModeFlags);
    if (Flags & kDisplaySurfaceless)
      Flags &= ~(kDisplayBackInVideo | kDisplayFlipChain | kDisplayPrimaryNotLockable);
    if (const uint32_t result = MakeSurfaces(width, height)) return result;
  }
  // The surfaceless display has no window to watch and nothing to keep in step.
  if (!(Flags & kDisplaySurfaceless)) {
    // Made once, on the first successful set-up. OnMessage takes this display back from its user
    // pointer.
    if (!DisplayMessageObj) DisplayMessageObj = new cMESSAGE(this, &cDISPLAY::OnMessage, 0);
    if (!DisplayEventObj) {
      // user is set before Enable because OnTimer reads the display from event->user on its first
      // tick.
      DisplayEventObj = new cEVENT(&cDISPLAY::OnTimer, kEventOwnerKept | kEventFirst);
      DisplayEventObj->user = this;
      DisplayEventObj->SetAdaptiveRate(15, 10, 20);
      DisplayEventObj->Enable();
    }
  }
  return 0;
}

uint32_t cDISPLAY::MakeSurfaces(uint32_t width, uint32_t height) {
  // The pixel layout is fixed, so BitsPerPixel follows it and not the depth asked of SetMode.
  const platform::PixelLayout layout = platform::kLayoutRgb565;
  // These bits describe the surfaces and are derived again below for the surfaces actually made.
  Flags &= ~(kDisplaySingleSurface | kDisplayBackInVideo | kDisplayFlipChain | kDisplayPrimaryNotLockable);
  // Checked for windowed displays only. On refusal no surface is made and Width, Height and
  // PixelType keep their old values.
  if (!(Flags & (kDisplaySurfaceless | kDisplayFullScreen)) &&
      WindowedDepthRefused(platform::DesktopBitsPerPixel())) {
    platform::ShowMessageBox(Window, kWindowedDepthTitle, kWindowedDepthText,
                             platform::MessageBoxButtons::kOk, platform::MessageBoxIcon::kError);
    return kResultWindowedDepth;
  }
  if (!(Flags & kDisplaySurfaceless)) {
    // The primary surface is the window's content: the client area windowed, the mode full screen.
    int primaryWidth = static_cast<int>(width), primaryHeight = static_cast<int>(height);
    if (!(Flags & kDisplayFullScreen) && Window) Window->GetClientSize(&primaryWidth, &primaryHeight);
    // Windowed, the primary has the client size, which may differ from width x height; Present
    // centres the back buffer in it. Sides are at least 1 because a client size can read 0.
    primary_ = platform::DisplaySurface::Create(static_cast<uint32_t>(std::max(primaryWidth, 1)),
                                                static_cast<uint32_t>(std::max(primaryHeight, 1)), layout,
                                                platform::kSurfacePrimary);
    if (!primary_) return kResultOutOfMemory;
    // The back buffer has exactly the mode's size and lives in system memory.
    if (Flags & kDisplayBackBuffer) {
      back_ = platform::DisplaySurface::Create(width, height, layout, platform::kSurfaceSystemMemory);
      if (!back_) return kResultOutOfMemory;
      if (gCpuFlags & kCpuBlitBackBuffer) Flags |= kDisplayPrimaryNotLockable;
    } else {
      // Without a back buffer, pages draw straight onto the primary and GetSurface returns it for
      // any argument.
      Flags |= kDisplaySingleSurface;
    }
  }
  // Size and pixel type are committed only once the surfaces exist. A surfaceless display reaches
  // here with none, yet still gets a size and pixel type.
  Width = width;
  Height = height;
  BitsPerPixel = layout.bitsPerPixel;
  PixelType = PixelTypeOfLayout(layout);
  // The pages pick up the new surfaces; ReleaseSurfaces left their pointers null.
  AttachPages();
  return 0;
}

void cDISPLAY::ReleaseSurfaces() {
  back_.reset();
  primary_.reset();
  // The pages' surface pointers are cleared so that no page keeps pointing at a freed surface
  // until AttachPages runs.
  if (PrimaryPage) PrimaryPage->Surface = nullptr;
  if (BackPage) BackPage->Surface = nullptr;
}

void cDISPLAY::AttachPages() {
  if (BackPage) BackPage->AttachDisplaySurface();
  if (PrimaryPage) PrimaryPage->AttachDisplaySurface();
}

void cDISPLAY::MarkPagesStale() {
  if (PrimaryPage) PrimaryPage->MarkStale();
  if (BackPage) BackPage->MarkStale();
}

void cDISPLAY::Present() {
  // Nothing is shown while the application is inactive, without a back buffer, or before both
  // surfaces exist.
  if (!gAppActive || !(Flags & kDisplayBackBuffer) || !back_ || !primary_) return;
  // Skipped until something was drawn into the back page since the last present. Without a
  // BackPage every call presents.
  if (BackPage && !(BackPage->Flags & kPageSurfaceChanged)) return;
  // The cursor goes into the back buffer before the copy, so it is part of the frame shown.
  if (gMouseObj) gMouseObj->DrawIntoBackBuffer();
  MarkPagesStale();
  // Centres the back buffer in a larger primary. For example, back 640x480 in a primary of 800x600
  // gives (80, 60). A negative offset, when the back buffer is larger, becomes 0.
  const int x = std::max(0, static_cast<int>(primary_->width() - back_->width()) / 2);
  const int y = std::max(0, static_cast<int>(primary_->height() - back_->height()) / 2);
  platform::CopySurfaceRect(*back_, 0, 0, static_cast<int32_t>(Width), static_cast<int32_t>(Height),
                            *primary_, x, y);
  // Runs after the frame is copied and before it reaches the window, so the overlay stays on top.
  if (DrawOverPrimary) DrawOverPrimary(*primary_);
  ShowPrimary();
  if (gMouseObj) gMouseObj->AfterFlip();
  MarkPagesStale();
  if (BackPage) {
    BackPage->HandOverSpanLists(PrimaryPage, false);
    // Cleared last, so the next Present is skipped unless the back page changes again.
    BackPage->Flags &= ~kPageSurfaceChanged;
  }
}

void cDISPLAY::ShowPrimary() {
  // Does nothing without a window or a primary surface, as in a surfaceless display.
  if (!Window || !primary_) return;
  Window->Present(*primary_, nullptr);
  // Clearing the flag keeps OnTimer from showing the same change again.
  if (PrimaryPage) PrimaryPage->Flags &= ~kPageSurfaceChanged;
}

void cDISPLAY::FlipToGdi() {
  // Called by ErrorRetryBox before it shows its box.
  if (Flags & kDisplayFlipChain) MarkPagesStale();
}

void cDISPLAY::RestoreSurfaces() {
  for (cPAGE* page : {PrimaryPage, BackPage}) {
    if (!page) continue;
    // The pages' draw lists are dropped and the pages marked stale, then the primary is shown as
    // it stands.
    page->FreeDrawLists();
    page->MarkStale();
  }
  ShowPrimary();
}

platform::DisplaySurface* cDISPLAY::GetSurface(uint32_t back) {
  // A single-surface display returns its primary whatever back is.
  if (Flags & kDisplaySingleSurface) return primary_.get();
  // Reached only by a display with neither flag, i.e. surfaceless or not yet set up.
  if (!(Flags & kDisplayBackBuffer)) return nullptr;
  // Only 1 selects the back buffer; any other value selects the primary.
  return back == 1 ? back_.get() : primary_.get();
}

uint8_t* cDISPLAY::GetSurfaceMemory(uint32_t back) {
  platform::DisplaySurface* surface = GetSurface(back);
  if (!surface) return nullptr;
  // The address is read under lock and the lock is released before returning.
  uint8_t* memory = surface->Lock();
  surface->Unlock();
  return memory;
}

bool WindowedDepthRefused(int desktopBits) {
  // For example, 8 is refused, 15 and 16 pass, and 0 or a negative depth (unknown) pass.
  return desktopBits > 0 && desktopBits < kWindowedLeastDesktopBits;
}

uint32_t cDISPLAY::GetDevices(const sScrDeviceData** list) {
  // Every call rebuilds the list from scratch.
  gScrDeviceData.clear();
  const auto add = [](uint32_t guidPointer, uint8_t index, const std::string& description,
                      const std::string& name) {
    // Zero-filled so each text ends in NUL: copy writes at most 113 of the 114 bytes. Guid holds
    // only the index in its first byte.
    sScrDeviceData device{};
    device.GuidPointer = guidPointer;
    device.Guid[0] = index;
    description.copy(device.Description, kDeviceTextBytes - 1);
    name.copy(device.Name, kDeviceTextBytes - 1);
    gScrDeviceData.push_back(device);
  };
  const std::vector<platform::VideoDevice> devices = platform::ListVideoDevices();
  // At most 255 screens, so the index fits in one byte. The first screen is the primary driver;
  // the rest name another display.
  for (size_t i = 0; i < devices.size() && i < 255; ++i) {
    add(i == 0 ? kDeviceGuidPrimary : kDeviceGuidGiven, static_cast<uint8_t>(i), devices[i].description,
        devices[i].driver);
  }
  // Always last and always present, so the count is at least 1. Its empty name means only the
  // description identifies it in ListedDriver.
  add(kDeviceGuidEmulation, 0, "Hardware Emulation Layer", "");
  // list may be null when only the count is wanted.
  if (list) *list = gScrDeviceData.data();
  return static_cast<uint32_t>(gScrDeviceData.size());
}

std::string cDISPLAY::ChooseDriver() {
  const int32_t chosen = FullScreenDriver();
  const sScrDeviceData* devices = nullptr;
  const uint32_t count = GetDevices(&devices);
  // -1 (the primary driver) and an index no longer in the freshly read list both give the empty
  // string.
  if (chosen < 0 || static_cast<uint32_t>(chosen) >= count) return {};
  const sScrDeviceData& device = devices[chosen];
  return device.Description[0] ? device.Description : device.Name;
}

uint32_t cDISPLAY::GetDisplayModes(const sScrModeData** list) {
  // Built on the first call and cached for the display's life; screen sizes added later are not
  // seen.
  if (modes_.empty()) {
    // What the screen offers, in the depth the platform presents, and the sizes the game asks for.
    modes_.assign(std::begin(kModes), std::end(kModes));
    for (const platform::ScreenSize& size : platform::ListScreenSizes()) {
      modes_.push_back({static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height),
                        platform::kSurfaceBitsPerPixel, 0});
    }
    const auto order = [](const sScrModeData& a, const sScrModeData& b) {
      return ModeOrder(a) < ModeOrder(b);
    };
    std::sort(modes_.begin(), modes_.end(), order);
    // Adjacent entries with equal ModeOrder keys collapse to the first one. For example, a 640x480
    // screen size at 16 bits merges with the listed 640x480 mode.
    modes_.erase(std::unique(modes_.begin(), modes_.end(),
                             [&order](const sScrModeData& a, const sScrModeData& b) {
                               return !order(a, b) && !order(b, a);
                             }),
                 modes_.end());
  }
  *list = modes_.data();
  return static_cast<uint32_t>(modes_.size());
}

intptr_t cDISPLAY::OnMessage(void* user, platform::Window* window, uint32_t message, uintptr_t wparam,
                             intptr_t /*lparam*/) {
  auto* display = static_cast<cDISPLAY*>(user);
  // Messages for any other window are ignored.
  if (window != display->Window) return 0;
  switch (message) {
    case platform::WM_SIZE:
      // Minimised windows and full-screen displays are not resized. With 0 depth and flags the
      // current mode is kept, so SetMode only rebuilds surfaces when the size changed.
      if (wparam != platform::SIZE_MINIMIZED && (display->Flags & kDisplayWindowed)) {
        int width = 0, height = 0;
        window->GetClientSize(&width, &height);
        display->SetMode(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0, 0);
      }
      break;
    case platform::WM_PAINT:
      // Full screen, the pages' draw lists are dropped before the primary is shown again.
      if (display->Flags & kDisplayFullScreen) {
        if (display->BackPage && (display->Flags & kDisplayBackBuffer)) display->BackPage->FreeDrawLists();
        if (display->PrimaryPage) display->PrimaryPage->FreeDrawLists();
      }
      display->ShowPrimary();
      break;
    case platform::WM_ACTIVATEAPP:
      if (wparam) display->RestoreSurfaces();  // on activation only
      break;
    default:
      break;
  }
  return 0;
}

uint32_t cDISPLAY::OnTimer(cEVENT* event) {
  // Drawing straight onto the primary page (the cursor, a single-surface display) reaches the window here.
  auto* display = static_cast<cDISPLAY*>(event->user);
  // Shows only while the application is active and only when the primary page changed. ShowPrimary
  // clears the flag, so each change reaches the window once.
  if (gAppActive && display->PrimaryPage && (display->PrimaryPage->Flags & kPageSurfaceChanged)) {
    display->ShowPrimary();
  }
  return 0;
}

void SetScreenSize(uint32_t width, uint32_t height) {
  if (!gDisplayObj) return;
  // Windowed displays resize the active window rather than calling SetMode directly.
  if (gDisplayObj->Flags & kDisplayWindowed) {
    platform::Window* window = platform::Window::Active();
    if (!window) return;
    // The window stays where the player put it, moved only as far as needed to stay on the desktop.
    int screenWidth = 0, screenHeight = 0, x = 0, y = 0;
    window->GetScreenSize(&screenWidth, &screenHeight);
    window->GetClientPosition(&x, &y);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // Keeps the position but pulls the window back onto the screen, at 0 when it is larger. For
    // example, on 1920x1080 a 640x480 client at (1500, 900) moves to (1280, 600).
    window->SetClientSize(w, h, std::max(0, std::min(x, screenWidth - w)),
                          std::max(0, std::min(y, screenHeight - h)));
  } else {
    // Full screen: the nearest listed mode is chosen by SetMode at the current depth and flags.
    gDisplayObj->SetMode(width, height, 0, 0);
  }
}

}  // namespace engine
