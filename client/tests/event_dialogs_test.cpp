// The board's event dialogs, the bank with its number pad and the item shop, driven in process by scripted
// clicks and keys: what each sends (the records the server reads), its refusals, one instance at a time, one
// answer however often it is closed, and the event executor held until the dialog closes.
#include "client/dialogs/event_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/build_dialog.h"
#include "client/dialogs/dialog_hooks.h"
#include "client/dialogs/shop_dialog.h"
#include "client/net/game_actions.h"
#include "client/net/transports.h"
#include "client/panels/card_panel.h"
#include "client/play/game_events.h"
#include "client/players/event_kinds.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/tests/local_player_fixture.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/popup_note.h"
#include "client/ui/screen_pattern.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/protocol/game_records.h"
#include "mapdoc/map_cells.h"
#include "platform/key_numbers.h"

namespace client::test {
namespace {

constexpr int kSeat = 1;
constexpr uint32_t kLot = 7;

class EventDialogsTest : public LocalPlayerTest {
 protected:
  EventDialogsTest() : LocalPlayerTest(kSeat, 10, 10) {
    world_.RoomData.SeatCount = 4;
    local_->Block.Cash = 100000;
    local_->Block.Deposit = 50000;
    local_->Block.Points = 100;
  }
  ~EventDialogsTest() override {
    CloseLocalEventDialogs();
    CloseScreenTask(PointsRollDialogTask());
    CloseNotes();
    list_->Frame();
    EXPECT_EQ(gOpenDialogCount, 0) << "every dialog gave its count back";
  }

  void CloseNotes() {
    for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
      if (PopupNoteOf(task)) CloseScreenTask(task);
    }
  }

  void Run(engine::cTASK* task) {
    ASSERT_NE(task, nullptr);
    ASSERT_NE(task->Run, nullptr);
    task->Run(task);
    task->Events = 0;
  }
  void Click(engine::cTASK* task, uint32_t id) {
    ASSERT_NE(task, nullptr);
    task->Events = engine::kTaskClick;
    task->ClickId = id;
    Run(task);
  }
  void Press(engine::cTASK* task, uint32_t id) {
    ASSERT_NE(task, nullptr);
    task->Events = engine::kTaskPress;
    task->PressId = id;
    Run(task);
  }
  void Key(engine::cTASK* task, int scan) {
    keyboard_.KeyState[scan] = 0x80;
    Run(task);
    keyboard_.KeyState[scan] = 0;
  }
  void Cancel(engine::cTASK* task) {
    ASSERT_NE(task, nullptr);
    task->Events = engine::kTaskCancel;
    Run(task);
  }
  // The task list's pass: closed dialogs are deleted, their close callbacks run.
  void Pass() { list_->Frame(); }

