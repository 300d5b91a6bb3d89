// The scenario settings dialog.
#include "mapeditor/dialogs/stag_set.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/editor_dialogs.h"

namespace mapeditor {
namespace {

// Indexes into the UI texts; runs follow some of them, such as kTextFirstTime to 172,
// kTextFirstVictory to 181, kTextFirstCharacter to 223, and kTextCash + 1 and + 2 (195, 196).
enum : uint32_t {
  kTextTitle = 161,
  kTextGameTime = 162,
  kTextVictory = 163,
  kTextNews = 164,
  kTextFirstTime = 165,
  kTextFirstVictory = 173,
  kTextGameType = 182,
  kTextFirstGameType = 183,
  kTextCheats = 185,
  kTextDifficulty = 186,
  kTextFirstDifficulty = 187,
  kTextSeatPage = 190,
  kTextSeatNumber = 191,
  kTextSeatMaximum = 192,
  kTextSeatData = 193,
  kTextCash = 194,
  kTextLevel = 197,
  kTextCharacter = 198,
  kTextStartFlag = 199,
  kTextSeatType = 200,
  kTextTeam = 201,
  kTextStoredPoints = 202,
  kTextFirstCharacter = 203,
  kTextFirstSeatType = 224,
  kTextToolSlots = 227,
  kTextNone = 228,
  kTextCardsPage = 229,
  kTextToolsPage = 230,
  kTextSkillsPage = 231,
  kTextFirstSkill = 232,
  kTextUsable = 333,
  kTextStock = 334,
  kTextFreeze = 335,
  kTextFirstNpc = 336,
  kTextFirstNpcColumn = 346,
  kTextTeamMoved = 363,
  kTextFirstCard = 121,
  kTextFirstTool = 146,
};
constexpr int kGameTimes = 8;
constexpr int kVictories = 9;
constexpr int kCharacters = 21;
constexpr int kSeatTypes = 3;
constexpr int kLevelMax = 999;
constexpr int kStartFlagMax = 12;
constexpr int kNpcColumns = 4;
// Victory conditions that race to the finish: "飛毛腿" (speedster) always shows the lap box, "迷宮通" (maze
// master) on a map with a finish flag.
constexpr int kVictoryLaps = 3;
constexpr int kVictoryMaze = 7;
// The news database name: longer names are refused, not cut (a cut name names another file).
constexpr char kNewsNameTooLong[] = "新聞資料庫檔名超過63個字元,請改用較短的檔名。";  // name over 63 bytes
// The money fields of a seat, in the order of the boxes.
constexpr uint32_t sMapPlayerSlot::*kMoneyFields[4] = {
    &sMapPlayerSlot::SlotCash, &sMapPlayerSlot::SlotDeposit, &sMapPlayerSlot::SlotPoints,
    &sMapPlayerSlot::SlotStoredPoints};
// Parallel to kMoneyFields: label i names field i, with entries 194, 195, 196 and 202.
constexpr uint32_t kMoneyLabels[4] = {kTextCash, kTextCash + 1, kTextCash + 2, kTextStoredPoints};

// After any edit the box holds a normalized decimal through ApplyNumberRule. Handlers connected
// later on textChanged still see the text of each pass.
QLineEdit* NumberBox(QWidget* parent, const char* name, int32_t value) {
  auto* box = new QLineEdit(QString::number(value), parent);
  box->setObjectName(name);
  QObject::connect(box, &QLineEdit::textChanged, box, [box] { ApplyNumberRule(box); });
  return box;
}

// With noneFirst, index 0 is the none entry and name i sits at index i + 1, so a stored byte 0
// means none.
QComboBox* List(QWidget* parent, const char* name, uint32_t firstEntry, int count, bool noneFirst = false) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  if (noneFirst) list->addItem(UiText(kTextNone));
  for (int i = 0; i < count; ++i) list->addItem(UiText(firstEntry + static_cast<uint32_t>(i)));
  return list;
}

// A radio group of named choices in a grid of the given columns; ids are the item indexes.
QButtonGroup* RadioGroup(QWidget* parent, QGridLayout* grid, int row, const char* name, uint32_t caption,
                         uint32_t firstEntry, int count, int columns) {
  // Buttons fill the inner grid row by row: with 3 columns, item 2 lands at row 0, column 2 and
  // item 3 at row 1, column 0. Each button's id is its index, which is the stored value.
  auto* box = new QWidget(parent);
  box->setObjectName(name);
  auto* inner = new QGridLayout(box);
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < count; ++i) {
    auto* button = new QRadioButton(UiText(firstEntry + static_cast<uint32_t>(i)), box);
    button->setObjectName(QString("%1Item%2").arg(name).arg(i));
    group->addButton(button, i);
    inner->addWidget(button, i / columns, i % columns);
  }
  grid->addWidget(new QLabel(UiText(caption), parent), row, 0);
  grid->addWidget(box, row, 1, 1, 2);
  return group;
}

