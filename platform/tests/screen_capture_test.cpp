// Presenting reaches a real screen: a window on a private X server shows a known surface, and a screenshot
// of the X screen taken by the X tools (xwd, then ImageMagick) holds its pixels.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/display_surface.h"
#include "platform/window.h"
#include "platform/window_messages.h"
#include "testing/run_command.h"

extern char** environ;

namespace {

using platform::DisplaySurface;
using testing_support::HaveTool;

// An X server of its own on a free display, stopped with the test.
class PrivateXServer {
 public:
  bool Start() {
    int ready[2];
    if (pipe(ready) != 0) return false;
    const std::string fd = std::to_string(ready[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd,          "-screen",
                                     "0",    "320x240x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const bool spawned = posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv.data(), environ) == 0;
    close(ready[1]);
    std::string number;
    char c;
    while (spawned && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (!spawned) pid_ = 0;
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }
  ~PrivateXServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The X screen through xwd, converted to a binary PPM by ImageMagick.
bool Screenshot(const std::string& display, const std::string& directory, Image* image) {
  const std::string dump = directory + "/screen.xwd", ppm = directory + "/screen.ppm";
  const std::string command = "xwd -root -silent -display " + display + " -out " + dump +
                              " && convert xwd:" + dump + " -depth 8 ppm:" + ppm;
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(ppm, std::ios::binary);
  // The header's fields, passing over comment lines.
  const auto field = [&in]() {
    std::string word;
    while (in >> word && word[0] == '#') std::getline(in, word);
    return word;
  };
  const std::string magic = field();
  image->width = std::atoi(field().c_str());
  image->height = std::atoi(field().c_str());
  const int maximum = std::atoi(field().c_str());
  in.get();
  if (magic != "P6" || maximum != 255 || image->width <= 0 || image->height <= 0) return false;
  image->rgb.resize(static_cast<size_t>(image->width) * image->height * 3);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(image->rgb.data()), image->rgb.size()));
}

// SDL shows an X11 window's surface through OpenGL, and unloads the GL library and its driver with the window
// and the display. The blocks the driver keeps would then be reported as leaks from an unknown module; with
// every library that presenting loaded kept loaded, they stay reachable, and leaks of our own are reported.
void KeepLoadedLibrariesLoaded() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

bool Near(const uint8_t* pixel, int red, int green, int blue) {
  return std::abs(pixel[0] - red) <= 8 && std::abs(pixel[1] - green) <= 8 && std::abs(pixel[2] - blue) <= 8;
}

TEST(ScreenCapture, PresentedSurfaceIsOnTheXScreen) {
  if (!HaveTool("Xvfb")) GTEST_SKIP() << "no X server to present to";
  ASSERT_TRUE(HaveTool("xwd") && HaveTool("convert")) << "xwd and ImageMagick are needed beside Xvfb";
  PrivateXServer server;
  ASSERT_TRUE(server.Start());
  setenv("DISPLAY", server.display().c_str(), 1);
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);

  std::string error;
  auto window = platform::Window::Create("capture", 64, 48, &error);
  ASSERT_TRUE(window) << error;
  // Quarters: red, green / blue, white; a yellow pixel at (5, 7).
  auto surface = DisplaySurface::Create(64, 48, platform::kLayoutRgb565, platform::kSurfaceSystemMemory);
  surface->Fill(0, 0, 32, 24, 0xF800);
  surface->Fill(32, 0, 32, 24, 0x07E0);
  surface->Fill(0, 24, 32, 24, 0x001F);
  surface->Fill(32, 24, 32, 24, 0xFFFF);
  surface->Fill(5, 7, 1, 1, 0xFFE0);

  char directory[] = "/tmp/zandor-capture-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  Image image;
  bool shown = false;
  int left = 0, top = 0;
  // The server maps the window in its own time: present and look again until it shows (or give up).
  for (int attempt = 0; attempt < 50 && !shown; ++attempt) {
    platform::PumpWindowMessages([](void*, const platform::WindowMessage&) -> intptr_t { return 0; },
                                 nullptr);
    ASSERT_TRUE(window->Present(*surface, &error)) << error;
    if (attempt == 0) KeepLoadedLibrariesLoaded();
    window->GetClientPosition(&left, &top);
    ASSERT_TRUE(Screenshot(server.display(), directory, &image));
    shown = left >= 0 && top >= 0 && left + 64 <= image.width && top + 48 <= image.height &&
            Near(image.At(left + 5, top + 7), 255, 255, 0);
    if (!shown) SDL_Delay(100);
  }
  ASSERT_TRUE(shown) << "the window never showed the surface";
  EXPECT_TRUE(Near(image.At(left, top), 255, 0, 0));
  EXPECT_TRUE(Near(image.At(left + 31, top + 23), 255, 0, 0));
  EXPECT_TRUE(Near(image.At(left + 32, top), 0, 255, 0));
  EXPECT_TRUE(Near(image.At(left, top + 24), 0, 0, 255));
  EXPECT_TRUE(Near(image.At(left + 63, top + 47), 255, 255, 255));
  EXPECT_TRUE(Near(image.At(left + 4, top + 7), 255, 0, 0));  // next to the yellow pixel
  window.reset();
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
  std::system((std::string("rm -rf ") + directory).c_str());
}

}  // namespace