  cBUILDIN* Lot(int32_t owner, uint32_t level) {
    auto lot = std::make_unique<cBUILDIN>(kLot, 12, 12, 0, 0, 1000, 100, 500, owner, "Lot", "");
    lot->Level = level;
    cBUILDIN* made = lot.get();
    world_.Map->Objects[kLot] = std::move(lot);
    return made;
  }
  sCharacterEvent Prompt(uint8_t kind, int32_t c = 0) {
    sCharacterEvent node{};
    node.Kind = kind;
    node.C = c;
    return node;
  }
};

TEST_F(EventDialogsTest, TheBuildDialogOffersByTheLotAndBuysWithEnter) {
  struct sCase {
    int32_t owner;  // -1 none, else a seat
    uint32_t level;
    int offered[3];
    int32_t selection;
  };
  const sCase cases[] = {
      {-1, 0, {1, 1, 1}, 0},     {-1, 3, {1, 0, 0}, 0},      {-1, 9, {0, 1, 0}, 1},
      {-1, 10, {0, 0, 1}, 2},    {kSeat, 4, {1, 1, 1}, 0},   {kSeat, 8, {0, 1, 1}, -1},
      {kSeat, 9, {1, 0, 1}, -1}, {kSeat, 10, {1, 1, 0}, -1},
  };
  for (const sCase& c : cases) {
    Lot(c.owner, c.level);
    OpenBuildDialog(kLot);
    cBuildDialog* dialog = CurrentBuildDialog();
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(dialog->Offered[i], c.offered[i]) << c.owner << " " << c.level << " " << i;
    EXPECT_EQ(dialog->Selection, c.selection) << c.level;
    CloseLocalEventDialogs();
    CloseScreenTask(PointsRollDialogTask());
    Pass();
  }
  // A built lot without an owner costs its land price.
  Lot(-1, 3);
  OpenBuildDialog(kLot);
  EXPECT_EQ(CurrentBuildDialog()->CostValues[0], 1000);
  CloseLocalEventDialogs();
  Pass();

  // The prompt opens the dialog, Enter buys the empty lot: the command record goes out.
  Lot(-1, 0);
  sCharacterEvent node = Prompt(20, kLot);
  EXPECT_FALSE(PlayEventKind(*local_, node));
  EXPECT_EQ(local_->Walk.DialogFree, 0);
  ASSERT_NE(CurrentBuildDialog(), nullptr);
  EXPECT_EQ(gOpenDialogCount, 1);
  Key(CurrentBuildDialog()->Task, platform::kKeyEnter);
  ASSERT_EQ(gRecords.size(), 1u);
  EXPECT_EQ(gRecords[0].Kind, 19);
  EXPECT_EQ(gRecords[0].Bytes[13], 0);           // first byte 0
  EXPECT_EQ(gRecords[0].Bytes[14], kSeat + 10);  // seat + 10
  EXPECT_EQ(gRecords[0].Bytes[15], 16);          // buy and build
  EXPECT_EQ(gRecords[0].Bytes[16], 0xFF);
  Pass();
  EXPECT_EQ(CurrentBuildDialog(), nullptr);
  EXPECT_EQ(local_->Walk.DialogFree, 1) << "the executor goes on";
}

TEST_F(EventDialogsTest, TheBuildDialogClosesWhenItsLotLosesItsOwner) {
  const auto loseOwner = [](int32_t lot) {
    sCharacterEvent node{};
    node.KindCopy = 70;
    node.A = lot;
    node.B = -1;
    ApplyGameEvent(node);
  };
  Lot(kSeat, 4);
  OpenBuildDialog(kLot);
  ASSERT_NE(CurrentBuildDialog(), nullptr);
  engine::cTASK* task = CurrentBuildDialog()->Task;
  loseOwner(kLot + 1);
  EXPECT_NE(task->Run, nullptr) << "another lot leaves it open";
  loseOwner(kLot);
  EXPECT_EQ(task->Run, nullptr);
  EXPECT_TRUE(gRecords.empty()) << "closed without a reply";
  Pass();
  EXPECT_EQ(CurrentBuildDialog(), nullptr);
  EXPECT_EQ(local_->Walk.DialogFree, 1) << "the executor goes on";
}

// The costs shown are what the server's build command charges for the same lot (its own test's figures:
// land 1000, build cost 500, price index 2, the chain-store unit 3500): bare land with a house 3000, a
// built lot without an owner its land 2000, a floor on his own lot 1000 whatever its level.
TEST_F(EventDialogsTest, TheBuildDialogShowsWhatTheBuildCharges) {
  struct sCase {
    int32_t owner;
    uint32_t level;
    int32_t choice;
    int64_t cost;
    const char* shown;
  };
  const sCase cases[] = {
      {-1, 0, 0, 3000, "3,000"},    {-1, 3, 0, 2000, "2,000"},    {kSeat, 1, 0, 1000, "1,000"},
      {kSeat, 6, 0, 1000, "1,000"}, {kSeat, 4, 1, 7000, "7,000"}, {kSeat, 9, 0, 1000, "1,000"},
  };
  world_.PriceIndex = 2;
  world_.Level9Price = 3500;
  for (const sCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.owner) + " level " + std::to_string(c.level));
    Lot(c.owner, c.level);
    OpenBuildDialog(kLot);
    cBuildDialog* dialog = CurrentBuildDialog();
    ASSERT_NE(dialog, nullptr);
    const auto choice = static_cast<size_t>(c.choice);
    EXPECT_EQ(dialog->CostValues[choice], c.cost);
    // The choice button's caption is the text on the screen.
    const engine::cLAYER* button = dialog->ChoiceLayers[choice];
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->Caption, nullptr);
    EXPECT_NE(std::string(button->Caption).find(c.shown), std::string::npos) << button->Caption;
    CloseLocalEventDialogs();
    Pass();
  }
  // Cash of exactly the bare land and house is refused; one more buys.
  Lot(-1, 0);
  local_->Block.Cash = 3000;
  OpenBuildDialog(kLot);
  Key(CurrentBuildDialog()->Task, platform::kKeyEnter);
  EXPECT_TRUE(gRecords.empty());
  Pass();
  local_->Block.Cash = 3001;
  OpenBuildDialog(kLot);
  Key(CurrentBuildDialog()->Task, platform::kKeyEnter);
  EXPECT_EQ(gRecords.size(), 1u);
  Pass();
}

TEST_F(EventDialogsTest, TheBuildDialogRefusesWithoutCashAndClosesSilentlyWithoutAChoice) {
  // Cash equal to the cost is not enough.
  Lot(-1, 0);
  OpenBuildDialog(kLot);
  local_->Block.Cash = static_cast<int32_t>(CurrentBuildDialog()->CostValues[0]);
  Key(CurrentBuildDialog()->Task, platform::kKeyEnter);
  EXPECT_TRUE(gRecords.empty());
  ExpectOnlyNote(Notes(), Big5("您的資金不足，無法加蓋房屋"));
  Pass();
  // An owned level-8 lot starts with nothing selected: OK closes it without a reply.
  Lot(kSeat, 8);
  OpenBuildDialog(kLot);
  engine::cTASK* task = CurrentBuildDialog()->Task;
  Click(task, cBuildDialog::kOkId);
  EXPECT_EQ(task->Run, nullptr);
  EXPECT_TRUE(gRecords.empty());
  Pass();
  // Down skips the choice not offered; Esc cancels.
  OpenBuildDialog(kLot);
  task = CurrentBuildDialog()->Task;
  Key(task, platform::kKeyArrowDown);
  EXPECT_EQ(CurrentBuildDialog()->Selection, 1);
  Key(task, platform::kKeyArrowUp);
  EXPECT_EQ(CurrentBuildDialog()->Selection, 2);
  Key(task, platform::kKeyEscape);
  EXPECT_EQ(task->Run, nullptr);
  EXPECT_TRUE(gRecords.empty());
}