void Select(QButtonGroup* group, int id) {
  // An id without a button, such as a stored value past the choices, leaves the group unchecked.
  // checkedId is then -1, and OK keeps the old value.
  if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

// A byte field keeps its value when its control shows none of its choices.
void StoreChoice(uint8_t* field, int index) {
  // An index of -1 comes from a list with nothing selected or a group with nothing checked.
  if (index >= 0) *field = static_cast<uint8_t>(index);
}

// Bit i is set for each unchecked item: with items 0 and 2 unchecked, the result is 0b101.
uint64_t UncheckedBits(const QListWidget* list) {
  uint64_t bits = 0;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->checkState() != Qt::Checked) bits |= uint64_t{1} << i;
  }
  return bits;
}

}  // namespace

// The seats are copied into seats_, and seat edits go to that copy; it is written back only on OK.
// The finish-flag scan walks the global item list looking for any item whose pictureBase is
// kSpeItemFinishFlag.
TStagSet::TStagSet(QWidget* frame, mapdoc::cZANDMAP& map) : QDialog(nullptr), map_(map) {
  setObjectName("StagSet");
  setWindowTitle(UiText(kTextTitle));
  setFont(QFont(kDialogFace));
  std::memcpy(seats_, map_.scenario.PlayerSlots, sizeof seats_);
  for (const mapdoc::cSPEITEM* item = mapdoc::gSpeItemList.Head(); item; item = item->Next()) {
    if (item->pictureBase == mapdoc::kSpeItemFinishFlag) finishFlag_ = true;
  }
  const sMapScenario& scenario = map_.scenario;
  pages_ = new QTabWidget(this);
  pages_->setObjectName("PageControl1");
  pages_->addTab(BuildGamePage(), UiText(kTextTitle));
  pages_->addTab(BuildSeatPage(), UiText(kTextSeatPage));
  // A checked item means enabled; each list starts from the scenario's Disabled mask.
  cards_ = BuildCheckList("CheckListBox1", kTextFirstCard, kCardKinds, scenario.DisabledCards);
  tools_ = BuildCheckList("CheckListBox2", kTextFirstTool, kToolKinds, scenario.DisabledTools);
  skills_ = BuildCheckList("CheckListBox3", kTextFirstSkill, kSkills, scenario.DisabledSkills);
  pages_->addTab(cards_, UiText(kTextCardsPage));
  pages_->addTab(tools_, UiText(kTextToolsPage));
  pages_->addTab(skills_, UiText(kTextSkillsPage));
  pages_->addTab(BuildNpcPage(), "NPC");
  // The tools page is the one shown first.
  pages_->setCurrentWidget(tools_);

  auto* ok = new QPushButton(UiText(kTextOk), this);
  ok->setObjectName("Button4");
  auto* cancel = new QPushButton(UiText(kTextCancel), this);
  cancel->setObjectName("Button5");
  connect(ok, &QPushButton::clicked, this, &TStagSet::Button4Click);
  connect(cancel, &QPushButton::clicked, this, &TStagSet::Button5Click);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* column = new QVBoxLayout(this);
  column->addWidget(pages_);
  column->addLayout(buttons);

  // LoadGamePage needs the built controls. ScrollBar1Change then fills the seat controls from seat
  // 0 and only then turns seatEdits_ on, so the seat handlers write user edits from that point.
  LoadGamePage();
  ScrollBar1Change();
  OpenOverFrame(this, frame);
}

