// The frame's bank tree: the theme's elements from its index lists, the element chosen, and the keys 1 to 6.
#include <QKeyEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "engine/display/page.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/row_convert.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/theme_banks.h"
#include "mapeditor/frame/zq_main.h"

namespace mapeditor {
namespace {

// Nodes the keys 1 to 6 choose, by their place in the tree counted from the top over every node.
constexpr int kKeyNodes[6] = {2, 3, 4, 6, 7, 21};
// The building lists hang under the first four entries of the building index.
constexpr uint32_t kBuildingLists = 4;
// The special-item groups' node: entry 2 of the special index, with entries 1 and 2 of SpecInx1.
constexpr uint32_t kSpecialItemEntry = 2;
constexpr uint32_t kSpecialItemGroups = 2;

QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const std::string& text) {
  return new QTreeWidgetItem(parent, QStringList(FromBig5(text)));
}

// A root with the list's title and its entries 1 onwards as children; null for an empty list.
QTreeWidgetItem* AddListRoot(QTreeWidget* tree, const std::vector<std::string>& list) {
  if (list.empty()) return nullptr;
  auto* root = new QTreeWidgetItem(tree, QStringList(FromBig5(list[0])));
  for (size_t i = 1; i < list.size(); ++i) AddNode(root, list[i]);
  return root;
}

}  // namespace

void TZqMain::BuildTreeView() {
  const mapdoc::cTHEME& theme = themeBanks_->theme;
  AddListRoot(bankTree_, theme.indexLists[mapdoc::kFaceIndex]);
  AddListRoot(bankTree_, theme.indexLists[mapdoc::kWayIndex]);
  if (QTreeWidgetItem* buildings = AddListRoot(bankTree_, theme.indexLists[mapdoc::kBuildIndex])) {
    for (uint32_t i = 0; i < kBuildingLists && static_cast<int>(i) < buildings->childCount(); ++i) {
      for (const std::string& entry : theme.indexLists[mapdoc::kBuildInx0 + i])
        AddNode(buildings->child(i), entry);
    }
  }
  const auto& special = theme.indexLists[mapdoc::kSpecIndex];
  if (special.empty()) return;
  auto* specialRoot = new QTreeWidgetItem(bankTree_, QStringList(FromBig5(special[0])));
  if (special.size() <= kSpecialItemEntry) return;
  QTreeWidgetItem* groups = AddNode(specialRoot, special[kSpecialItemEntry]);
  const auto& groupNames = theme.indexLists[mapdoc::kSpecInx1];
  for (uint32_t i = 1; i <= kSpecialItemGroups && i < groupNames.size(); ++i) AddNode(groups, groupNames[i]);
}

void TZqMain::BankTreeViewChange(QTreeWidgetItem* node) {
  ChooseElement(node);
  DrawBrush();
}

void TZqMain::DrawBrush() {
  if (!brushPage_) return;
  brushPage_->FillSurface(0, 0, 0, static_cast<int32_t>(brushPage_->Width),
                          static_cast<int32_t>(brushPage_->Height), 0);
  // Without a map the choice reaches the brush at the next change.
  if (!gCurrentMap) return;
  brushPicture_.Take(themeBanks_->theme, SelKind, SelPicture);
  int32_t dx = 0, dy = 0;
  if (engine::cPICDATA* picture = brushPicture_.Get()) {
    // A picture reaching left of or above its origin is moved in whole; the cursors follow it.
    dx = std::max(0, -int32_t{picture->OffsetX});
    dy = std::max(0, -int32_t{picture->OffsetY});
    brushPage_->PutPicture(picture, dx, dy, engine::kRowTransparent);
    if (SelKind < kFirstObjectKind) {
      // Cells show the map through every other row, over all of the picture (a positive offset included).
      const auto right = static_cast<int32_t>(picture->Width) + std::max(0, int32_t{picture->OffsetX});
      const auto bottom = static_cast<int32_t>(picture->Height) + std::max(0, int32_t{picture->OffsetY});
      for (int32_t row = 1; row < bottom; row += 2) brushPage_->FillSurface(0, 0, row, right, 1, 0);
    }
  }
  gBrushOffsetX = dx;
  gBrushOffsetY = dy;
  for (bool allowed : {false, true}) {
    if (engine::cPICDATA* cursor = CursorMarker(allowed)) {
      cursor->OffsetX = static_cast<int16_t>(dx);
      cursor->OffsetY = static_cast<int16_t>(dy);
    }
  }
}

QSize TZqMain::BrushExtent() const {
  const engine::cPICDATA* picture = gCurrentMap ? brushPicture_.Get() : nullptr;
  if (!picture) return QSize();
  return QSize(static_cast<int>(picture->Width) + std::max(0, int32_t{picture->OffsetX}) + gBrushOffsetX,
               static_cast<int>(picture->Height) + std::max(0, int32_t{picture->OffsetY}) + gBrushOffsetY);
}

engine::cPICDATA* TZqMain::CursorMarker(bool allowed) const {
  const uint32_t frame = allowed ? 2 : 1;
  return MarkFrame(MapPicMarks, frame);
}

void TZqMain::ChooseElement(QTreeWidgetItem* node) {
  QTreeWidgetItem* parent = node ? node->parent() : nullptr;
  if (!parent) return;  // a root leaves the choice as it was
  const auto k = static_cast<uint32_t>(parent->indexOfChild(node));
  if (QTreeWidgetItem* root = parent->parent()) {
    const int rootIndex = bankTree_->indexOfTopLevelItem(root);
    const auto p = static_cast<uint32_t>(root->indexOfChild(parent));
    if (rootIndex == 3) {
      static constexpr uint32_t kKinds[kBuildingLists] = {6, 7, 8, 9};
      if (p >= kBuildingLists) return;
      SelKind = kKinds[p];
      SelVariant = p == 0 ? k + 1 : k;
      SelPicture = p == 1 ? k : k * 4;
    } else if (rootIndex == 4 && p == 0) {
      SelKind = 11;
      SelVariant = k;
      SelPicture = (k + 1) * 4;
    }
    return;
  }
  switch (bankTree_->indexOfTopLevelItem(parent)) {
    case 1:
      SelKind = k;
      break;
    case 2:
      SelKind = 4 + k;
      SelPicture = 0;
      break;
    case 3:
      SelKind = 6 + k;
      SelPicture = 0;
      break;
    case 4:
      SelKind = 10 + k;
      SelPicture = 0;
      break;
    default:
      break;
  }
}

bool TZqMain::BankTreeViewKeyDown(QKeyEvent* event) {
  const int key = event->key();
  if (key < Qt::Key_1 || key > Qt::Key_6 || (event->modifiers() & Qt::KeypadModifier)) return false;
  int place = 0;
  for (QTreeWidgetItemIterator it(bankTree_); *it; ++it, ++place) {
    if (place == kKeyNodes[key - Qt::Key_1]) {
      bankTree_->setCurrentItem(*it);
      break;
    }
  }
  return true;
}

}  // namespace mapeditor