// A double click on a choice buys it at once; the mouse's report counts up to the release of its press
// only, so that one made elsewhere, or before the dialog opened, never turns a later single click into a buy.
TEST_F(EventDialogsTest, ADoubleClickOnAChoiceConfirmsIt) {
  engine::cMOUSE mouse;
  struct sCase {
    const char* name;
    bool reportBeforeOpening;  // a double click on the board before the dialog opened
    bool reportAtTheClick;     // the second press of a double click, released in the clicking frame
    bool buys;
  };
  const sCase kCases[] = {{"a double click", false, true, true},
                          {"a single click", false, false, false},
                          {"a report left from before", true, false, false}};
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    gRecords.clear();
    Lot(-1, 0);
    mouse.buttons = 0;
    mouse.keysPerKind[engine::kMouseLeftDoubleClick] = c.reportBeforeOpening ? 1 : 0;
    OpenBuildDialog(kLot);
    engine::cTASK* task = CurrentBuildDialog()->Task;
    Run(task);  // a frame with the button up
    // The report stands while the second press is held.
    mouse.buttons = engine::kMouseLeftButton;
    if (c.reportAtTheClick) mouse.keysPerKind[engine::kMouseLeftDoubleClick] = 1;
    Run(task);
    EXPECT_EQ(mouse.keysPerKind[engine::kMouseLeftDoubleClick], c.reportAtTheClick ? 1u : 0u);
    mouse.buttons = 0;
    Click(task, cBuildDialog::kChoiceIds + 1);
    EXPECT_EQ(CurrentBuildDialog()->Selection, 1);
    EXPECT_EQ(mouse.keysPerKind[engine::kMouseLeftDoubleClick], 0u);
    if (c.buys) {
      EXPECT_EQ(task->Run, nullptr);
      ASSERT_EQ(gRecords.size(), 1u);
      EXPECT_EQ(gRecords[0].Kind, 19);
      EXPECT_EQ(gRecords[0].Bytes[15], 18);  // the chain store of choice 1
    } else {
      EXPECT_NE(task->Run, nullptr);
      EXPECT_TRUE(gRecords.empty());
      CloseLocalEventDialogs();
    }
    Pass();
    EXPECT_EQ(CurrentBuildDialog(), nullptr);
  }
}

TEST_F(EventDialogsTest, TheLotteryNeedsMoreCashThanItsRuleAndSendsTheNumber) {
  struct sCase {
    int32_t ruleMode, cash;
    bool buys;
  };
  for (const sCase& c :
       {sCase{0, 1000, false}, sCase{0, 1001, true}, sCase{1, 5000, false}, sCase{1, 5001, true}}) {
    world_.RuleMode = c.ruleMode;
    local_->Block.Cash = c.cash;
    gRecords.clear();
    OpenLotteryDialog();
    engine::cTASK* task = LotteryDialogTask();
    ASSERT_NE(task, nullptr);
    EXPECT_NE(task->Flags & engine::kTaskHidden, 0u) << "hidden until the numbers come";
    ASSERT_EQ(gRecords.size(), 1u);
    EXPECT_EQ(gRecords[0].Bytes[0], 3);  // the lottery's state asked
    world_.Lottery.Sold[5] = 1;
    RefreshLotteryNumbers();
    EXPECT_EQ(task->Flags & engine::kTaskHidden, 0u);
    Press(task, 7550 + 3);
    if (c.buys) {
      ASSERT_EQ(gRecords.size(), 2u);
      EXPECT_EQ(gRecords[1].Bytes[0], 2);
      EXPECT_EQ(IntAt(gRecords[1].Bytes, 5), 3);
      EXPECT_EQ(IntAt(gRecords[1].Bytes, 9), kSeat);
      EXPECT_EQ(task->Run, nullptr);
    } else {
      EXPECT_EQ(gRecords.size(), 1u);
      EXPECT_EQ(Notes().back(), Big5("您的金錢不足，無法購買樂透獎券！"));
      EXPECT_NE(task->Run, nullptr) << "the dialog stays";
      Key(task, platform::kKeySpace);
    }
    Pass();
    EXPECT_EQ(LotteryDialogTask(), nullptr);
    EXPECT_EQ(local_->Walk.DialogFree, 1);
  }
}

TEST_F(EventDialogsTest, TheMagicHouseSendsThePersonAndTheChoice) {
  OpenMagicHouseDialog();
  const int32_t person = MagicHousePerson();
  ASSERT_GE(person, 0);
  ASSERT_LT(person, 10);
  Key(MagicHouseDialogTask(), platform::kKeySpace);  // no selection: choice 0
  ASSERT_EQ(gRecords.size(), 1u);
  EXPECT_EQ(gRecords[0].Bytes[0], 40);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 5), person);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 9), 0);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 13), kSeat);
  Pass();
  // Up from none goes to the last choice; a click answers with its own choice.
  OpenMagicHouseDialog();
  Key(MagicHouseDialogTask(), platform::kKeyArrowUp);
  Key(MagicHouseDialogTask(), platform::kKeySpace);
  EXPECT_EQ(IntAt(gRecords[1].Bytes, 9), 2);
  Pass();
  OpenMagicHouseDialog();
  Click(MagicHouseDialogTask(), 7601);
  EXPECT_EQ(IntAt(gRecords[2].Bytes, 9), 1);
  Pass();
  OpenMagicHouseDialog();
  Cancel(MagicHouseDialogTask());
  EXPECT_EQ(gRecords.size(), 3u);
}