QWidget* TStagSet::BuildGamePage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  cheats_ = new QCheckBox(UiText(kTextCheats), page);
  cheats_->setObjectName("CheckBox1");
  usable_ = new QCheckBox(UiText(kTextUsable), page);
  usable_->setObjectName("CheckBox2");
  stock_ = new QCheckBox(UiText(kTextStock), page);
  stock_->setObjectName("CheckBox3");
  grid->addWidget(cheats_, 0, 0);
  grid->addWidget(usable_, 0, 1);
  grid->addWidget(stock_, 0, 2);
  freeze_ = NumberBox(page, "Edit6", 0);
  grid->addWidget(new QLabel(UiText(kTextFreeze), page), 1, 0);
  grid->addWidget(freeze_, 1, 1);
  // Two game types sit in one row of two columns, and three difficulties in one row of three.
  gameType_ = RadioGroup(page, grid, 2, "RadioGroup1", kTextGameType, kTextFirstGameType, 2, 2);
  difficulty_ = RadioGroup(page, grid, 3, "RadioGroup2", kTextDifficulty, kTextFirstDifficulty, 3, 3);
  gameTime_ = List(page, "ComboBox1", kTextFirstTime, kGameTimes);
  grid->addWidget(new QLabel(UiText(kTextGameTime), page), 4, 0);
  grid->addWidget(gameTime_, 4, 1);
  victory_ = List(page, "ComboBox2", kTextFirstVictory, kVictories);
  // The laps box shows only for some victory conditions; ComboBox2Change decides which.
  laps_ = NumberBox(page, "Edit37", 0);
  grid->addWidget(new QLabel(UiText(kTextVictory), page), 5, 0);
  grid->addWidget(victory_, 5, 1);
  grid->addWidget(laps_, 5, 2);
  news_ = new QLineEdit(page);
  news_->setObjectName("Edit1");
  news_->setReadOnly(true);
  // The box is read-only; a click reaches Edit1Click through the event filter.
  news_->installEventFilter(this);
  auto* clear = new QPushButton("CLEAR", page);
  clear->setObjectName("Button1");
  grid->addWidget(new QLabel(UiText(kTextNews), page), 6, 0);
  grid->addWidget(news_, 6, 1);
  grid->addWidget(clear, 6, 2);
  grid->setRowStretch(7, 1);
  // LoadGamePage also calls ComboBox2Change directly, because setting an index that is already
  // current raises no signal.
  connect(victory_, &QComboBox::currentIndexChanged, this, &TStagSet::ComboBox2Change);
  connect(clear, &QPushButton::clicked, this, &TStagSet::Button1Click);
  return page;
}

QWidget* TStagSet::BuildSeatPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  seatLabel_ = new QLabel(page);
  seatLabel_->setObjectName("SeatLabel");
  seatBar_ = new QScrollBar(Qt::Horizontal, page);
  seatBar_->setObjectName("ScrollBar1");
  // Seat positions run from 0, and the label shows the position plus one.
  seatBar_->setRange(0, kScenarioSlotCount - 1);
  seatBar_->setPageStep(1);
  grid->addWidget(seatLabel_, 0, 0);
  grid->addWidget(seatBar_, 0, 1);
  grid->addWidget(new QLabel(UiText(kTextSeatMaximum), page), 0, 2);
  seatPages_ = new QTabWidget(page);
  seatPages_->setObjectName("PageControl2");
  seatPages_->addTab(BuildSeatDataPage(), UiText(kTextSeatData));
  seatPages_->addTab(
      BuildSlotPage(toolSlots_, &sMapPlayerSlot::SlotTools, "ItemComboBox", kTextFirstTool, kToolKinds),
      UiText(kTextToolSlots));
  seatPages_->addTab(
      BuildSlotPage(cardSlots_, &sMapPlayerSlot::SlotCards, "CardComboBox", kTextFirstCard, kCardKinds),
      UiText(kTextCardsPage));
  grid->addWidget(seatPages_, 1, 0, 1, 3);
  connect(seatBar_, &QScrollBar::valueChanged, this, &TStagSet::ScrollBar1Change);
  return page;
}

