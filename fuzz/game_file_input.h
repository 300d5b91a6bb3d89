// What the fuzz targets of the game program's file readers share: for each run, a scratch folder of the
// process as the working directory (the readers take Windows-style paths relative to it), and the input
// written as a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz_support {

// One input's run inside the folder fuzz_<name>_<process> under the temporary directory, made on first
// use; the working directory is restored on leaving (libFuzzer reads its corpus relative to it).
class cGameFileRun {
 public:
  explicit cGameFileRun(const char* name);
  ~cGameFileRun();
  cGameFileRun(const cGameFileRun&) = delete;
  cGameFileRun& operator=(const cGameFileRun&) = delete;

 private:
  std::filesystem::path previous_;
};

// Writes the bytes to the file of a Windows-style path below the working directory, making its folders;
// false when it cannot be written.
bool WriteGameFile(const char* windowsPath, const uint8_t* data, size_t size);

}  // namespace fuzz_support