TEST_F(EventDialogsTest, TheJailShowsItsButtonsByPointsAndFreesTheRowsSeat) {
  cPLAYER* prisoner = Seated(3, 20, 20);
  prisoner->Block.Condition = 6;
  prisoner->Block.ConditionEnd = static_cast<int32_t>(world_.Now() - 5000);  // past: shown as 0
  OpenJailDialog();
  engine::cTASK* task = JailDialogTask();
  ASSERT_NE(task, nullptr);
  ASSERT_NE(task->FindLayer(7653), nullptr) << "the prisoner's row";
  EXPECT_EQ(task->FindLayer(7650), nullptr) << "the local player is not in jail";
  struct sCase {
    int32_t points;
    bool free, lengthen;
  };
  for (const sCase& c : {sCase{20, false, false}, sCase{21, true, false}, sCase{41, true, true}}) {
    local_->Block.Points = c.points;
    Click(task, 7650 + 3);
    EXPECT_EQ((task->FindLayer(7671)->State & engine::kLayerHidden) == 0, c.free) << c.points;
    EXPECT_EQ((task->FindLayer(7670)->State & engine::kLayerHidden) == 0, c.lengthen) << c.points;
  }
  // A click on the free button with too few points is ignored.
  local_->Block.Points = 19;
  Click(task, 7671);
  EXPECT_TRUE(gRecords.empty());
  EXPECT_NE(task->Run, nullptr);
  local_->Block.Points = 20;
  Click(task, 7671);
  ASSERT_EQ(gRecords.size(), 1u);
  EXPECT_EQ(gRecords[0].Bytes[0], 13);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 5), 3);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 9), kSeat);
  Pass();
  // The hospital lengthens a stay by 12 seconds; the right button cancels.
  prisoner->Block.Condition = 5;
  OpenHospitalDialog();
  local_->Block.Points = 40;
  Click(HospitalDialogTask(), 7700 + 3);
  Click(HospitalDialogTask(), 7720);
  ASSERT_EQ(gRecords.size(), 2u);
  EXPECT_EQ(gRecords[1].Bytes[0], 22);
  EXPECT_EQ(IntAt(gRecords[1].Bytes, 9), 12000);
  Pass();
  OpenJailDialog();
  Cancel(JailDialogTask());
  Pass();
  EXPECT_EQ(gRecords.size(), 2u);
  EXPECT_EQ(local_->Walk.DialogFree, 1);
}

TEST_F(EventDialogsTest, ThePointsRollStopsItsDigitsThenAnswers) {
  OpenPointsRollDialog(5);
  engine::cTASK* task = PointsRollDialogTask();
  Run(task);  // the first frame starts the digits turning
  for (int digit = 0; digit < 3; ++digit) {
    Run(task);
    EXPECT_TRUE(gRecords.empty());
    clock_.Advance(301);
    Run(task);
  }
  EXPECT_TRUE(gRecords.empty()) << "300 ms more after the last digit";
  clock_.Advance(301);
  Run(task);
  ASSERT_EQ(gRecords.size(), 1u);
  EXPECT_EQ(gRecords[0].Bytes[0], 50);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 5), 5);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 9), kSeat);
  Pass();
  EXPECT_EQ(PointsRollDialogTask(), nullptr);
}

TEST_F(EventDialogsTest, InsuranceCostsByTheStepAndHasNoCancel) {
  world_.PriceIndex = 2;
  sCharacterEvent node = Prompt(29);
  PlayEventKind(*local_, node);
  engine::cTASK* task = InsuranceDialogTask();
  ASSERT_NE(task, nullptr);
  Cancel(task);
  Key(task, platform::kKeyEscape);
  EXPECT_NE(task->Run, nullptr) << "Esc and the right button do nothing";
  ASSERT_NE(task->FindLayer(7810), nullptr);
  *InsuranceStepWord() = 5;  // as the scale's thumb writes it
  Click(task, 7800);
  ASSERT_EQ(gRecords.size(), 1u);
  EXPECT_EQ(gRecords[0].Bytes[0], 31);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 5), 18000);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 9), 6);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 13), kSeat);
}

// Closed by the game's own turn (the walk's hold at the spot ended) the insurance dialog still buys: it sends
// the amount it shows, once, as its OK would, and is gone.
TEST_F(EventDialogsTest, TheInsuranceDialogClosedByTheGameBuysWhatItShows) {
  world_.PriceIndex = 2;
  sCharacterEvent node = Prompt(29);
  PlayEventKind(*local_, node);
  engine::cTASK* task = InsuranceDialogTask();
  ASSERT_NE(task, nullptr);
  *InsuranceStepWord() = 2;
  Run(task);
  ASSERT_NE(gPlayerHooks.CloseDialogs, nullptr);
  gPlayerHooks.CloseDialogs();
  Pass();
  EXPECT_EQ(InsuranceDialogTask(), nullptr);
  ASSERT_EQ(gRecords.size(), 1u);
  EXPECT_EQ(gRecords[0].Bytes[0], 31);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 5), 3 * 2 * 1500);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 9), 3);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 13), kSeat);
}

