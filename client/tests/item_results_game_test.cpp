// Every card, aimed tool and skill used once in a local game on the larger sample map, played through the
// real start and board tasks against the local server's rules linked into the test: the local seat uses its
// own skills by hot key, a computer seat sends the other uses as its player would. After each use the client
// plays the server's answer (60, 61, 70, 71 or 80, and the angel, devil and monster cards' outcome later),
// the effect runs to its end and finishes, the effect counts return to 0, and the money, points, hands,
// conditions and lots are the server's. The table of answers is printed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/app/game_hooks.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/gift_dialog.h"
#include "client/effects/board_effects.h"
#include "client/net/game_action_sends.h"
#include "client/net/local_client_listener.h"
#include "client/net/local_game_start.h"
#include "client/net/local_server_exports.h"
#include "client/net/message_queue.h"
#include "client/play/play_tick.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/ui/popup_note.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/display/page.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "linked_game_fixture.h"
#include "localserver/board/lot_passing.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/transaction_codes.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "platform/key_numbers.h"
#include "testing/sample_world.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

constexpr int kSeats = 4;
constexpr int kLocalSeat = 0;
constexpr int kUserSeat = 1;
constexpr int kTargetSeat = 2;
// A use's answer, its effect and a late outcome (the angel, devil and monster cards fire 3 s later) fit
// well within this.
constexpr uint32_t kRowMs = 30000;
// After the answers, the board goes on this long with nothing running before the comparison.
constexpr uint32_t kSettleMs = 1500;

// The answers of the current row: game-action codes of items seen on their way to the client.
std::vector<int> gAnswers;
int gNotices = 0;

void AnswerWatch(uint32_t kind, const void* record) {
  if (kind == localserver::sGameAction::kKind) {
    const uint8_t code = *static_cast<const uint8_t*>(record);
    if (code == localserver::kUseSkill || code == localserver::kSkillRefused ||
        code == localserver::kUseCard || code == localserver::kCardRefused || code == localserver::kUseTool)
      gAnswers.push_back(code);
  }
  OnLocalServerMessage(kind, record);
}

localserver::cPLAYER* ServerPlayer(int seat) {
  return localserver::gGameState ? localserver::gGameState->Players[static_cast<size_t>(seat)] : nullptr;
}

enum class eClass { kCard, kTool, kSkill };
// What a use names besides its user: the target seat, the target's lot, the user's own lot, the first
// company, or nothing.
enum class eArgs { kNone, kTarget, kSelf, kTheirLot, kOwnLot, kBothLots, kCompany, kTargetCell };

struct sRow {
  eClass Class;
  int32_t Kind;
  eArgs Args;
  bool HotKey;
};

eArgs CardArgs(int32_t kind) {
  switch (kind) {
    case 0:
    case 15:
    case 17:
    case 18:
      return eArgs::kNone;
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 22:
    case 23:
      return eArgs::kTheirLot;
    case 3:
      return eArgs::kBothLots;
    case 19:
    case 20:
      return eArgs::kCompany;
    default:
      return eArgs::kTarget;
  }
}

eArgs SkillArgs(int32_t skill) {
  switch (skill) {
    case 0:
    case 10:
    case 12:
      return eArgs::kOwnLot;
    case 1:
    case 2:
      return eArgs::kTheirLot;
    case 3:
      return eArgs::kCompany;
    case 29:
    case 36:
    case 38:
    case 39:
      return eArgs::kSelf;
    case 34:
    case 35:
    case 37:
    case 46:
      return eArgs::kNone;
    default:
      return eArgs::kTarget;
  }
}

std::vector<sRow> Rows() {
  std::vector<sRow> rows;
  for (int32_t kind = 0; kind < localserver::kCardKinds; ++kind)
    rows.push_back({eClass::kCard, kind, CardArgs(kind), false});
  for (int32_t kind = 10; kind <= 12; ++kind)
    rows.push_back({eClass::kTool, kind, eArgs::kTargetCell, false});
  for (int32_t skill = 0; skill < localserver::kSkillCount; ++skill) {
    const eArgs args = SkillArgs(skill);
    // The skills the hot key sends at once, without a target picker.
    const bool hotKey = (skill >= 34 && skill <= 39 && skill != 37) || skill == 44 || skill == 45;
    rows.push_back({eClass::kSkill, skill, args, hotKey});
  }
  return rows;
}