QWidget* TStagSet::BuildSeatDataPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  seatType_ = List(page, "ComboBox4", kTextFirstSeatType, kSeatTypes);
  character_ = List(page, "ComboBox3", kTextFirstCharacter, kCharacters);
  grid->addWidget(new QLabel(UiText(kTextSeatType), page), 0, 0);
  grid->addWidget(seatType_, 0, 1);
  grid->addWidget(new QLabel(UiText(kTextCharacter), page), 1, 0);
  grid->addWidget(character_, 1, 1);
  // The labels get their text later, from RefreshSeatLabels.
  auto bar = [&](int row, const char* name, int maximum, QLabel** label) {
    auto* scrollBar = new QScrollBar(Qt::Horizontal, page);
    scrollBar->setObjectName(name);
    scrollBar->setRange(0, maximum);
    scrollBar->setMinimumWidth(160);
    *label = new QLabel(page);
    (*label)->setObjectName(QString(name) + "Label");
    grid->addWidget(*label, row, 0);
    grid->addWidget(scrollBar, row, 1);
    return scrollBar;
  };
  // Teams share the seat range, and the label shows the team plus one.
  team_ = bar(2, "ScrollBar2", kScenarioSlotCount - 1, &teamLabel_);
  level_ = bar(3, "ScrollBar3", kLevelMax, &levelLabel_);
  startFlag_ = bar(4, "ScrollBar4", kStartFlagMax, &startFlagLabel_);
  static constexpr const char* kMoneyNames[4] = {"Edit2", "Edit3", "Edit4", "Edit5"};
  for (int i = 0; i < 4; ++i) {
    money_[i] = NumberBox(page, kMoneyNames[i], 0);
    grid->addWidget(new QLabel(UiText(kMoneyLabels[i]), page), 5 + i, 0);
    grid->addWidget(money_[i], 5 + i, 1);
    // The guard keeps the stored value while a seat is loading: a level of 1500 loads into the bar
    // as 999, and without the guard that 999 would be written back.
    connect(money_[i], &QLineEdit::textChanged, this, [this, i] {
      if (seatEdits_) Seat().*kMoneyFields[i] = static_cast<uint32_t>(NumberOf(money_[i]->text()));
    });
  }
  // Index -1 (nothing shown) is never stored.
  connect(seatType_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (seatEdits_ && index >= 0) Seat().SlotType = static_cast<uint32_t>(index);
  });
  connect(character_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (seatEdits_ && index >= 0) Seat().SlotCharacter = static_cast<uint32_t>(index);
  });
  // After a user move, the team label is rebuilt from kTextTeamMoved instead of kTextTeam.
  auto storeBar = [this](QScrollBar* scrollBar, uint32_t sMapPlayerSlot::*field) {
    connect(scrollBar, &QScrollBar::valueChanged, this, [this, field](int value) {
      if (!seatEdits_) return;
      Seat().*field = static_cast<uint32_t>(value);
      RefreshSeatLabels(kTextTeamMoved);
    });
  };
  storeBar(team_, &sMapPlayerSlot::SlotTeam);
  storeBar(level_, &sMapPlayerSlot::SlotLevel);
  storeBar(startFlag_, &sMapPlayerSlot::SlotStartFlag);
  grid->setRowStretch(9, 1);
  return page;
}

// Lists run 8 per column (list 9 sits at row 1, column 1). The stored byte is the list index, with
// 0 meaning none.
QWidget* TStagSet::BuildSlotPage(QComboBox** lists, tSlotBytes field, const char* name, uint32_t firstName,
                                 int names) {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  for (int n = 0; n < kSlotLists; ++n) {
    lists[n] =
        List(page, QString("%1%2").arg(name).arg(n + 1).toLatin1().constData(), firstName, names, true);
    grid->addWidget(lists[n], n % 8, n / 8);
    connect(lists[n], &QComboBox::currentIndexChanged, this, [this, field, n](int index) {
      if (seatEdits_ && index >= 0) (Seat().*field)[n] = static_cast<uint8_t>(index);
    });
  }
  return page;
}

