// Reading and writing "MapEdit.Set".
#include "mapeditor/core/editor_settings.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace mapeditor {
namespace {

// Returns false at the end of the file, and drops one trailing CR.
bool ReadLine(std::ifstream& file, std::string* line) {
  if (!std::getline(file, *line)) return false;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

// The whole line must be a decimal number as from_chars accepts it (a minus sign allowed, no plus
// sign or spaces); a number outside int32 also fails. Otherwise the value is untouched. Example:
// "500" for the tree height is clamped to 475.
void ReadSize(std::ifstream& file, int32_t low, int32_t high, int32_t* value) {
  std::string line;
  if (!ReadLine(file, &line)) return;
  int32_t number = 0;
  const char* end = line.data() + line.size();
  const auto [stop, error] = std::from_chars(line.data(), end, number);
  if (error != std::errc() || stop != end || line.empty()) return;
  *value = std::clamp(number, low, high);
}

}  // namespace

// The lines are read in order: folder, tree height, panel width. Missing later lines leave their
// values as held, and an empty file still returns 1.
int ReadEditorSettings(const std::string& path, sEditorSettings* settings) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return 0;
  std::string line;
  if (ReadLine(file, &line)) settings->animationFolder = line;
  ReadSize(file, kTreeHeightMin, kTreeHeightMax, &settings->treeHeight);
  ReadSize(file, kPanelWidthMin, kPanelWidthMax, &settings->panelWidth);
  return 1;
}

int WriteEditorSettings(const std::string& path, const std::string& chosenFolder, int32_t treeHeight,
                        int32_t panelWidth) {
  std::string first = chosenFolder;
  if (first.empty()) {
    std::ifstream present(path, std::ios::binary);
    if (!present || !ReadLine(present, &first)) first = kDefaultAnimationFolder;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << first << '\n' << treeHeight << '\n' << panelWidth << '\n';
  file.close();
  return file ? 1 : 0;
}

}  // namespace mapeditor
