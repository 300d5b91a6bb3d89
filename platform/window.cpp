// The game's window over SDL: client size, full screen, and presenting a pixel surface into it.
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/display_surface.h"
#include "platform/video_system.h"

namespace platform {
namespace {

// Live windows in order of making; the focused one is moved to the back.
std::vector<Window*>& LiveWindows() {
  // A function-local static, so the list exists before the first Create and is shared by all
  // windows; it holds raw pointers that each Window's destructor removes.
  static std::vector<Window*> windows;
  return windows;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An SDL view of a memory surface; null when SDL has no format for its layout.
SurfaceHandle MakeSurfaceView(const DisplaySurface& surface, std::string* error) {
  const PixelLayout& layout = surface.layout();
  // Alpha mask 0 asks for a format without alpha; a layout whose masks match no SDL format gives
  // SDL_PIXELFORMAT_UNKNOWN.
  const uint32_t format = SDL_MasksToPixelFormatEnum(static_cast<int>(layout.bitsPerPixel), layout.redMask,
                                                     layout.greenMask, layout.blueMask, 0);
  SurfaceHandle view;
  if (format != SDL_PIXELFORMAT_UNKNOWN) {
    // The view borrows the surface's pixels without copying them, so it must be freed before the
    // DisplaySurface is; Present keeps it only for the length of the call.
    view.reset(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(surface.memory()), static_cast<int>(surface.width()),
        static_cast<int>(surface.height()), static_cast<int>(layout.bitsPerPixel),
        static_cast<int>(surface.pitch()), format));
  }
  if (!view && error)
    *error = format == SDL_PIXELFORMAT_UNKNOWN ? "unsupported pixel layout" : SDL_GetError();
  return view;
}

}  // namespace

void Window::WindowDeleter::operator()(SDL_Window* window) const {
  SDL_DestroyWindow(window);
}

std::unique_ptr<Window> Window::Create(const char* title, int width, int height, std::string* error) {
  // A side of 0 or one above kMaxSurfaceSide is refused before video is started.
  if (width <= 0 || height <= 0 || width > static_cast<int>(kMaxSurfaceSide) ||
      height > static_cast<int>(kMaxSurfaceSide)) {
    if (error) *error = "window size out of range";
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  window->video_ = VideoSystem::Start(error);
  // On any failure from here on, the returned null destroys the half-made window, and its
  // VideoSystem with it, so a failed Create leaves no video holder behind.
  if (!window->video_) return nullptr;
  window->window_.reset(SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         width, height, SDL_WINDOW_SHOWN));
  if (!window->window_) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // Only a fully made window joins the live list, at the back, which makes it active.
  LiveWindows().push_back(window.get());
  return window;
}

Window::~Window() {
  auto& windows = LiveWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  // The SDL window is destroyed here, before member destruction releases video_, so the subsystem
  // is never quit under a live window.
  window_.reset();
}

Window* Window::Active() {
  // The back of the list is the active window: after Create(A), Create(B) and NoteWindowFocus(A),
  // the list is B, A and A is active.
  return LiveWindows().empty() ? nullptr : LiveWindows().back();
}

Window* Window::FromId(uint32_t id) {
  for (Window* window : LiveWindows()) {
    if (window->Id() == id) return window;
  }
  return nullptr;
}

void NoteWindowFocus(Window* window) {
  auto& windows = LiveWindows();
  auto found = std::find(windows.begin(), windows.end(), window);
  // A pointer that is not in the list, null included, is ignored.
  if (found == windows.end()) return;
  windows.erase(found);
  windows.push_back(window);
}

uint32_t Window::Id() const {
  return SDL_GetWindowID(window_.get());
}

void Window::GetClientSize(int* width, int* height) const {
  SDL_GetWindowSize(window_.get(), width, height);
}

void Window::GetClientPosition(int* x, int* y) const {
  SDL_GetWindowPosition(window_.get(), x, y);
}

void Window::GetScreenSize(int* width, int* height) const {
  SDL_DisplayMode mode{};
  const int index = SDL_GetWindowDisplayIndex(window_.get());
  // A negative index means SDL could not tell the display, so display 0 is asked instead; if that
  // also fails, the client size stands in for the screen size.
  if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0) {
    GetClientSize(width, height);
    return;
  }
  *width = mode.w;
  *height = mode.h;
}