// The server answers the blame-shift and god-dismissal cards and the charge skill with nothing.
bool Unanswered(const sRow& row) {
  return (row.Class == eClass::kCard && (row.Kind == 17 || row.Kind == 18)) ||
         (row.Class == eClass::kSkill && row.Kind == 37);
}

std::string RowName(const sRow& row) {
  static const char* const kClasses[] = {"card", "tool", "skill"};
  return std::string(kClasses[static_cast<int>(row.Class)]) + " " + std::to_string(row.Kind);
}

class ItemResultsGameTest : public cLinkedGameTest {
 protected:
  ItemResultsGameTest() : cLinkedGameTest("item_results_game", &AnswerWatch) {}
  void SetUp() override {
    cLinkedGameTest::SetUp();
    engine::gKeyboardObj = &keyboard_;
  }
  void TearDown() override {
    engine::gKeyboardObj = nullptr;
    cLinkedGameTest::TearDown();
  }

  void Frame() override {
    for (uint8_t& state : keyboard_.KeyState) state = 0;
    cLinkedGameTest::Frame();
  }
  void ClosePopups() {
    for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
      if (PopupNoteOf(task)) CloseScreenTask(task);
    }
  }

  // Both sides' seats back to a plain state before a use: no condition, money, points, stamina and level
  // enough, empty hands but the item (and a card and a tool of the target's), the two lots owned by the user
  // and the target at level 3.
  void Prepare(const sRow& row, int user) {
    cGameWorld& world = *gGameWorld;
    localserver::cGameState& game = *localserver::gGameState;
    for (int seat = 0; seat < kSeats; ++seat) {
      cPLAYER* mine = world.SeatPlayers[static_cast<size_t>(seat)];
      localserver::cPLAYER* theirs = ServerPlayer(seat);
      if (!mine || !theirs) continue;
      for (localserver::sPlayerBlock* block : {&mine->Block, &theirs->PlayerBlock}) {
        block->Condition = -1;
        block->ConditionEnd = 0;
        block->Points = 900;
        block->Energy = 255;
        block->Level = 99;
        block->Cash = 200000;
        block->Deposit = 100000;
        for (int32_t& slot : block->CardSlots) slot = -1;
        for (int32_t& slot : block->ToolSlots) slot = -1;
        if (seat == user && row.Class == eClass::kCard) block->CardSlots[0] = row.Kind;
        if (seat == user && row.Class == eClass::kTool) block->ToolSlots[0] = row.Kind;
        // Something for the plunder card and the robbery to take.
        if (seat == kTargetSeat) block->CardSlots[5] = block->ToolSlots[5] = 8;
      }
      mine->ConditionEndCopy = 0;
      mine->RefreshConditionLook();
    }
    if (row.HotKey) {
      world.SeatPlayers[static_cast<size_t>(kLocalSeat)]
          ->CharacterRow.Word[localserver::kCharacterSkillWord + 1] = row.Kind;
    }
    // The lots: the user's and the target's, at level 3, no marks.
    for (auto [lot, owner] : {std::pair{ownLot_, user}, std::pair{theirLot_, kTargetSeat}}) {
      localserver::cBUILDIN* server = localserver::LotAt(lot);
      cBUILDIN* client = LotAt(lot);
      server->Owner = client->Owner = owner;
      server->SetLevel(3);
      client->Level = 3;
      server->MarkFlags = 0;
      client->StateFlags = 0;
      client->RefreshPictures();
    }
    // The owners' counts from the lots, on both sides.
    for (int seat = 0; seat < kSeats; ++seat) {
      cPLAYER* mine = world.SeatPlayers[static_cast<size_t>(seat)];
      localserver::cPLAYER* theirs = ServerPlayer(seat);
      mine->LotsOwned = theirs->LotsOwned = 0;
      mine->HouseFloors = theirs->HouseLevels = 0;
      mine->Level9Count = theirs->Level9Count = 0;
      mine->Level10Count = theirs->Level10Count = 0;
    }
    for (localserver::cBUILDIN* lot = game.LotList.Head(); lot; lot = lot->Next()) {
      if (lot->Owner < 0 || lot->Owner >= kSeats) continue;
      cPLAYER* mine = world.SeatPlayers[static_cast<size_t>(lot->Owner)];
      localserver::cPLAYER* theirs = ServerPlayer(lot->Owner);
      ++mine->LotsOwned;
      ++theirs->LotsOwned;
      if (lot->Level == 9) {
        ++mine->Level9Count;
        ++theirs->Level9Count;
      } else if (lot->Level == 10) {
        ++mine->Level10Count;
        ++theirs->Level10Count;
      } else {
        mine->HouseFloors += lot->Level;
        theirs->HouseLevels += lot->Level;
      }
    }
  }

  void Use(const sRow& row, int user) {
    const cPLAYER& target = *gGameWorld->SeatPlayers[kTargetSeat];
    int32_t a = -1, b = -1, who = -1;
    switch (row.Args) {
      case eArgs::kNone:
        break;
      case eArgs::kTarget:
        who = kTargetSeat;
        break;
      case eArgs::kSelf:
        who = user;
        break;
      case eArgs::kTheirLot:
        a = theirLot_;
        b = 1000;
        break;
      case eArgs::kOwnLot:
        a = ownLot_;
        break;
      case eArgs::kBothLots:
        a = ownLot_;
        b = theirLot_;
        break;
      case eArgs::kCompany:
        a = 0;
        break;
      case eArgs::kTargetCell:
        b = target.CellX << 16 | target.CellY;
        break;
    }
    if (row.HotKey) {
      ClosePopups();
      Frame();
      keyboard_.KeyState[platform::kKeyDigit1 + 1] = 0x80;
      ReadSlotHotKeys();
      return;
    }
    if (row.Class == eClass::kTool) {
      SendPlayerAction(localserver::kTransactionTool, user, 0, 255, a, b);
    } else if (row.Class == eClass::kCard) {
      SendPlayerAction(localserver::kTransactionCard, user, 0, who, a, b);
    } else {
      SendPlayerAction(localserver::kTransactionSkill, user, row.Kind, who, a, b);
    }
  }

  bool Quiet() const {
    const cGameWorld& world = *gGameWorld;
    if (world.PlayStep != world.EventStamp || !gMessageQueue.empty()) return false;
    if (!gBoardEffects.Skills.empty() || !gBoardEffects.Cards.empty() || !gBoardEffects.Tools.empty())
      return false;
    for (int seat = 0; seat < kSeats; ++seat) {
      const cPLAYER* player = world.SeatPlayers[static_cast<size_t>(seat)];
      if (player && (player->RunningEffects != 0 || player->TargetedEffects != 0)) return false;
    }
    return true;
  }

  void ExpectSameAsServer(const std::string& row) {
    const cGameWorld& world = *gGameWorld;
    for (int seat = 0; seat < kSeats; ++seat) {
      const cPLAYER* character = world.SeatPlayers[static_cast<size_t>(seat)];
      const localserver::cPLAYER* server = ServerPlayer(seat);
      if (!character || !server) continue;
      const localserver::sPlayerBlock& mine = character->Block;
      const localserver::sPlayerBlock& theirs = server->PlayerBlock;
      SCOPED_TRACE(row + ", seat " + std::to_string(seat));
      EXPECT_EQ(character->RunningEffects, 0);
      EXPECT_EQ(character->TargetedEffects, 0);
      EXPECT_EQ(mine.Cash, theirs.Cash);
      EXPECT_EQ(mine.Deposit, theirs.Deposit);
      EXPECT_EQ(mine.Points, theirs.Points);
      EXPECT_EQ(mine.Condition, theirs.Condition);
      for (int slot = 0; slot < localserver::kPlayerCardSlots; ++slot) {
        EXPECT_EQ(mine.CardSlots[slot], theirs.CardSlots[slot]) << "card slot " << slot;
        EXPECT_EQ(mine.ToolSlots[slot], theirs.ToolSlots[slot]) << "tool slot " << slot;
      }
      for (int slot = 0; slot < localserver::kPlayerStepSlots; ++slot)
        EXPECT_EQ(mine.StepSlots[slot], theirs.StepSlots[slot]) << "move card " << slot;
      EXPECT_EQ(character->LotsOwned, server->LotsOwned);
      EXPECT_EQ(character->HouseFloors, server->HouseLevels);
      EXPECT_EQ(character->Level9Count, server->Level9Count);
      EXPECT_EQ(character->Level10Count, server->Level10Count);
      EXPECT_EQ(character->CellX, server->CellX);
      EXPECT_EQ(character->CellY, server->CellY);
    }
    for (const localserver::cBUILDIN* lot = localserver::gGameState->LotList.Head(); lot; lot = lot->Next()) {
      const cBUILDIN* mine = LotAt(static_cast<int32_t>(lot->ObjectIndex));
      ASSERT_NE(mine, nullptr);
      EXPECT_EQ(mine->Owner, lot->Owner) << row << ", lot " << lot->ObjectIndex;
      EXPECT_EQ(static_cast<int32_t>(mine->Level), lot->Level) << row << ", lot " << lot->ObjectIndex;
    }
  }

  engine::cKEYBOARD keyboard_;
  int32_t ownLot_ = -1;
  int32_t theirLot_ = -1;
};

