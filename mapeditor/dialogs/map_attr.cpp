// The road-cell dialog.
#include "mapeditor/dialogs/map_attr.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/theme.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/editor_dialogs.h"

namespace mapeditor {
namespace {

// Indexes into the UI texts. Some are reached by offsets: kTextUpRight + d for the four directions
// (102 to 105), kTextRed + 1 and + 2 for yellow and green (117, 118), and kTextFirstChoice + i for
// the 41 card choices (120 to 160).
enum : uint32_t {
  kTextRoadTitle = 97,
  kTextSpot = 98,
  kTextTread = 99,
  kTextPass = 100,
  kTextDirections = 101,
  kTextUpRight = 102,
  kTextBox = 106,
  kTextCardCount = 107,
  kTextBoxContents = 108,
  kTextHidden = 109,
  kTextFinishFlag = 110,
  kTextLaps = 111,
  kTextGate = 112,
  kTextSwitchTime = 113,
  kTextGateOpen = 114,
  kTextLight = 115,
  kTextRed = 116,
  kTextNumber = 119,
  kTextFirstChoice = 120,
};
// Entries in each card list; a stored choice at or past this count is shown as entry 0.
constexpr int kChoices = 41;
// Times are clamped to this with std::min before the cast to int, so a large unsigned value cannot
// turn into a negative bar position.
constexpr int kTimeMax = 65535;
constexpr int kTimePageStep = 500;
// Bit 3 of a special item: a treasure box hidden, a fork gate open.
constexpr uint32_t kItemFlagBit3 = mapdoc::cSPEITEM::kFlagHidden;
// Spots that act the same on a pass and a stop: their panel is not shown.
constexpr uint32_t kSpotsWithoutPanel[] = {8, 9, 13, 14};

// A bar of a range with its value shown in a read-only box beside it, on a row of a grid.
QScrollBar* AddBar(QGridLayout* grid, int row, const QString& label, const char* name, int minimum,
                   int maximum, int pageStep = 10) {
  // The bar and its box are parented to the grid's widget, so the grid must already be set on its
  // panel. The box starts at the minimum and then follows every valueChanged. An empty label
  // leaves column 0 of the row blank.
  QWidget* parent = grid->parentWidget();
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setObjectName(name);
  bar->setRange(minimum, maximum);
  bar->setPageStep(pageStep);
  bar->setMinimumWidth(160);
  auto* box = new QLineEdit(QString::number(minimum), parent);
  box->setObjectName(QString(name) + "Text");
  box->setReadOnly(true);
  box->setMaximumWidth(64);
  QObject::connect(bar, &QScrollBar::valueChanged, box,
                   [box](int value) { box->setText(QString::number(value)); });
  if (!label.isEmpty()) grid->addWidget(new QLabel(label, parent), row, 0);
  grid->addWidget(bar, row, 1);
  grid->addWidget(box, row, 2);
  return bar;
}

QGroupBox* MakePanel(QWidget* parent, const char* name, uint32_t caption) {
  auto* panel = new QGroupBox(UiText(caption), parent);
  panel->setObjectName(name);
  return panel;
}

// Sets or clears the bit and keeps every other bit: word 0x5 with bit 0x8 gives 0xD when set and
// 0x5 when cleared.
uint32_t WithBit(uint32_t word, uint32_t bit, bool set) {
  return set ? word | bit : word & ~bit;
}

}  // namespace

// word_ keeps the cell word from the moment of opening, and OK builds the new word from it. The
// build methods must run before the loop because they fill the panel pointers it reads. The
// direction panel is built last, since its check pass reads the direction boxes.
TMapAttr::TMapAttr(QWidget* frame, mapdoc::cSPEITEM* item, mapdoc::cSPECIAL* spot, uint32_t* cell,
                   const mapdoc::cTHEME* theme)
    : QDialog(nullptr), item_(item), spot_(spot), cell_(cell), word_(*cell) {
  setObjectName("MapAttr");
  setWindowTitle(UiText(kTextRoadTitle));
  setFont(QFont(kDialogFace));
  auto* column = new QVBoxLayout(this);
  // A fixed size makes the dialog shrink to the panels left visible; hidden panels stay in the
  // layout.
  column->setSizeConstraint(QLayout::SetFixedSize);
  BuildSpotPanel(theme);
  BuildItemPanels();
  for (QGroupBox* panel :
       {spotPanel_, numberPanel_, flagPanel_, gatePanel_, lightPanel_, boxPanel_, BuildDirectionPanel()}) {
    column->addWidget(panel);
  }
  move(200, 200);
  // The dialog is shown without blocking, so the constructor returns while the dialog is still
  // open.
  OpenOverFrame(this, frame);
}

void TMapAttr::BuildSpotPanel(const mapdoc::cTHEME* theme) {
  spotPanel_ = MakePanel(this, "SpotPanel", kTextSpot);
  auto* grid = new QGridLayout(spotPanel_);
  spotName_ = new QLineEdit(spotPanel_);
  spotName_->setObjectName("SpotName");
  spotName_->setReadOnly(true);
  tread_ = new QRadioButton(UiText(kTextTread), spotPanel_);
  tread_->setObjectName("RadioButton1");
  pass_ = new QRadioButton(UiText(kTextPass), spotPanel_);
  pass_->setObjectName("RadioButton2");
  grid->addWidget(spotName_, 0, 0, 1, 2);
  grid->addWidget(tread_, 1, 0);
  grid->addWidget(pass_, 1, 1);
  // The panel shows only when there is a spot whose picture index is not one of
  // kSpotsWithoutPanel. Without a spot the radio buttons stay unset, and OK does not read them.
  const bool shown = spot_ && std::find(std::begin(kSpotsWithoutPanel), std::end(kSpotsWithoutPanel),
                                        spot_->pictureIndex) == std::end(kSpotsWithoutPanel);
  spotPanel_->setVisible(shown);
  if (!shown) return;
  // A null theme gives an empty list, and an index past the list's end leaves the name blank.
  const auto& names = theme ? theme->indexLists[mapdoc::kBuildInx1] : std::vector<std::string>();
  if (spot_->pictureIndex < names.size()) spotName_->setText(FromBig5(names[spot_->pictureIndex]));
  (spot_->flags & mapdoc::cSPECIAL::kFlagActsOnPass ? pass_ : tread_)->setChecked(true);
}

void TMapAttr::BuildItemPanels() {
  numberPanel_ = MakePanel(this, "NumberPanel", kTextNumber);
  // Every item shows its number panel, whatever its group.
  number_ = AddBar(new QGridLayout(numberPanel_), 0, QString(), "ScrollBar1", 0, 100);

  flagPanel_ = MakePanel(this, "FlagPanel", kTextFinishFlag);
  // Laps run from 1 to 256.
  laps_ = AddBar(new QGridLayout(flagPanel_), 0, UiText(kTextLaps), "ScrollBar2", 1, 256);

  gatePanel_ = MakePanel(this, "GatePanel", kTextGate);
  auto* gate = new QGridLayout(gatePanel_);
  switchTime_ = AddBar(gate, 0, UiText(kTextSwitchTime), "ScrollBar3", 0, kTimeMax, kTimePageStep);
  gateOpen_ = new QCheckBox(UiText(kTextGateOpen), gatePanel_);
  gateOpen_->setObjectName("CheckBox5");
  gate->addWidget(gateOpen_, 1, 0, 1, 3);

  lightPanel_ = MakePanel(this, "LightPanel", kTextLight);
  auto* light = new QGridLayout(lightPanel_);
  red_ = AddBar(light, 0, UiText(kTextRed), "ScrollBar4", 0, kTimeMax, kTimePageStep);
  yellow_ = AddBar(light, 1, UiText(kTextRed + 1), "ScrollBar5", 0, kTimeMax, kTimePageStep);
  green_ = AddBar(light, 2, UiText(kTextRed + 2), "ScrollBar7", 0, kTimeMax, kTimePageStep);

  boxPanel_ = MakePanel(this, "BoxPanel", kTextBox);
  auto* box = new QGridLayout(boxPanel_);
  // A box holds 1 to kCardLists cards.
  cardCount_ = AddBar(box, 0, UiText(kTextCardCount), "ScrollBar6", 1, kCardLists);
  box->addWidget(new QLabel(UiText(kTextBoxContents), boxPanel_), 1, 0);
  for (int k = 0; k < kCardLists; ++k) {
    cards_[k] = new QComboBox(boxPanel_);
    cards_[k]->setObjectName(QString("ComboBox%1").arg(k + 1));
    for (int i = 0; i < kChoices; ++i) cards_[k]->addItem(UiText(kTextFirstChoice + i));
    box->addWidget(cards_[k], 1 + k, 1, 1, 2);
  }
  hidden_ = new QCheckBox(UiText(kTextHidden), boxPanel_);
  hidden_->setObjectName("CheckBox6");
  box->addWidget(hidden_, 1 + kCardLists, 0, 1, 3);
  // setValue below raises ScrollBar6Change only when the value changes. The explicit call further
  // down covers a count of 1, which equals the bar's start.
  connect(cardCount_, &QScrollBar::valueChanged, this, &TMapAttr::ScrollBar6Change);

  for (QGroupBox* panel : {numberPanel_, flagPanel_, gatePanel_, lightPanel_, boxPanel_}) {
    panel->setVisible(false);
  }
  // Without an item only the spot and direction panels can show.
  if (!item_) return;
  // Scroll bars clamp values outside their range: laps 0 show 1.
  number_->setValue(static_cast<int>(item_->Number()));
  numberPanel_->setVisible(true);
  switch (item_->Group()) {
    case mapdoc::kSpeItemTreasureBox:
      // A count above kCardLists shows as kCardLists, and a count of 0 shows as 1 through the
      // bar's clamp.
      cardCount_->setValue(static_cast<int>(std::min<uint32_t>(item_->cardCount, kCardLists)));
      for (int k = 0; k < kCardLists; ++k) {
        const uint32_t choice = item_->cardChoices[k];
        // A stored choice outside the list shows as the first choice.
        cards_[k]->setCurrentIndex(choice < kChoices ? static_cast<int>(choice) : 0);
      }
      hidden_->setChecked(item_->flags & kItemFlagBit3);
      ScrollBar6Change();
      boxPanel_->setVisible(true);
      break;
    case mapdoc::kSpeItemFinishFlag:
      // The laps are the global gFinishLaps, not a field of the item; OK writes them back there.
      laps_->setValue(mapdoc::gFinishLaps);
      flagPanel_->setVisible(true);
      break;
    case mapdoc::kSpeItemForkGate:
      // The gate's switch time is clamped to the bar's range before it is shown.
      switchTime_->setValue(static_cast<int>(std::min<uint32_t>(item_->gateSwitchTime, kTimeMax)));
      gateOpen_->setChecked(item_->flags & kItemFlagBit3);
      gatePanel_->setVisible(true);
      break;
    case mapdoc::kSpeItemTrafficLight:
      red_->setValue(static_cast<int>(std::min<uint32_t>(item_->redTime, kTimeMax)));
      yellow_->setValue(static_cast<int>(std::min<uint32_t>(item_->yellowTime, kTimeMax)));
      green_->setValue(static_cast<int>(std::min<uint32_t>(item_->greenTime, kTimeMax)));
      lightPanel_->setVisible(true);
      break;
    default:
      break;
  }
}

// Each direction d reads bit d of the cell's road exits and forbidden exits. A box shows only for
// a direction that has a road, and it starts checked when that direction is forbidden. The OK and
// Cancel buttons live in this panel.
QGroupBox* TMapAttr::BuildDirectionPanel() {
  QGroupBox* panel = MakePanel(this, "DirectionPanel", kTextDirections);
  auto* grid = new QGridLayout(panel);
  const mapdoc::sMapDataCell cell{word_};
  for (int d = 0; d < kDirections; ++d) {
    directions_[d] = new QCheckBox(UiText(kTextUpRight + d), panel);
    directions_[d]->setObjectName(QString("CheckBox%1").arg(d + 1));
    // isHidden, used by CheckBox4Click, is already correct before the dialog is shown. isVisible
    // would be false for every box at that point.
    directions_[d]->setVisible((cell.RoadExits() >> d) & 1);
    directions_[d]->setChecked((cell.ForbiddenExits() >> d) & 1);
    grid->addWidget(directions_[d], 0, d);
    // The box is wired to clicked, not toggled, so setting its state in code does not rerun the
    // check.
    connect(directions_[d], &QCheckBox::clicked, this, &TMapAttr::CheckBox4Click);
  }
  auto* ok = new QPushButton(UiText(kTextOk), panel);
  ok->setObjectName("Button1");
  auto* cancel = new QPushButton(UiText(kTextCancel), panel);
  cancel->setObjectName("Button2");
  grid->addWidget(ok, 1, 0, 1, 2);
  grid->addWidget(cancel, 1, 2, 1, 2);
  connect(ok, &QPushButton::clicked, this, &TMapAttr::Button1Click);
  connect(cancel, &QPushButton::clicked, this, &TMapAttr::Button2Click);
  // Runs once so that a cell starting with a single open direction has that box disabled.
  CheckBox4Click();
  return panel;
}

void TMapAttr::ScrollBar6Change() {
  // List 0 is always enabled, and list k is enabled while the count exceeds k: with a count of 3,
  // lists 0 to 2 are enabled and lists 3 and 4 are disabled.
  for (int k = 1; k < kCardLists; ++k) cards_[k]->setEnabled(cardCount_->value() > k);
}

// Counts the shown, unchecked boxes. When exactly one is left, that box is disabled so it cannot
// be checked: with exits up and right and up checked, right is disabled. With none left, every box
// stays enabled.
void TMapAttr::CheckBox4Click() {
  // The last open direction cannot be forbidden.
  int open = 0;
  QCheckBox* last = nullptr;
  for (QCheckBox* box : directions_) {
    if (!box->isHidden() && !box->isChecked()) {
      ++open;
      last = box;
    }
  }
  for (QCheckBox* box : directions_) box->setEnabled(open != 1 || box != last);
}

void TMapAttr::Button1Click() {
  // A checked pass button sets kFlagActsOnPass, and tread clears it.
  if (spot_) spot_->flags = WithBit(spot_->flags, mapdoc::cSPECIAL::kFlagActsOnPass, pass_->isChecked());
  if (item_) {
    // Every item stores its number, whatever its group.
    item_->SetNumber(static_cast<uint32_t>(number_->value()));
    switch (item_->Group()) {
      case mapdoc::kSpeItemTreasureBox:
        // Lists at or past the count store 0, whatever choice they show.
        item_->cardCount = static_cast<uint32_t>(cardCount_->value());
        for (int k = 0; k < kCardLists; ++k) {
          item_->cardChoices[k] =
              k < cardCount_->value() ? static_cast<uint32_t>(cards_[k]->currentIndex()) : 0;
        }
        item_->flags = WithBit(item_->flags, kItemFlagBit3, hidden_->isChecked());
        break;
      case mapdoc::kSpeItemFinishFlag:
        // The global laps count is shared by every finish flag.
        mapdoc::gFinishLaps = laps_->value();
        break;
      case mapdoc::kSpeItemForkGate:
        item_->gateSwitchTime = static_cast<uint32_t>(switchTime_->value());
        item_->flags = WithBit(item_->flags, kItemFlagBit3, gateOpen_->isChecked());
        break;
      case mapdoc::kSpeItemTrafficLight:
        item_->redTime = static_cast<uint32_t>(red_->value());
        item_->yellowTime = static_cast<uint32_t>(yellow_->value());
        item_->greenTime = static_cast<uint32_t>(green_->value());
        break;
      default:
        break;
    }
  }
  // Each checked box sets bit d. The mask then drops boxes of directions without a road: checks 0
  // and 2 with exits 0b0011 give 0b0001, which is stored at bit 24 upward. The other bits of the
  // new word are those of word_ from opening.
  uint32_t forbidden = 0;
  const uint32_t exits = mapdoc::sMapDataCell{word_}.RoadExits();
  for (int d = 0; d < kDirections; ++d) {
    if (directions_[d]->isChecked()) forbidden |= 1u << d;
  }
  forbidden &= exits;
  *cell_ = (word_ & ~mapdoc::sMapDataCell::kForbiddenExitsMask) | forbidden << 24;
  // Closing ends the dialog, which enables the frame and frees the dialog.
  close();
}

void TMapAttr::Button2Click() {
  // Cancel writes nothing back.
  close();
}

}  // namespace mapeditor