// However often the game closes an event dialog before its task is gone (a magic house's jail closes the
// local player's dialogs, then his being sent away closes them again), and whether or not the player answered
// first, a dialog answers once: the insurance dialogs buy once (one premium), the others send nothing of
// their own. Each way of closing, over every event dialog.
TEST_F(EventDialogsTest, AnEventDialogAnswersOnceHoweverOftenTheGameClosesIt) {
  Lot(-1, 0);
  cPLAYER* visitor = Seated(3, 20, 20);
  world_.PriceIndex = 2;
  struct sDialog {
    const char* name;
    void (*open)();
    engine::cTASK* (*task)();
    uint8_t answer;  // the reply's action code when the game's close buys, else 0
  };
  const sDialog dialogs[] = {
      {"insurance", &OpenInsuranceDialog, &InsuranceDialogTask, 31},
      {"random insurance", &OpenRandomInsuranceDialog, &RandomInsuranceDialogTask, 31},
      {"build", [] { OpenBuildDialog(kLot); },
       [] { return CurrentBuildDialog() ? CurrentBuildDialog()->Task : nullptr; }, 0},
      {"lottery", &OpenLotteryDialog, &LotteryDialogTask, 0},
      {"magic house", &OpenMagicHouseDialog, &MagicHouseDialogTask, 0},
      {"jail", &OpenJailDialog, &JailDialogTask, 0},
      {"hospital", &OpenHospitalDialog, &HospitalDialogTask, 0},
      {"bank", &OpenBankDialog, &BankDialogTask, 0},
      {"shop", &OpenShopDialog, [] { return CurrentShopDialog() ? CurrentShopDialog()->Task : nullptr; }, 0},
  };
  struct sClose {
    const char* name;
    void (*close)(cPLAYER& visitor);
  };
  const sClose closes[] = {
      {"the game's close asked twice",
       [](cPLAYER&) {
         gPlayerHooks.CloseDialogs();
         gPlayerHooks.CloseDialogs();
       }},
      {"a magic house's jail",
       [](cPLAYER& by) {
         localserver::sGameAction jail{};
         jail.Code = localserver::kMagicHouse;
         jail.MagicHouse.Result = localserver::sMagicHouseEvent::kJail;
         jail.MagicHouse.Jail.Seats = kSeat << 16 | by.Seat;
         jail.MagicHouse.Jail.ReleaseTime = static_cast<int32_t>(gGameWorld->Now() + 30000);
         jail.MagicHouse.Jail.Cell = 12 << 16 | 12;
         OnGameAction(jail);
       }},
      {"the HUD's close, then the game's",
       [](cPLAYER&) {
         CloseLocalEventDialogs();
         gPlayerHooks.CloseDialogs();
       }},
  };
  ASSERT_NE(gPlayerHooks.CloseDialogs, nullptr);
  for (const sDialog& dialog : dialogs) {
    for (const sClose& close : closes) {
      SCOPED_TRACE(std::string(dialog.name) + ", " + close.name);
      local_->Block.Condition = -1;
      local_->Walk.DialogFree = 0;
      dialog.open();
      engine::cTASK* task = dialog.task();
      ASSERT_NE(task, nullptr);
      // The random insurance's three animations end in its draw.
      for (int frame = 0; frame < 20; ++frame) Run(task);
      if (int32_t* step = InsuranceStepWord()) *step = 2;  // as the scale's thumb writes it
      gRecords.clear();
      close.close(*visitor);
      CloseNotes();  // the jail's
      Pass();
      EXPECT_EQ(dialog.task(), nullptr);
      EXPECT_EQ(gOpenDialogCount, 0);
      EXPECT_EQ(local_->Walk.DialogFree, 1);
      std::vector<uint8_t> answers;
      for (const sRecord& record : gRecords) {
        if (record.Kind == sizeof(localserver::sGameAction)) answers.push_back(record.Bytes[0]);
      }
      if (dialog.answer == 0) {
        EXPECT_TRUE(answers.empty());
        continue;
      }
      EXPECT_EQ(answers, std::vector<uint8_t>{dialog.answer}) << "one purchase, one premium";
      if (answers.empty()) continue;
      const std::vector<uint8_t>& bought = gRecords.back().Bytes;
      EXPECT_EQ(IntAt(bought, 5), IntAt(bought, 9) * 2 * 1500) << "the premium of the step shown";
      EXPECT_EQ(IntAt(bought, 13), kSeat);
    }
  }
}

