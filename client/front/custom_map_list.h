// The custom map list: every map file of ".\MapData" by name, without regard to case; a valid map chosen
// starts a custom game in the local waiting room. A modal, topmost task over the single-player menu's
// picture group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

constexpr uint32_t kMapListStartId = 2250;
constexpr uint32_t kMapListBackId = 2251;
constexpr uint32_t kMapListUpId = 2260;
constexpr uint32_t kMapListDownId = 2261;
constexpr uint32_t kMapListThumbId = 2262;
constexpr uint32_t kMapListRowId = 2270;  // + row
constexpr int32_t kMapListRows = 5;
// StartMap's row argument for a double click on row k: k + this.
constexpr int32_t kMapListDoubleClick = 20;

// The names of the ".Ymd" files of the folder (any case of the extension), without it, sorted in ascending
// order comparing ASCII letters without regard to case and other bytes as they are.
std::vector<std::string> ScanMapNames(const std::string& folder);

class cCustomMapList {
 public:
  // Scans ".\MapData" and opens the list (once); onStarted, when given, runs after a game started from it
  // (the caller's menu closes itself there).
  static cCustomMapList* New(void (*onStarted)());
  static void Delete();
  static cCustomMapList* Current();
  static engine::cTASK* Task();

  // Starts a custom game on the chosen map: -1 the selection, kMapListDoubleClick + k the visible row k. A
  // map that cannot be read or whose scenario is not marked valid is refused with a message box and the list
  // stays. 1 when the game started (the list closed), else 0.
  int StartMap(int32_t row);
  // A visible row chosen; rows past the list choose nothing.
  void SelectRow(int32_t row);
  // The rows drawn from the first visible one, when it moved since the last drawing (or always with force).
  void ShowRows(bool force);
  ~cCustomMapList();

  std::vector<std::string> Names;
  int32_t FirstRow = 0;
  int32_t DrawnFirstRow = -1;
  int32_t Selected = -1;
  engine::sScrollRange Range{};
  engine::sTextStyle Style{};
  engine::sTextStyle SelectedStyle{};
  engine::cPICLINK* Pictures = nullptr;
  // The rows, each with its name as caption; the visible row on the selection bar (-1: none).
  engine::cLAYER* RowButtons[kMapListRows] = {};
  int32_t NameDx = 0, NameDy = 0;
  int32_t BarRow = -1;
  engine::cLAYER* StartButton = nullptr;
  void (*OnStarted)() = nullptr;
};

// The single-player menu's entry: mission mode off and the list opened (its creation clears the expansion
// selection); a chosen valid map opens the local waiting room on it.
void OpenCustomMapList(void (*onStarted)() = nullptr);

}  // namespace client