// Item i starts checked unless bit i of disabled is set.
QListWidget* TStagSet::BuildCheckList(const char* name, uint32_t firstName, int names, uint64_t disabled) {
  auto* list = new QListWidget(this);
  list->setObjectName(name);
  // Columns: the items run down and wrap.
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  for (int i = 0; i < names; ++i) {
    auto* item = new QListWidgetItem(UiText(firstName + static_cast<uint32_t>(i)), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Bit i of the mask decides item i, as read back by UncheckedBits.
    item->setCheckState((disabled >> i) & 1 ? Qt::Unchecked : Qt::Checked);
  }
  return list;
}

// Column 0 holds a check box for GodEnabled; columns 1 to 3 hold the three time arrays in the
// order of times, shown as signed values.
QWidget* TStagSet::BuildNpcPage() {
  const sMapScenario& scenario = map_.scenario;
  npcs_ = new QTableWidget(kScenarioGodCount, kNpcColumns, this);
  npcs_->setObjectName("NpcTable");
  QStringList columns;
  for (int c = 0; c < kNpcColumns; ++c) columns << UiText(kTextFirstNpcColumn + static_cast<uint32_t>(c));
  npcs_->setHorizontalHeaderLabels(columns);
  QStringList rows;
  const uint32_t* times[3] = {scenario.GodAppearTime, scenario.GodInterval, scenario.GodPossessDays};
  for (uint32_t k = 0; k < kScenarioGodCount; ++k) {
    rows << UiText(kTextFirstNpc + k);
    auto* shown = new QTableWidgetItem();
    shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    shown->setCheckState(scenario.GodEnabled[k] ? Qt::Checked : Qt::Unchecked);
    npcs_->setItem(static_cast<int>(k), 0, shown);
    for (int c = 1; c < kNpcColumns; ++c) {
      npcs_->setItem(static_cast<int>(k), c,
                     new QTableWidgetItem(QString::number(static_cast<int32_t>(times[c - 1][k]))));
    }
  }
  npcs_->setVerticalHeaderLabels(rows);
  // The handler is connected after the items are filled, so filling raises nothing. The check
  // column is skipped. In the other columns, writing only on a difference ends the loop with the
  // itemChanged raised by setText.
  connect(npcs_, &QTableWidget::itemChanged, this, [](QTableWidgetItem* item) {
    if (item->column() == 0) return;
    const QString shown = QString::number(NumberOf(item->text()));
    if (shown != item->text()) item->setText(shown);
  });
  return npcs_;
}

void TStagSet::LoadGamePage() {
  const sMapScenario& scenario = map_.scenario;
  // A stored condition past the list shows no selection, and OK then keeps the stored byte.
  victory_->setCurrentIndex(scenario.WinCondition < kVictories ? scenario.WinCondition : -1);
  laps_->setText(QString::number(mapdoc::gFinishLaps));
  ComboBox2Change();
  Select(difficulty_, scenario.Difficulty);
  gameTime_->setCurrentIndex(scenario.GameTimeIndex < kGameTimes ? scenario.GameTimeIndex : -1);
  Select(gameType_, scenario.GameType);
  cheats_->setChecked(scenario.CheatsAllowed != 0);
  // Reads up to the first NUL, and never more than kNewsNameBytes bytes, so a field with no NUL is
  // not read past its end.
  SetNewsName(std::string(scenario.NewsDatabase, strnlen(scenario.NewsDatabase, kNewsNameBytes)));
  usable_->setChecked(scenario.MapSettingsUsable != 0);
  stock_->setChecked(scenario.StockMarketEnabled != 0);
  // Unsigned fields are shown as signed: 4294967295 shows as -1.
  freeze_->setText(QString::number(static_cast<int32_t>(scenario.LandFreezeTime)));
}

// The seat under the seat bar, in the copy, not in the map.
sMapPlayerSlot& TStagSet::Seat() {
  return seats_[seatBar_->value()];
}

void TStagSet::RefreshSeatLabels(uint32_t teamEntry) {
  const sMapPlayerSlot& seat = Seat();
  seatLabel_->setText(UiText(kTextSeatNumber) + QString::number(seatBar_->value() + 1));
  teamLabel_->setText(UiText(teamEntry) + QString::number(seat.SlotTeam + 1));
  levelLabel_->setText(UiText(kTextLevel) + QString::number(seat.SlotLevel));
  startFlagLabel_->setText(UiText(kTextStartFlag) + QString::number(seat.SlotStartFlag));
}

void TStagSet::ScrollBar1Change() {
  // Controls that cannot show a stored value show none (lists) or their nearest (bars); the seat keeps it.
  seatEdits_ = false;
  const sMapPlayerSlot& seat = Seat();
  // A value past the count gives -1: a character of 25 with 21 characters shows none.
  auto index = [](uint32_t value, int count) {
    return value < static_cast<uint32_t>(count) ? int(value) : -1;
  };
  seatType_->setCurrentIndex(index(seat.SlotType, kSeatTypes));
  character_->setCurrentIndex(index(seat.SlotCharacter, kCharacters));
  // Values are clamped before the cast to int, so large unsigned values cannot become negative
  // positions.
  team_->setValue(static_cast<int>(std::min<uint32_t>(seat.SlotTeam, kScenarioSlotCount - 1)));
  level_->setValue(static_cast<int>(std::min<uint32_t>(seat.SlotLevel, kLevelMax)));
  startFlag_->setValue(static_cast<int>(std::min<uint32_t>(seat.SlotStartFlag, kStartFlagMax)));
  for (int i = 0; i < 4; ++i)
    money_[i]->setText(QString::number(static_cast<int32_t>(seat.*kMoneyFields[i])));
  for (int n = 0; n < kSlotLists; ++n) {
    // The + 1 counts the none entry, so bytes 0 to kCardKinds (and 0 to kToolKinds) show.
    cardSlots_[n]->setCurrentIndex(index(seat.SlotCards[n], kCardKinds + 1));
    toolSlots_[n]->setCurrentIndex(index(seat.SlotTools[n], kToolKinds + 1));
  }
  RefreshSeatLabels(kTextTeam);
  seatEdits_ = true;
}

// Laps show for condition 3, or for condition 7 when the map has a finish flag.
void TStagSet::ComboBox2Change() {
  const int victory = victory_->currentIndex();
  laps_->setVisible(victory == kVictoryLaps || (victory == kVictoryMaze && finishFlag_));
}

// newsName_ holds the bytes that OK stores, and the box shows them decoded as a file name.
void TStagSet::SetNewsName(const std::string& name) {
  newsName_ = name;
  news_->setText(QFile::decodeName(QByteArray::fromStdString(name)));
}

bool TStagSet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == news_ && event->type() == QEvent::MouseButtonRelease) Edit1Click();
  // The event always goes on to the base filter, so the box still gets its click.
  return QDialog::eventFilter(watched, event);
}

