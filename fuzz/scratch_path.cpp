// The fuzz targets' scratch paths.
#include "scratch_path.h"

#include <unistd.h>

#include <filesystem>

namespace fuzz_support {

// For name "save_stream" in process 42, the path is fuzz_save_stream_42 under the temporary
// directory.
std::string ScratchPath(const char* name, const char* extension) {
  const std::string file = std::string("fuzz_") + name + "_" + std::to_string(::getpid()) + extension;
  return (std::filesystem::temp_directory_path() / file).string();
}

}  // namespace fuzz_support
