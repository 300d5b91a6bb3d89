// The game program's reader targets' scratch folder and input file.
#include "game_file_input.h"

#include <cstdio>
#include <string>

#include "platform/file_io.h"
#include "platform/path_map.h"
#include "scratch_path.h"

namespace fuzz_support {

// previous_ is taken in the initializer, before the working directory changes, so that the
// destructor can go back to it; create_directories makes the folder on the first run and leaves an
// existing one as it is.
cGameFileRun::cGameFileRun(const char* name) : previous_(std::filesystem::current_path()) {
  const std::filesystem::path folder = ScratchPath(name);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
}

cGameFileRun::~cGameFileRun() {
  std::filesystem::current_path(previous_);
}

bool WriteGameFile(const char* windowsPath, const uint8_t* data, size_t size) {
  const std::string path = platform::MapPath(windowsPath);
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent, and then no folder is made.
  if (!parent.empty()) platform::MakeDirectories(parent.string());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  // fclose is called before written is tested, so the file is closed even after a short write; the
  // result is true only when every byte was written and the close succeeded.
  return std::fclose(file) == 0 && written;
}

}  // namespace fuzz_support
