// The lot dialog.
#include "mapeditor/dialogs/bulid_edit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <string>

#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/theme.h"
#include "mapeditor/core/code_tables.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/text_cut.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/editor_dialogs.h"
#include "platform/text_encoding.h"

namespace mapeditor {
namespace {

// Text entries used only by this dialog; the owner list takes the 13 entries from kTextNoOwner
// (78) on.
enum : uint32_t {
  kTextLotTitle = 59,
  kTextType = 61,
  kTextPrice = 62,
  kTextFineBox = 63,
  kTextCost = 64,
  kTextOwner = 65,
  kTextTooltip = 66,
  kTextEmptyLot = 67,
  kTextNoOwner = 78,
  kTextChainReset = 91,
};
// "None" plus twelve players; list index = owner + 1.
constexpr int kOwnerItems = 13;
// Box limits in characters; the byte limits of the fields cut further.
constexpr int kNameChars = static_cast<int>(mapdoc::kLotNameBytes) - 1;
constexpr int kTooltipChars = static_cast<int>(mapdoc::kNameBytes) - 1;

// 32767 is QLineEdit's own default maximum length, so boxes with no limit given keep the default.
QLineEdit* MakeBox(QWidget* parent, const char* name, const QString& text, int maxLength = 32767) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(name);
  box->setMaxLength(maxLength);
  return box;
}

// The text rule of the name and tooltip boxes: the field holds the Big5 form of the text and the box shows
// what survives the round trip.
void ApplyTextRule(QLineEdit* box, char* field, size_t size) {
  // setText is called only when the text differs. It fires textChanged again, and that second pass
  // finds the text unchanged and stops.
  StoreFieldText(box->text(), field, size);
  const QString shown = FieldText(field, size);
  if (shown != box->text()) box->setText(shown);
}

}  // namespace

// With size 16, at most 15 bytes are kept, so the last byte stays zero; if the 15th byte would
// start a two-byte character, the text is cut at 14 bytes.
void StoreFieldText(const QString& text, char* field, size_t size) {
  const std::string gb = platform::ConvertTextLossy(text.toStdString(), platform::Encoding::kUtf8,
                                                    platform::Encoding::kGbk, "?");
  std::memset(field, 0, size);
  std::memcpy(field, gb.data(), CutLength(gb, size - 1));
  GbToBig5(field);
}

QString FieldText(const char* field, size_t size) {
  // strnlen stops at size, so a field that fills all its bytes without a zero is still read within
  // bounds.
  std::string copy(field, strnlen(field, size));
  Big5ToGb(copy.data());
  return FromGbk(copy);
}