// The player answered (OK, a key), and the game closes the dialog before the task list's pass has taken it:
// nothing more goes out.
TEST_F(EventDialogsTest, ADialogThePlayerAnsweredSendsNothingMoreWhenTheGameClosesIt) {
  struct sCase {
    const char* name;
    void (*open)();
    engine::cTASK* (*task)();
    void (*answer)(engine::cTASK* task);
    uint8_t code;
  };
  const sCase cases[] = {
      {"insurance, OK", &OpenInsuranceDialog, &InsuranceDialogTask,
       [](engine::cTASK* task) {
         task->Events = engine::kTaskClick;
         task->ClickId = 7800;
         task->Run(task);
       },
       31},
      {"random insurance, a key after the draw", &OpenRandomInsuranceDialog, &RandomInsuranceDialogTask,
       [](engine::cTASK* task) {
         engine::gFrameKey = platform::kKeySpace;
         task->Run(task);
         engine::gFrameKey = 0;
       },
       31},
      {"magic house, Space", &OpenMagicHouseDialog, &MagicHouseDialogTask,
       [](engine::cTASK* task) {
         engine::gKeyboardObj->KeyState[platform::kKeySpace] = 0x80;
         task->Run(task);
       },
       40},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    engine::cTASK* task = c.task();
    ASSERT_NE(task, nullptr);
    for (int frame = 0; frame < 20; ++frame) Run(task);  // the random insurance's draw
    gRecords.clear();
    c.answer(task);
    task->Events = 0;
    ASSERT_EQ(gRecords.size(), 1u);
    EXPECT_EQ(gRecords[0].Bytes[0], c.code);
    gPlayerHooks.CloseDialogs();
    gPlayerHooks.CloseDialogs();
    Pass();
    EXPECT_EQ(c.task(), nullptr);
    EXPECT_EQ(gRecords.size(), 1u);
  }
}

TEST_F(EventDialogsTest, TheBankMovesTenThousandFromDepositToCashThroughThePad) {
  sCharacterEvent node = Prompt(30);
  PlayEventKind(*local_, node);
  engine::cTASK* bank = BankDialogTask();
  ASSERT_NE(bank, nullptr);
  Click(bank, 1001);
  EXPECT_EQ(BankMode(), 0);
  engine::cTASK* pad = NumberPadTask();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(NumberPadLimit(), 50000);
  for (uint32_t scan : {platform::kKeyDigit1, platform::kKeyDigit0, platform::kKeyDigit0,
                        platform::kKeyDigit0, platform::kKeyDigit0})
    Key(pad, scan);  // 1 0 0 0 0
  EXPECT_EQ(BankAmount(), 10000);
  // The read-outs, right-aligned: cash and deposit as they will stand.
  EXPECT_EQ(std::string(NumberPadReadOut(0)), "      110,000");
  EXPECT_EQ(std::string(NumberPadReadOut(1)), "       40,000");
  Key(pad, platform::kKeyEnter);
  Pass();  // the pad closes; the bank's frame sends the request and closes it
  EXPECT_EQ(NumberPadTask(), nullptr);
  ASSERT_EQ(gRecords.size(), 1u);
  ASSERT_EQ(gRecords[0].Kind, 17);
  EXPECT_EQ(gRecords[0].Bytes[0], 7);
  EXPECT_EQ(gRecords[0].Bytes[1], kSeat);
  EXPECT_EQ(gRecords[0].Bytes[2], 1);  // withdraw
  EXPECT_EQ(gRecords[0].Bytes[3], 255);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 4), 10000);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 8), -1);
  Pass();
  EXPECT_EQ(BankDialogTask(), nullptr);
  EXPECT_EQ(local_->Walk.DialogFree, 1);
}

TEST_F(EventDialogsTest, ThePadKeepsWithinTheCapAndItsCancelLeavesTheBank) {
  local_->Block.Cash = 999999000;
  local_->Block.Deposit = 5000;
  OpenBankDialog();
  engine::cTASK* bank = BankDialogTask();
  Click(bank, 1001);
  engine::cTASK* pad = NumberPadTask();
  Run(bank);
  EXPECT_EQ(NumberPadLimit(), 1000) << "the cash may not pass the cap";
  for (int i = 0; i < 6; ++i) Key(pad, 0x0A);  // 9s beyond the limit
  EXPECT_EQ(BankAmount(), 1000);
  Key(pad, platform::kKeyBackspace);
  EXPECT_EQ(BankAmount(), 100);
  Cancel(pad);
  Pass();
  EXPECT_EQ(NumberPadTask(), nullptr);
  EXPECT_NE(BankDialogTask(), nullptr) << "the bank stays";
  EXPECT_TRUE(gRecords.empty());
  // A request for 0 sends nothing and closes the bank.
  Click(bank, 1002);
  Key(NumberPadTask(), platform::kKeyEnter);
  Pass();
  Pass();
  EXPECT_TRUE(gRecords.empty());
  EXPECT_EQ(BankDialogTask(), nullptr);
}