TEST_F(ItemResultsGameTest, EveryCardToolAndSkillIsPlayedAsTheServerDecidedIt) {
  StartGame(kSeats);
  cGameWorld& world = *gGameWorld;
  ASSERT_NE(gBoardTask, nullptr);
  ASSERT_NE(world.GameStartTime, 0) << "the game never started";
  ASSERT_NE(localserver::gGameState, nullptr);
  // The computer seats only do what the test sends; the notice lines are counted.
  gPlayerHooks.Think = nullptr;
  gPlayerHooks.DecidePrompt = nullptr;
  gPlayerHooks.PostNotice = [](const char*) { ++gNotices; };
  // Two lots of different streets (or of none).
  for (const localserver::cBUILDIN* lot = localserver::gGameState->LotList.Head(); lot; lot = lot->Next()) {
    if (ownLot_ < 0) {
      ownLot_ = static_cast<int32_t>(lot->ObjectIndex);
    } else if (!lot->GroupFirst || lot->GroupFirst != localserver::LotAt(ownLot_)->GroupFirst) {
      theirLot_ = static_cast<int32_t>(lot->ObjectIndex);
      break;
    }
  }
  ASSERT_GE(ownLot_, 0);
  ASSERT_GE(theirLot_, 0);

  int results = 0;
  std::string table;
  for (const sRow& row : Rows()) {
    const std::string name = RowName(row);
    SCOPED_TRACE(name);
    const int user = row.HotKey ? kLocalSeat : kUserSeat;
    for (int frame = 0; frame < 200 && !Quiet(); ++frame) Frame();
    Prepare(row, user);
    gAnswers.clear();
    gNotices = 0;
    Use(row, user);
    const uint32_t start = world.Now();
    bool effectSeen = false;
    uint32_t quietSince = 0;
    while (world.Now() - start < kRowMs) {
      Frame();
      effectSeen = effectSeen || !gBoardEffects.Skills.empty() || !gBoardEffects.Cards.empty() ||
                   !gBoardEffects.Tools.empty();
      if (!Quiet() || (gAnswers.empty() && !Unanswered(row))) {
        quietSince = 0;
        continue;
      }
      if (quietSince == 0) quietSince = world.Now();
      if (world.Now() - quietSince >=
          kSettleMs + (row.Class == eClass::kCard && row.Kind >= 5 && row.Kind <= 7 ? 4000 : 0))
        break;
    }
    ASSERT_TRUE(Quiet()) << "the effects did not end";
    ExpectSameAsServer(name);
    if (HasFailure()) return;
    std::string answers;
    for (int code : gAnswers) answers += " " + std::to_string(code);
    const bool result = !gAnswers.empty() && gAnswers.front() % 10 == 0;
    results += result;
    // A result makes its effect (but cards 17 and 18 and skill 37 none); a refusal none.
    if (result && !(row.Class == eClass::kCard && (row.Kind == 17 || row.Kind == 18))) {
      EXPECT_TRUE(effectSeen);
    }
    if (Unanswered(row)) {
      EXPECT_TRUE(gAnswers.empty());
    } else {
      EXPECT_FALSE(gAnswers.empty()) << "no answer";
    }
    char line[160];
    std::snprintf(line, sizeof line, "%-9s %-8s answers%-10s effect %-3s notices %d\n", name.c_str(),
                  row.HotKey ? "hot key" : "computer", answers.c_str(), effectSeen ? "yes" : "no", gNotices);
    table += line;
  }
  std::printf("%s%d uses answered with a result\n", table.c_str(), results);
  EXPECT_GT(results, 0);
}