bool Window::IsMinimised() const {
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::Raise() {
  if (IsMinimised()) SDL_RestoreWindow(window_.get());
  SDL_RaiseWindow(window_.get());
}

bool Window::IsFullScreen() const {
  // SDL's desktop flag contains the plain full-screen bit, so either kind of full screen reads as
  // true.
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::SetClientSize(int width, int height, int x, int y) {
  if (width <= 0 || height <= 0 || width > static_cast<int>(kMaxSurfaceSide) ||
      height > static_cast<int>(kMaxSurfaceSide)) {
    return false;
  }
  SDL_SetWindowSize(window_.get(), width, height);
  SDL_SetWindowPosition(window_.get(), x, y);
  return true;
}

bool Window::SetFullScreen(bool fullScreen, std::string* error) {
  if (SDL_SetWindowFullscreen(window_.get(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  return true;
}

bool Window::Present(const DisplaySurface& surface, std::string* error) {
  // The window surface is fetched on each present because SDL may replace it after a resize or a
  // full-screen change; the window owns it.
  SDL_Surface* target = SDL_GetWindowSurface(window_.get());
  if (!target) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SurfaceHandle view = MakeSurfaceView(surface, error);
  if (!view) return false;
  const int width = static_cast<int>(surface.width()), height = static_cast<int>(surface.height());
  SDL_Rect place{0, 0, width, height};
  if (IsFullScreen()) {
    // Scaled to fit: the larger of the two sides that fit.
    if (static_cast<int64_t>(target->w) * height <= static_cast<int64_t>(target->h) * width) {
      place.w = target->w;
      place.h = static_cast<int>(static_cast<int64_t>(height) * target->w / width);
    } else {
      place.h = target->h;
      place.w = static_cast<int>(static_cast<int64_t>(width) * target->h / height);
    }
  }
  // The max keeps a surface that is larger than the window at the top-left, so its right and
  // bottom parts are cut off instead of getting a negative offset.
  place.x = std::max(0, (target->w - place.w) / 2);
  place.y = std::max(0, (target->h - place.h) / 2);
  // Kept for WindowToSurface and SurfaceToWindow, which always map through the place of the last
  // present.
  presentX_ = place.x, presentY_ = place.y, presentWidth_ = place.w, presentHeight_ = place.h;
  surfaceWidth_ = width, surfaceHeight_ = height;

  // Black bars where the picture leaves the window uncovered.
  if (place.x > 0 || place.y > 0 || place.w < target->w || place.h < target->h)
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  // The plain blit is used at the same size and the scaled blit otherwise; both convert to the
  // window surface's format.
  const int blitted = place.w == width && place.h == height
                          ? SDL_BlitSurface(view.get(), nullptr, target, &place)
                          : SDL_BlitScaled(view.get(), nullptr, target, &place);
  // Nothing reaches the screen until SDL_UpdateWindowSurface; the || skips it when the blit
  // failed.
  if (blitted != 0 || SDL_UpdateWindowSurface(window_.get()) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  return true;
}

void Window::WindowToSurface(int* x, int* y) const {
  // Before any present the sizes are zero, so coordinates pass through unchanged and nothing is
  // divided by zero. For example, with a 40x20 surface at (30, 20) and size 40x20, client (31, 21)
  // gives (1, 1).
  if (presentWidth_ <= 0 || presentHeight_ <= 0) return;
  *x = static_cast<int>(static_cast<int64_t>(*x - presentX_) * surfaceWidth_ / presentWidth_);
  *y = static_cast<int>(static_cast<int64_t>(*y - presentY_) * surfaceHeight_ / presentHeight_);
}

void Window::SurfaceToWindow(int* x, int* y) const {
  // The inverse of WindowToSurface: scale first, then add the offset; for a 64x48 surface shown as
  // 1440x1080 at (240, 0), (64, 48) gives (1680, 1080).
  if (surfaceWidth_ <= 0 || surfaceHeight_ <= 0) return;
  *x = static_cast<int>(static_cast<int64_t>(*x) * presentWidth_ / surfaceWidth_) + presentX_;
  *y = static_cast<int>(static_cast<int64_t>(*y) * presentHeight_ / surfaceHeight_) + presentY_;
}

void Window::NotePointer(int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
  pointerKnown_ = true;
}

bool Window::GetPointer(int* x, int* y) const {
  if (!pointerKnown_) return false;
  *x = pointerX_;
  *y = pointerY_;
  return true;
}

void Window::WarpPointer(int x, int y) {
  // The surface position is noted first, because SurfaceToWindow then turns x and y into the
  // client coordinates that SDL needs.
  NotePointer(x, y);
  SurfaceToWindow(&x, &y);
  SDL_WarpMouseInWindow(window_.get(), x, y);
}

void ShowSystemCursor(bool show) {
  // Nothing changes while video is not started.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform
