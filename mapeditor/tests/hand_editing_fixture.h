// Editing a map by hand in a shown frame: tool buttons, bank tree rows, presses on the map window's cells,
// the new-map dialog and the value-mode dialogs; and the looped map that the tests make with them.
#pragma once

#include <QPoint>
#include <QString>
#include <Qt>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

class QDialog;
class QLineEdit;

namespace mapdoc {
class cTHEME;
}  // namespace mapdoc

namespace mapeditor {
class TMapChild;
class TZqMain;
}  // namespace mapeditor

namespace mapeditor::testing {

using Cell = std::pair<int32_t, int32_t>;

// A map of 40 x 40 cells around a loop of 44 road cells: eleven steps up-right, down-right, down-left and
// up-left from (6, 20). The loop's first side carries the spots, its second the lots (up-right of their road
// cells), its third four start flags numbered 1 to 4, a finish flag and a cell whose up-right exit is
// forbidden.
struct sLoopMap {
  static constexpr int32_t kSide = 40;
  // Airport, bank, start, jail, hospital, and jail and hospital that act when passed.
  static constexpr uint32_t kSpots[] = {0, 2, 3, 8, 9, 13, 14};
  static constexpr uint32_t kFinishLaps = 3;
  // The lots' name, price and fine: the first lot named in simplified characters (kept in traditional
  // ones), the chain reset of the last one giving all three its price and fine.
  static constexpr const char* kLotName = "东京";
  static constexpr const char* kLotNameKept = "東京";
  static constexpr int32_t kLotPrice = 1800;
  static constexpr int32_t kLotFine = 250;

  sLoopMap();

  std::vector<Cell> loop;
  Cell spots[std::size(kSpots)];
  Cell lotRoads[3];
  Cell lots[3];
  Cell starts[4];
  Cell finish;
  Cell oneWay;
};

// Reads a saved looped map with the map document's reader on the theme and checks it against the map: valid,
// its roads, forbidden exit, spots, lots and flags.
void ExpectLoopMapFile(const std::string& path, mapdoc::cTHEME& theme, const sLoopMap& map);

class cHandEditor {
 public:
  explicit cHandEditor(TZqMain* frame) : frame_(frame) {}

  // Clicks the tool button of a frame action.
  void ClickButton(const char* action);
  // Clicks the bank tree's row reached by child indexes from the top.
  void ClickRow(std::initializer_list<int> path);
  // Brings the cell into view with shift and the arrow keys, moves the pointer onto it and clicks there.
  void Press(Cell cell, Qt::MouseButton button = Qt::LeftButton);
  // Value mode's right press on the cell: the dialog it opened.
  QDialog* OpenDialog(Cell cell);
  // Replaces a box's text: letters as keys, other characters as an input method commits them.
  static void Type(QLineEdit* edit, const QString& text);
  // Clicks a dialog's button and lets the dialog go.
  static void Close(QDialog* dialog, const char* button);

  // Makes the looped map through the new-map dialog, the bank tree, presses and the lot and road-cell
  // dialogs; the map window stays open, unsaved.
  void MakeLoopMap(const sLoopMap& map, const char* name);
  // The map window made.
  TMapChild* Child() const { return child_; }
  // Closes the map window (saved: no question); the map document goes with it.
  void CloseMap();

 private:
  QPoint Centre(Cell cell) const;
  void Reveal(Cell cell);
  void NewMap(const char* name);
  void EditLot(Cell lot, const QString& name, const char* price, const char* fine, const char* button);
  void EditRoadCell(Cell cell, const char* bar, int steps, std::initializer_list<const char*> boxes = {});

  TZqMain* frame_;
  TMapChild* child_ = nullptr;
};

}  // namespace mapeditor::testing
