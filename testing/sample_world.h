// The build's sample worlds (the targets sample_data and sample_data_expansion make them) and the one copier
// of their files into a test's working folder. For the programs built with ZANDOR_BINARY_DIR, as every test
// is.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The build's sample world; with expansion, that of the expansion edition.
inline std::filesystem::path SampleWorld(bool expansion = false) {
  return std::filesystem::path(ZANDOR_BINARY_DIR) / (expansion ? "data_expansion" : "data");
}

// The parts of a sample world that a game on its maps reads: the maps, the news and the themes.
inline const std::vector<std::string> kSampleGameParts = {"MapData", "News", "PicData/Themes"};

// Copies parts of a sample world (files or folders, relative, with slashes; "." for all of it) to the same
// places below folder, over what is there.
inline void CopySampleWorld(const std::filesystem::path& folder, const std::vector<std::string>& parts,
                            bool expansion = false) {
  namespace fs = std::filesystem;
  for (const std::string& part : parts) {
    const fs::path target = folder / part;
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    fs::copy(SampleWorld(expansion) / part, target,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
}

}  // namespace testing_support
