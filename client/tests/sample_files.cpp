// The sample world's data files in a test's or benchmark's working folder.
#include "client/tests/sample_files.h"

#include <filesystem>

#include "platform/path_map.h"

namespace client::test {

namespace fs = std::filesystem;

void CopySampleFiles(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    const fs::path relative = platform::ToSlashes(file).substr(2);
    if (relative.has_parent_path()) fs::create_directories(relative.parent_path());
    fs::copy_file(fs::path(ZANDOR_BINARY_DIR "/data") / relative, relative,
                  fs::copy_options::overwrite_existing);
  }
}

}  // namespace client::test