void TStagSet::Edit1Click() {
  sFileChoice choice;
  // Only the folder is set: the chooser opens an existing file, with no title or filter.
  choice.folder = QString::fromStdString(WorkPath("News"));
  const QString path = EditorDialogs().chooseFile(choice);
  if (path.isEmpty()) return;
  // The name as the file system spells it, so that the servers find the file.
  const std::string name = QFile::encodeName(QFileInfo(path).fileName()).toStdString();
  // The limit counts the bytes of the encoded name, not its characters.
  if (name.size() > kNewsNameBytes) {
    ShowBox(eBoxKind::kError, QString::fromUtf8(kNewsNameTooLong));
    return;
  }
  SetNewsName(name);
}

void TStagSet::Button1Click() {
  // Clearing stores an empty name, just the NUL, on OK.
  SetNewsName(std::string());
}

void TStagSet::Button4Click() {
  sMapScenario& scenario = map_.scenario;
  StoreChoice(&scenario.WinCondition, victory_->currentIndex());
  // The laps are read from the box whether or not it is shown.
  mapdoc::gFinishLaps = NumberOf(laps_->text());
  StoreChoice(&scenario.Difficulty, difficulty_->checkedId());
  StoreChoice(&scenario.GameTimeIndex, gameTime_->currentIndex());
  StoreChoice(&scenario.GameType, gameType_->checkedId());
  scenario.CheatsAllowed = cheats_->isChecked() ? 1 : 0;
  // The name and its NUL; the bytes after stay.
  std::memcpy(scenario.NewsDatabase, newsName_.c_str(), newsName_.size() + 1);
  scenario.MapSettingsUsable = usable_->isChecked() ? 1 : 0;
  scenario.StockMarketEnabled = stock_->isChecked() ? 1 : 0;
  scenario.LandFreezeTime = static_cast<uint32_t>(NumberOf(freeze_->text()));
  // Cards and tools keep the low 32 bits of the mask, and skills keep all 64.
  scenario.DisabledCards = static_cast<uint32_t>(UncheckedBits(cards_));
  scenario.DisabledTools = static_cast<uint32_t>(UncheckedBits(tools_));
  scenario.DisabledSkills = UncheckedBits(skills_);
  std::memcpy(scenario.PlayerSlots, seats_, sizeof seats_);
  scenario.SlotsInUse = 0;
  // Counts the seats whose type is not 0: types 1, 0, 2 and zeros elsewhere give 2.
  for (const sMapPlayerSlot& seat : seats_) scenario.SlotsInUse += seat.SlotType != 0 ? 1 : 0;
  uint32_t* times[3] = {scenario.GodAppearTime, scenario.GodInterval, scenario.GodPossessDays};
  for (uint32_t k = 0; k < kScenarioGodCount; ++k) {
    const int row = static_cast<int>(k);
    scenario.GodEnabled[k] = npcs_->item(row, 0)->checkState() == Qt::Checked ? 1 : 0;
    for (int c = 1; c < kNpcColumns; ++c)
      times[c - 1][k] = static_cast<uint32_t>(NumberOf(npcs_->item(row, c)->text()));
  }
  // Every field above is already written before the close.
  close();
}

void TStagSet::Button5Click() {
  close();
}

}  // namespace mapeditor
