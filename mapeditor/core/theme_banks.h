// The editor's theme and its eight picture banks A to H, opened for the theme's name.
#pragma once

#include <memory>
#include <string>

#include "mapdoc/object_drawing.h"
#include "mapdoc/theme.h"
#include "mapeditor/core/keyed_pictures.h"

namespace engine {
class cBANKREAD;
}  // namespace engine

namespace mapeditor {

constexpr int kThemeBankCount = 8;

class cThemeBanks {
 public:
  cThemeBanks();
  ~cThemeBanks();
  cThemeBanks(const cThemeBanks&) = delete;
  cThemeBanks& operator=(const cThemeBanks&) = delete;

  // Reads a theme file; on success the banks of its name ("PicData\themes\<letter><name>.Qrx" under the
  // working folder) replace the old ones. 0 when the file does not read: nothing changes.
  int Load(const std::string& path);
  // Closes the banks (A to H) and clears the map document's bank pointers.
  void ReleaseBanks();
  // True once a theme holds pictures.
  bool Loaded() const { return !theme.blob.empty(); }

  mapdoc::cTHEME theme;
  // The map view's encoded copies of the theme's ground and road pictures.
  cKeyedPictures keyedPictures;

 private:
  std::unique_ptr<engine::cBANKREAD> files_[kThemeBankCount];
  std::unique_ptr<mapdoc::cDisplayObjectBank> banks_[kThemeBankCount];
};

// The path of a theme's bank of a letter (A-H), under the working folder.
std::string ThemeBankPath(char letter, const char* themeName);

}  // namespace mapeditor