TBulidEdit::TBulidEdit(QWidget* frame, mapdoc::cZANDMAP& map, mapdoc::cBUILDIN& lot)
    : QDialog(nullptr), map_(map) {
  setObjectName("BulidEdit");
  setWindowTitle(UiText(kTextLotTitle));
  setFont(QFont(kDialogFace));

  // lot_ is still null here and no handlers are connected yet, so filling the boxes writes nothing
  // into the lot.
  name_ = MakeBox(this, "Edit1", FieldText(lot.name, sizeof lot.name), kNameChars);
  tooltip_ = MakeBox(this, "Edit8", FieldText(lot.tooltip, sizeof lot.tooltip), kTooltipChars);
  price_ = MakeBox(this, "Edit4", QString::number(lot.basePrice));
  fine_ = MakeBox(this, "Edit5", QString::number(lot.baseFine));
  cost_ = MakeBox(this, "Edit6", QString::number(lot.buildCost));
  type_ = new QComboBox(this);
  type_->setObjectName("ComboBox1");
  type_->addItem(UiText(kTextEmptyLot));
  // The game knows types 1-10: names beyond them are not offered.
  const auto& types = map.theme ? map.theme->indexLists[mapdoc::kBuildInx0] : std::vector<std::string>();
  for (size_t i = 0; i < types.size() && i < mapdoc::cBUILDIN::kMaxBuildingType; ++i) {
    type_->addItem(QString("%1 : ").arg(i + 1) + FromBig5(types[i]));
  }
  // A building type past the list is clamped to the last item: type 7 with three type names shows
  // item 3.
  type_->setCurrentIndex(static_cast<int>(std::min<uint32_t>(lot.buildingType, type_->count() - 1)));
  owner_ = new QComboBox(this);
  owner_->setObjectName("ComboBox2");
  for (int i = 0; i < kOwnerItems; ++i) owner_->addItem(UiText(kTextNoOwner + i));
  // Owners -1 to 11 map to items 0 to 12; any other owner value shows item 0.
  owner_->setCurrentIndex(lot.owner >= -1 && lot.owner < kOwnerItems - 1 ? lot.owner + 1 : 0);
  auto* ok = new QPushButton(UiText(kTextOk), this);
  ok->setObjectName("Button1");
  auto* cancel = new QPushButton(UiText(kTextCancel), this);
  cancel->setObjectName("Button2");
  auto* chain = new QPushButton(UiText(kTextChainReset), this);
  chain->setObjectName("Button3");

  auto* grid = new QGridLayout(this);
  int row = 0;
  for (const auto& [entry, control] : {std::pair<uint32_t, QWidget*>{kTextLotName, name_},
                                       {kTextType, type_},
                                       {kTextPrice, price_},
                                       {kTextFineBox, fine_},
                                       {kTextCost, cost_},
                                       {kTextOwner, owner_},
                                       {kTextTooltip, tooltip_}}) {
    grid->addWidget(new QLabel(UiText(entry), this), row, 0);
    grid->addWidget(control, row++, 1, 1, 2);
  }
  grid->addWidget(ok, row, 0);
  grid->addWidget(cancel, row, 1);
  grid->addWidget(chain, row, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(name_, &QLineEdit::textChanged, this, &TBulidEdit::Edit1Change);
  connect(tooltip_, &QLineEdit::textChanged, this, &TBulidEdit::Edit8Change);
  for (QLineEdit* box : {price_, fine_, cost_}) {
    connect(box, &QLineEdit::textChanged, this, [box] { ApplyNumberRule(box); });
  }
  connect(ok, &QPushButton::clicked, this, &TBulidEdit::Button1Click);
  connect(cancel, &QPushButton::clicked, this, &TBulidEdit::Button2Click);
  connect(chain, &QPushButton::clicked, this, &TBulidEdit::Button3Click);
  // Set only after the boxes and handlers are in place; from here on, name and tooltip edits go
  // straight into the lot.
  lot_ = &lot;
  OpenOverFrame(this, frame);
}

void TBulidEdit::Edit1Change() {
  if (lot_) ApplyTextRule(name_, lot_->name, sizeof lot_->name);
}

void TBulidEdit::Edit8Change() {
  if (lot_) ApplyTextRule(tooltip_, lot_->tooltip, sizeof lot_->tooltip);
}

void TBulidEdit::StoreName() {
  StoreFieldText(name_->text(), lot_->name, sizeof lot_->name);
}

// The type list's index is the level: 0 is the empty lot, and n is type n.
void TBulidEdit::StoreSettings(mapdoc::cBUILDIN& lot) const {
  lot.basePrice = NumberOf(price_->text());
  lot.baseFine = NumberOf(fine_->text());
  lot.buildCost = NumberOf(cost_->text());
  StoreFieldText(tooltip_->text(), lot.tooltip, sizeof lot.tooltip);
  lot.SetLevel(static_cast<uint32_t>(type_->currentIndex()));
  // Inverse of the owner mapping in the constructor: item 0 stores -1.
  lot.owner = owner_->currentIndex() - 1;
}

void TBulidEdit::Button1Click() {
  // The name is stored before gDefaultLotName copies it, so the kept name is the field's Big5
  // form, cut to its bytes.
  StoreName();
  gDefaultLotName.assign(lot_->name, strnlen(lot_->name, sizeof lot_->name));
  StoreSettings(*lot_);
  close();
}

void TBulidEdit::Button2Click() {
  // Name and tooltip keep what was typed: the boxes wrote them as they changed. Intended.
  close();
}

// The name is stored first, so the edited lot also matches below and gets the same settings.
void TBulidEdit::Button3Click() {
  StoreName();
  for (uint32_t i = 0; i < mapdoc::kObjectSlots; ++i) {
    // Skips empty slots and slots of any other kind; only these are cast to cBUILDIN.
    if (map_.kinds[i] != mapdoc::kKindBuildin || !map_.objects[i]) continue;
    auto& lot = static_cast<mapdoc::cBUILDIN&>(*map_.objects[i]);
    // Compares the whole name field. StoreFieldText zero-fills the bytes after the text, so two
    // lots match only when their fields agree byte for byte, including those trailing bytes.
    if (std::memcmp(lot.name, lot_->name, sizeof lot.name) == 0) StoreSettings(lot);
  }
  close();
}

}  // namespace mapeditor
