// The game's window over SDL: client size, full screen, and presenting a pixel surface into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class DisplaySurface;
class VideoSystem;

class Window {
 public:
  // A shown window whose client area is width x height, centred on the screen; null with the reason in
  // error. Starts video for its lifetime.
  static std::unique_ptr<Window> Create(const char* title, int width, int height, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window that last gained the input focus, else the one made last; null when none exists.
  static Window* Active();
  // The live window with SDL's id, or null.
  static Window* FromId(uint32_t id);

  uint32_t Id() const;
  void GetClientSize(int* width, int* height) const;
  // Screen position of the client area's top-left pixel.
  void GetClientPosition(int* x, int* y) const;
  // Size of the screen the window is on.
  void GetScreenSize(int* width, int* height) const;
  bool IsMinimised() const;
  bool IsFullScreen() const;

  // Restores the window when minimised and brings it to the front with the input focus.
  void Raise();

  // Resizes the client area and places the window at the given screen position.
  bool SetClientSize(int width, int height, int x, int y);
  // Desktop full screen on or off; false with SDL's reason in error when refused.
  bool SetFullScreen(bool fullScreen, std::string* error);

  // Shows the surface in the client area: windowed 1:1, centred when the client area is larger; full
  // screen scaled to fit with its proportions kept. Areas the surface does not cover are black.
  bool Present(const DisplaySurface& surface, std::string* error);
  // Client coordinates to the coordinates of the surface last presented, and back.
  void WindowToSurface(int* x, int* y) const;
  void SurfaceToWindow(int* x, int* y) const;

  // The pointer position in surface coordinates as last seen in this window's events.
  void NotePointer(int x, int y);
  bool GetPointer(int* x, int* y) const;
  // Moves the system pointer to a surface position.
  void WarpPointer(int x, int y);

  SDL_Window* handle() const { return window_.get(); }

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* window) const;
  };
  Window() = default;

  std::unique_ptr<VideoSystem> video_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  // Where the last present put the surface: its place and size in the client area and its own size.
  int presentX_ = 0, presentY_ = 0, presentWidth_ = 0, presentHeight_ = 0, surfaceWidth_ = 0,
      surfaceHeight_ = 0;
  int pointerX_ = 0, pointerY_ = 0;
  bool pointerKnown_ = false;
};

// Marks the window as the active one (its input focus arrived).
void NoteWindowFocus(Window* window);

// The system pointer on (true) or off over the game's windows.
void ShowSystemCursor(bool show);

}  // namespace platform