TEST_F(EventDialogsTest, TheShopOffersTenAndTenSellsAtNineTenthsAndSendsItsWords) {
  for (localserver::sCardInfo& card : world_.Cards) card.Price = 25;
  for (localserver::sToolInfo& tool : world_.Tools) tool.Price = 30;
  for (int32_t& slot : local_->Block.CardSlots) slot = -1;
  for (int32_t& slot : local_->Block.ToolSlots) slot = -1;
  local_->Block.CardSlots[2] = 1;
  local_->Block.Level = 99;
  local_->Block.Points = 500;
  sCharacterEvent node = Prompt(32);
  PlayEventKind(*local_, node);
  cShopDialog* shop = CurrentShopDialog();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->BuyCards.Count(), 10);
  EXPECT_EQ(shop->BuyTools.Count(), 10);
  EXPECT_EQ(shop->BuyCards.Maximum, 6);
  // Sell the card of slot 2: nine tenths of 25 is 22.
  Click(shop->Task, cShopDialog::kSellTabId);
  EXPECT_EQ(shop->Page, cShopDialog::kSellPage);
  Click(shop->Task, cShopDialog::kSellCardIds);
  EXPECT_EQ(shop->PointsAvailable, 522);
  // Buy the first two cards and the first tool.
  Click(shop->Task, cShopDialog::kBuyTabId);
  Click(shop->Task, cShopDialog::kBuyCardIds);
  Click(shop->Task, cShopDialog::kBuyCardIds + 1);
  Click(shop->Task, cShopDialog::kBuyToolIds);
  EXPECT_EQ(shop->PointsAvailable, 522 - 50 - 30);
  const int32_t card0 = shop->BuyCards.Entries[0], card1 = shop->BuyCards.Entries[1];
  const int32_t tool0 = shop->BuyTools.Entries[0];
  Click(shop->Task, cShopDialog::kConfirmId);
  ASSERT_EQ(gRecords.size(), 4u);
  for (const sRecord& r : gRecords) {
    EXPECT_EQ(r.Kind, 17);
    EXPECT_EQ(r.Bytes[0], 7);
    EXPECT_EQ(r.Bytes[3], 255);
  }
  EXPECT_EQ(gRecords[0].Bytes[2], 3);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 4), 1 << 2);
  EXPECT_EQ(IntAt(gRecords[0].Bytes, 8), 0);
  EXPECT_EQ(gRecords[1].Bytes[2], 4);
  EXPECT_EQ(IntAt(gRecords[1].Bytes, 4), (card0 + 1) + (card1 + 1) * 27);
  EXPECT_EQ(gRecords[2].Bytes[2], 5);
  EXPECT_EQ(IntAt(gRecords[2].Bytes, 4), tool0 + 1);
  EXPECT_EQ(gRecords[3].Bytes[2], 6);
  EXPECT_EQ(IntAt(gRecords[3].Bytes, 4), 442);
  EXPECT_EQ(IntAt(gRecords[3].Bytes, 8), -1);
  // The server's answer restocks: the bought entries leave the offer.
  local_->Block.Points = 442;
  RestockShop();
  EXPECT_EQ(shop->BuyCards.Count(), 8);
  EXPECT_EQ(shop->BuyTools.Count(), 9);
  // Confirm with nothing marked still sends the points.
  gRecords.clear();
  Click(shop->Task, cShopDialog::kConfirmId);
  ASSERT_EQ(gRecords.size(), 1u);
  EXPECT_EQ(gRecords[0].Bytes[2], 6);
  Key(shop->Task, platform::kKeySpace);
  Pass();
  EXPECT_EQ(CurrentShopDialog(), nullptr);
  EXPECT_EQ(local_->Walk.DialogFree, 1);
}

TEST_F(EventDialogsTest, AFullHandCannotBuyAndThePointsShownStopAt999) {
  for (int32_t& slot : local_->Block.CardSlots) slot = 0;
  for (localserver::sCardInfo& card : world_.Cards) card.Price = 200;
  local_->Block.Level = 99;
  local_->Block.Points = 990;
  OpenShopDialog();
  cShopDialog* shop = CurrentShopDialog();
  Click(shop->Task, cShopDialog::kBuyCardIds);
  EXPECT_EQ(shop->BuyCards.Marks[0], 0) << "14 cards held";
  Click(shop->Task, cShopDialog::kSellTabId);
  Click(shop->Task, cShopDialog::kSellCardIds);
  EXPECT_EQ(shop->PointsAvailable, 990 + 180);
  EXPECT_EQ(shop->PointsShown, 999);
  Click(shop->Task, cShopDialog::kBuyTabId);
  Click(shop->Task, cShopDialog::kBuyCardIds);
  EXPECT_EQ(shop->BuyCards.Marks[0], 1) << "a card marked for sale makes room";
}

