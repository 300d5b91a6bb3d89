// The map-information dialog.
#include "mapeditor/dialogs/zq_map_info.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <algorithm>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "mapdoc/theme.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/map_count.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/bulid_edit.h"
#include "mapeditor/dialogs/editor_dialogs.h"
#include "mapeditor/frame/preview_box.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/map_window/map_child.h"

namespace mapeditor {
namespace {

// Entries in the UI text table, read through UiText and FormatUiText.
enum : uint32_t {
  kTextInfoTitle = 42,
  kTextFinesList = 43,
  kTextSpotsList = 44,
  kTextItemsList = 45,
  kTextDescription = 49,
  kTextLeave = 50,
  kTextCells = 52,
  kTextRoads = 53,
  kTextTotalLine = 54,
  kTextFineLine = 55,
};
// Names are padded to this many bytes in the name lists.
constexpr size_t kNamePad = 8;
// Spot kinds a map needs are starred: airport, bank, go-this-way, jail and hospital (stop and pass).
constexpr uint32_t kStarredSpots[] = {0, 2, 3, 8, 9, 13, 14};

// A line of a name list: the prefix, the Big5 name padded to kNamePad bytes, " : " and the count.
QString NameLine(const char* prefix, const std::string& name, uint32_t count) {
  // Padding counts bytes, not characters, so a two-byte Big5 character takes two of the kNamePad
  // places. For example, a name of 4 bytes gets 4 spaces and then " : 3". A name of 8 bytes or
  // more is not padded, so its count sits further right.
  std::string line = prefix + name;
  if (name.size() < kNamePad) line.append(kNamePad - name.size(), ' ');
  return FromBig5(line + " : " + std::to_string(count));
}

QListWidget* NamedList(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  return list;
}

}  // namespace

// With no parent the dialog is its own top-level window. The frame and child are held as
// QPointers, so they read as null once those windows are gone.
TZqMapInfo::TZqMapInfo(TZqMain* frame, TMapChild* child) : QDialog(nullptr), frame_(frame), child_(child) {
  setObjectName("ZqMapInfo");
  // close() in Button1Click therefore frees the dialog, and the destructor switches the mini map's
  // marks off again.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowTitle(UiText(kTextInfoTitle));
  setFont(QFont(kDialogFace));
  mapdoc::cZANDMAP& map = child->Map();

  // The memo gets its text before textChanged is connected, so filling it stores nothing.
  memo_ = new QPlainTextEdit(FieldText(map.scenario.Description, sizeof map.scenario.Description), this);
  memo_->setObjectName("Memo1");
  fines_ = NamedList(this, "ListBox1");
  // Sorting goes by the line text, so the fines come out in text order rather than by number. A
  // click reads the fine from the item's stored value instead.
  fines_->setSortingEnabled(true);
  spots_ = NamedList(this, "ListBox2");
  items_ = NamedList(this, "ListBox3");
  auto* leave = new QPushButton(UiText(kTextLeave), this);
  leave->setObjectName("Button1");
  auto label = [this](const char* name, const QString& text) {
    auto* shown = new QLabel(text, this);
    shown->setObjectName(name);
    return shown;
  };
  auto* grid = new QGridLayout(this);
  grid->addWidget(label("Label4", UiText(kTextDescription)), 0, 0, 1, 3);
  grid->addWidget(memo_, 1, 0, 1, 3);
  grid->addWidget(label("Label1", UiText(kTextFinesList)), 2, 0);
  grid->addWidget(label("Label2", UiText(kTextSpotsList)), 2, 1);
  grid->addWidget(label("Label3", UiText(kTextItemsList)), 2, 2);
  grid->addWidget(fines_, 3, 0);
  grid->addWidget(spots_, 3, 1);
  grid->addWidget(items_, 3, 2);
  const auto sizeLine = [](uint32_t entry, uint32_t value) {
    return UiText(entry) + QString::number(value) + UiText(kTextCells);
  };
  // FillLists finds this label by its object name "RoadLabel" and sets its text, so the two names
  // must stay the same.
  grid->addWidget(label("RoadLabel", QString()), 4, 0);
  grid->addWidget(label("WidthLabel", sizeLine(kTextMapWidth, static_cast<uint32_t>(map.grid.width))), 4, 1);
  grid->addWidget(label("HeightLabel", sizeLine(kTextMapHeight, static_cast<uint32_t>(map.grid.height))), 4,
                  2);
  grid->addWidget(leave, 5, 2);

  // While this is 1, TPreviewBox::Compose builds the marks and ORs them over the mini map.
  gGridMarks = 1;
  FillLists();
  connect(memo_, &QPlainTextEdit::textChanged, this, &TZqMapInfo::MemoChange);
  connect(fines_, &QListWidget::itemClicked, this, &TZqMapInfo::ListBox1Click);
  connect(items_, &QListWidget::itemClicked, this, &TZqMapInfo::ListBox3Click);
  connect(leave, &QPushButton::clicked, this, &TZqMapInfo::Button1Click);
  show();
}

// Marks are switched off and the box repainted so they leave the mini map. The frame may already
// be gone, which the QPointer check covers.
TZqMapInfo::~TZqMapInfo() {
  gGridMarks = 0;
  if (frame_ && frame_->PreviewBox()) frame_->PreviewBox()->update();
}

void TZqMapInfo::FillLists() {
  mapdoc::cZANDMAP& map = child_->Map();
  // The map is counted once, so the lists keep the counts from when the dialog opened.
  const sMapCount count = CountMap(map);
  findChild<QLabel*>("RoadLabel")
      ->setText(UiText(kTextRoads) + QString::number(count.roads) + UiText(kTextCells));
  auto* total =
      new QListWidgetItem(FromGbk(FormatUiText(kTextTotalLine, static_cast<int32_t>(count.lots), 0, 1)));
  // The total line stores 0, so clicking it marks the lots whose base fine is 0.
  total->setData(Qt::UserRole, 0);
  fines_->addItem(total);
  for (size_t i = 0; i < count.fines.size(); ++i) {
    const int32_t fine = count.fines[i];
    auto* line = new QListWidgetItem(
        FromGbk(FormatUiText(kTextFineLine, fine, static_cast<int32_t>(count.lotsPerFine[i]), 2)));
    // The fine itself, not the digits the line shows: a fine of five digits outgrows its place.
    line->setData(Qt::UserRole, fine);
    fines_->addItem(line);
  }
  // Without a theme the spot and item lists stay empty.
  if (map.theme) {
    const auto& spotNames = map.theme->indexLists[mapdoc::kBuildInx1];
    for (uint32_t kind = 0; kind < spotNames.size(); ++kind) {
      const bool starred =
          std::find(std::begin(kStarredSpots), std::end(kStarredSpots), kind) != std::end(kStarredSpots);
      // Only kinds below kKindCounters have a counter; any kind past them shows 0.
      spots_->addItem(
          NameLine(starred ? "*" : " ", spotNames[kind], kind < kKindCounters ? count.spotKinds[kind] : 0));
    }
    const auto& groupNames = map.theme->indexLists[mapdoc::kSpecInx1];
    for (uint32_t group = 0; group < groupNames.size(); ++group) {
      // This list is not sorted, so a row number stays its group index, which ListBox3Click relies
      // on.
      items_->addItem(NameLine("", groupNames[group], group < kKindCounters ? count.itemKinds[group] : 0));
    }
  }
  // Filling the lists also writes the map's size and start-flag count into the scenario.
  sMapScenario& scenario = map.scenario;
  scenario.MapWidth = static_cast<uint32_t>(map.grid.width);
  scenario.MapHeight = static_cast<uint32_t>(map.grid.height);
  // Groups are picture bases divided by four, the same grouping that MarkedAt uses.
  scenario.StartFlagCount = count.itemKinds[mapdoc::kSpeItemStartFlag / 4];
}

// When the text does not fit the field, the memo is reset to what the field kept. That reset fires
// textChanged and calls this again, but the second pass finds the texts equal and returns.
void TZqMapInfo::StoreDescription() {
  // Once the map window is closed, nothing is stored.
  if (!child_) return;
  sMapScenario& scenario = child_->Map().scenario;
  StoreFieldText(memo_->toPlainText(), scenario.Description, sizeof scenario.Description);
  const QString shown = FieldText(scenario.Description, sizeof scenario.Description);
  if (shown == memo_->toPlainText()) return;
  memo_->setPlainText(shown);
  memo_->moveCursor(QTextCursor::End);
}

void TZqMapInfo::MemoChange() {
  StoreDescription();
}

void TZqMapInfo::ListBox1Click(QListWidgetItem* line) {
  if (!frame_) return;
  frame_->MarkKind = 0;
  frame_->MarkValue = line->data(Qt::UserRole).toInt();
  // The repaint makes Compose rebuild the marks for the new kind and value.
  frame_->PreviewBox()->update();
}

void TZqMapInfo::ListBox3Click(QListWidgetItem* line) {
  if (!frame_) return;
  frame_->MarkKind = 1;
  frame_->MarkValue = items_->row(line);
  frame_->PreviewBox()->update();
}

void TZqMapInfo::Button1Click() {
  // The description is stored once more before the dialog closes and frees itself.
  StoreDescription();
  close();
}

}  // namespace mapeditor