// The local player gives a house through the gift dialog, and a card and a tool as the player picker sends
// them: each arrives in the server's state (the recipient's slots, the lot held for him), and the client's
// mirror follows.
TEST_F(ItemResultsGameTest, GiftsOfAHouseACardAndAToolArriveInTheServersState) {
  StartGame(kSeats);
  cGameWorld& world = *gGameWorld;
  ASSERT_NE(world.GameStartTime, 0) << "the game never started";
  ASSERT_NE(localserver::gGameState, nullptr);
  gPlayerHooks.Think = nullptr;
  gPlayerHooks.DecidePrompt = nullptr;
  ownLot_ = static_cast<int32_t>(localserver::gGameState->LotList.Head()->ObjectIndex);
  theirLot_ = static_cast<int32_t>(localserver::gGameState->LotList.Head()->Next()->ObjectIndex);
  for (int frame = 0; frame < 200 && !Quiet(); ++frame) Frame();
  Prepare({eClass::kCard, 4, eArgs::kNone, false}, kLocalSeat);
  cPLAYER& local = *world.SeatPlayers[kLocalSeat];
  localserver::cPLAYER& giver = *ServerPlayer(kLocalSeat);
  local.Block.ToolSlots[3] = giver.PlayerBlock.ToolSlots[3] = 6;

  OpenGiftDialog(ownLot_);
  cGiftDialog* dialog = CurrentGiftDialog();
  ASSERT_NE(dialog, nullptr);
  int32_t row = 0;
  while (row < dialog->Rows && dialog->Seats[static_cast<size_t>(row)] != kTargetSeat) ++row;
  ASSERT_LT(row, dialog->Rows);
  dialog->Select(row);
  dialog->Task->Events = engine::kTaskClick;
  dialog->Task->ClickId = cGiftDialog::kGiveId;
  dialog->Task->Run(dialog->Task);
  // The player picker's requests of a gift: the card's and the tool's slots.
  SendPlayerAction(localserver::kTransactionGameEvent, kLocalSeat, localserver::kGiveCard, kTargetSeat, 0,
                   -1);
  SendPlayerAction(localserver::kTransactionGameEvent, kLocalSeat, localserver::kGiveTool, kTargetSeat, 3,
                   -1);
  for (int frame = 0; frame < 300; ++frame) Frame();
  ASSERT_TRUE(Quiet());
  const localserver::sPlayerBlock& theirs = ServerPlayer(kTargetSeat)->PlayerBlock;
  const auto holds = [](const int32_t* slots, int32_t kind) {
    for (int slot = 0; slot < localserver::kPlayerCardSlots; ++slot)
      if (slots[slot] == kind) return true;
    return false;
  };
  EXPECT_TRUE(holds(theirs.CardSlots, 4));
  EXPECT_TRUE(holds(theirs.ToolSlots, 6));
  EXPECT_EQ(giver.PlayerBlock.CardSlots[0], -1);
  EXPECT_EQ(giver.PlayerBlock.ToolSlots[3], -1);
  // The house is held for the recipient until he reaches it.
  const localserver::cBUILDIN& given = *localserver::LotAt(ownLot_);
  EXPECT_EQ(given.Owner, -1);
  EXPECT_TRUE(given.MarkFlags & localserver::cBUILDIN::kMarkTransaction);
  EXPECT_EQ(given.TransactionSeat, kTargetSeat);
  ExpectSameAsServer("gifts");
}

}  // namespace
}  // namespace client::test