TEST_F(EventDialogsTest, PromptsOpenForTheLocalPlayerHandOverForAComputerHereAndWaitWhileADialogIsOpen) {
  // A computer player hosted here answers through the named seam.
  static int decided = 0;
  decided = 0;
  gPlayerHooks.DecidePrompt = [](cPLAYER&, const sCharacterEvent& node) { decided = node.Kind; };
  cPLAYER* computer = Seated(5, 15, 15);
  computer->Block.ComputerFlag = 1;
  sCharacterEvent node = Prompt(35);
  EXPECT_FALSE(PlayEventKind(*computer, node));
  EXPECT_EQ(decided, 35);
  EXPECT_EQ(LotteryDialogTask(), nullptr);
  // A computer of another client: nothing.
  decided = 0;
  gTransportMode = kTransportLan;
  world_.HostsAssigned = 1;
  world_.HostSeats[5] = 9;
  EXPECT_FALSE(PlayEventKind(*computer, node));
  EXPECT_EQ(decided, 0);
  gTransportMode = kTransportLocal;
  // Kinds 28 and 34 open nothing and keep the executor going.
  for (uint8_t kind : {28, 34}) {
    sCharacterEvent nothing = Prompt(kind);
    PlayEventKind(*local_, nothing);
    EXPECT_EQ(local_->Walk.DialogFree, 1);
    EXPECT_EQ(gOpenDialogCount, 0);
  }
  // A dialog that cannot open (no task list) leaves the executor going.
  {
    engine::cTASKLIST* list = engine::gTaskListObj;
    engine::gTaskListObj = nullptr;
    sCharacterEvent bank = Prompt(30);
    PlayEventKind(*local_, bank);
    engine::gTaskListObj = list;
    EXPECT_EQ(BankDialogTask(), nullptr);
    EXPECT_EQ(local_->Walk.DialogFree, 1);
  }
  // The local character's second prompt waits until the first dialog has closed; the closed jail's dialog
  // lets a walk held at the jail go on (its continue goes out when the walk's end is played).
  local_->Walk.PendingContinue = 0;
  sCharacterEvent first = Prompt(36);
  PlayEventKind(*local_, first);
  EXPECT_EQ(local_->Walk.DialogFree, 0);
  EXPECT_TRUE(WaitsForDialogs(37));
  EXPECT_EQ(local_->Walk.PendingContinue, 0);
  Cancel(JailDialogTask());
  Pass();
  EXPECT_EQ(local_->Walk.DialogFree, 1);
  EXPECT_EQ(local_->Walk.PendingContinue, 1);
}

TEST_F(EventDialogsTest, ASecondOpeningAndKeyAndClickSpamLeaveOneInstance) {
  Lot(-1, 0);
  using tOpen = void (*)();
  const tOpen openers[] = {&OpenLotteryDialog,  &OpenMagicHouseDialog,     &OpenJailDialog,
                           &OpenHospitalDialog, &OpenInsuranceDialog,      &OpenBankDialog,
                           &OpenShopDialog,     &OpenRandomInsuranceDialog};
  for (tOpen open : openers) {
    open();
    open();
  }
  OpenBuildDialog(kLot);
  OpenBuildDialog(kLot);
  OpenPointsRollDialog(3);
  OpenPointsRollDialog(4);
  EXPECT_EQ(gOpenDialogCount, 10) << "one of each";
  // Spam every dialog with keys and clicks; each closes at most once, and the counts come back.
  const int keys[] = {platform::kKeyEnter,   platform::kKeySpace,     platform::kKeyEscape,
                      platform::kKeyArrowUp, platform::kKeyArrowDown, platform::kKeyDigit1,
                      platform::kKeyLetterY, platform::kKeyLetterN};
  for (int round = 0; round < 20; ++round) {
    for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
      if (!task->Run) continue;
      keyboard_.KeyState[keys[round % 8]] = 0x80;
      task->Events = engine::kTaskClick | engine::kTaskPress;
      task->ClickId = task->PressId = 1000 + static_cast<uint32_t>(round * 397 % 7000);
      task->Run(task);
      task->Events = 0;
    }
    clock_.Advance(200);
    Pass();
  }
  CloseLocalEventDialogs();
  CloseScreenTask(PointsRollDialogTask());
  Pass();
  EXPECT_EQ(gOpenDialogCount, 0);
  EXPECT_EQ(CurrentBuildDialog(), nullptr);
  EXPECT_EQ(BankDialogTask(), nullptr);
  EXPECT_EQ(CurrentShopDialog(), nullptr);
}

// The prompts come while another modal dialog (the card panel) is open: each event's dialog opens over it
// once, however often its prompt comes; key spam closes both, and the counts come back.
TEST_F(EventDialogsTest, EventsUnderAnotherModalDialogOpenOnceOverIt) {
  local_->BodyState = cPLAYER::kAtRest;
  for (const uint8_t kind : {35, 33, 30, 32, 36}) {
    SCOPED_TRACE(static_cast<int>(kind));
    OpenCardPanel();
    ASSERT_NE(CurrentCardPanel(), nullptr);
    const int underneath = gOpenDialogCount;
    for (int prompt = 0; prompt < 3; ++prompt) {
      sCharacterEvent node = Prompt(kind);
      PlayEventKind(*local_, node);
    }
    EXPECT_EQ(gOpenDialogCount, underneath + 1);
    EXPECT_TRUE(EventDialogOpen());
    EXPECT_EQ(local_->Walk.DialogFree, 0);
    for (int round = 0; round < 6 && (EventDialogOpen() || CurrentCardPanel()); ++round) {
      for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
        if (task->Run) Key(task, round % 2 ? platform::kKeySpace : platform::kKeyEscape);
      }
      Pass();
    }
    EXPECT_FALSE(EventDialogOpen());
    EXPECT_EQ(CurrentCardPanel(), nullptr);
    EXPECT_EQ(gOpenDialogCount, 0);
    EXPECT_EQ(local_->Walk.DialogFree, 1);
  }
}

}  // namespace
}  // namespace client::test
