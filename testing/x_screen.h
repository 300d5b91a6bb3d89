// A private X server for tests that look at a real screen, the screen read back by the X tools (xwd, then
// ImageMagick), and the loaded libraries kept loaded so that the GL driver's blocks stay reachable.
#pragma once

#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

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
inline bool Screenshot(const std::string& display, const std::string& directory, Image* image) {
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
inline void KeepLoadedLibrariesLoaded() {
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

}  // namespace testing_support
