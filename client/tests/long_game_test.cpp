// A developer-start game on the larger sample map played for several game minutes on the virtual clock
// through the real start and board tasks and the local server's rules, linked into the test in place of the
// library so that its state can be read. A driver plays the idle seats through the send layer: it buys and
// builds on the lots beside them, uses the tools that need no target picker and plays move cards. Whenever
// the server is quiet the play step catches up with the event stamp; whenever the client has played every
// order, the money, points, hands, conditions and gods of the seats, the lots' owners and levels and the
// gods' holders are the server's, and every character at rest stands on the cell the server holds for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/app/game_hooks.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/build_dialog.h"
#include "client/dialogs/dialog_hooks.h"
#include "client/net/board_order_routes.h"
#include "client/net/game_action_sends.h"
#include "client/net/game_hour.h"
#include "client/net/local_client_listener.h"
#include "client/net/local_game_start.h"
#include "client/net/local_server_exports.h"
#include "client/net/message_queue.h"
#include "client/play/board_task.h"
#include "client/play/game_start_task.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/ui/dialog_counts.h"
#include "client/world/character_events.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/display/page.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/task_list.h"
#include "linked_game_fixture.h"
#include "localserver/board/lot_passing.h"
#include "localserver/economy/auctions.h"
#include "localserver/economy/kick_votes.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_command_codes.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/transaction_codes.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "platform/key_numbers.h"
#include "testing/sample_world.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSeats = 4;
constexpr uint32_t kGameMs = 4 * 60 * 1000;
// The driver rests for a while now and then, so that the server goes quiet.
constexpr uint32_t kPlayMs = 30000;
constexpr uint32_t kRestMs = 8000;
// The server is quiet once the event stamp has stood this long; the play step must have caught up then.
constexpr uint32_t kQuietMs = 3000;
// A command the server did not answer with a walk is sent again after this long.
constexpr uint32_t kRetryMs = 3000;
constexpr int kSeatOffset = 10;

constexpr uint8_t kBuildCommands[] = {localserver::kCommandChainStore, localserver::kCommandAmusementPark,
                                      localserver::kCommandHouse};
// Tools used without a target picker: motorbike, car, engineering truck, invisibility potion (on the user),
// street sweeper and biting dog (in the facing, onto a road).
constexpr int32_t kSelfTools[] = {0, 1, 2, 14};
constexpr int32_t kFacingTools[] = {4, 13};
constexpr int kNoTarget = 255;

// Records the local server sent, counted on their way to the game's receiver, and the event kinds their
// board orders carry.
int gServerRecords = 0;
std::map<int, int> gKinds;

// The event kind a board order record puts on a list, or -1.
int OrderKind(uint32_t kind, const uint8_t* bytes) {
  switch (kind) {
    case localserver::sBoardOrder2::kKind:
      return bytes[1];
    case localserver::sBoardOrder8::kKind:
      return bytes[7];
    case localserver::sBoardOrder9::kKind:
      return 77;
    case localserver::sBoardOrder15::kKind:
      return bytes[14];
    case localserver::sBoardOrder20::kKind:
      return bytes[18];
    case localserver::sCheckedRequest7::kKind:
      return 67;
    case localserver::sTransaction::kKind:
      return bytes[0] == 2 ? 72 : -1;
    case localserver::sCheckedRequest19::kKind: {
      if (bytes[13] != 0) return -1;
      const uint8_t code = CommandKind(bytes[15]);
      return code != 0 ? code : -1;
    }
    default:
      return -1;
  }
}

void CountedReceive(uint32_t kind, const void* record) {
  ++gServerRecords;
  const int code = OrderKind(kind, static_cast<const uint8_t*>(record));
  if (code >= 0) ++gKinds[code];
  OnLocalServerMessage(kind, record);
}

// The server's player of a seat (null when the seat has none).
const localserver::cPLAYER* ServerPlayer(int seat) {
  const localserver::cGameState* game = localserver::gGameState;
  if (!game || seat < 0 || seat >= localserver::kMaxSeats) return nullptr;
  return game->Players[static_cast<size_t>(seat)];
}

// The first move-card slot holding a card the server can play; slot 0 while none is known here (the server
// holds the cards and refuses a slot without one).
int SlotToPlay(const cPLAYER& character) {
  for (int slot = 0; slot < 3; ++slot) {
    const int32_t card = character.Block.StepSlots[static_cast<size_t>(slot)];
    if (card >= 0 && card < localserver::kStepCardKinds) return slot;
  }
  return 0;
}

// Nothing left to replay for the character: no walk, ride, vehicle, carry or jump, no active node.
bool AtRest(const cPLAYER& character) {
  const sCharacterWalk& walk = character.Walk;
  return !walk.Walking && walk.RideState == sCharacterWalk::kOnFoot && walk.JumpPhase < 0 && !walk.Carried &&
         character.BodyState == cPLAYER::kAtRest && !character.Events.ActiveHead();
}

// The road cell in front of the character, as the tool's rule wants it.
bool FrontIsRoad(const cPLAYER& character) {
  const cZANDMAP* map = gGameWorld->Map.get();
  const int32_t x = character.CellX + mapdoc::kDirectionDx[character.Facing & 3];
  const int32_t y = character.CellY + mapdoc::kDirectionDy[character.Facing & 3];
  return map && map->Grid.Contains(x, y) &&
         (map->MapData[map->Grid.CellIndex(x, y)] & mapdoc::sMapDataCell::kRoadBit);
}

// The first slot holding a tool of the kinds, or -1.
template <size_t N>
int ToolSlotOf(const cPLAYER& character, const int32_t (&kinds)[N]) {
  for (int slot = 0; slot < localserver::kPlayerToolSlots; ++slot) {
    for (int32_t kind : kinds) {
      if (character.Block.ToolSlots[slot] == kind) return slot;
    }
  }
  return -1;
}

// Plays the seats that this machine runs whenever a character stands idle: on a cell with a lot of its own
// or nobody's beside it, it buys or builds (a house, a chain store, a park in turn) once; else it uses a
// tool that needs no target picker now and then; else it plays a move card.
class cSeatDriver {
 public:
  void Frame(cGameWorld& world, bool resting) {
    const uint32_t now = world.Now();
    for (int seat = 0; seat < kSeats; ++seat) {
      cPLAYER* character = world.SeatPlayers[static_cast<size_t>(seat)];
      if (!character || !character->InGame) continue;
      sSeatPlay& play = seats_[static_cast<size_t>(seat)];
      if (character->Walk.Walking) play.Sent = false;
      if (resting || !AtRest(*character)) continue;
      if (character != world.LocalPlayer && !character->HostedHere()) continue;
      // The local seat's human answers its dialog first.
      if (character == world.LocalPlayer && EventDialogOpen()) continue;
      if (play.Sent && now - play.SentAt < kRetryMs) continue;
      play.Sent = true;
      play.SentAt = now;
      if (TryBuilding(world, *character, play)) continue;
      if (TryTool(*character, play)) continue;
      SendCommand(world, *character, localserver::kCommandMove, SlotToPlay(*character));
      ++play.Commands;
    }
  }
  int Commands(int seat) const { return seats_[static_cast<size_t>(seat)].Commands; }
  int Builds(int seat) const { return seats_[static_cast<size_t>(seat)].Builds; }
  int Tools(int seat) const { return seats_[static_cast<size_t>(seat)].Tools; }

 private:
  struct sSeatPlay {
    bool Sent = false;
    uint32_t SentAt = 0;
    int Commands = 0;
    int Builds = 0;
    int Tools = 0;
    int32_t BuiltAt = -1;  // the cell of the last purchase, tried once per stay
  };

  static void SendCommand(cGameWorld& world, const cPLAYER& character, uint8_t kind, int slot) {
    localserver::sCheckedRequest19& command = world.Messages.PlayerCommand;
    command.PixelX = static_cast<int16_t>(character.PixelX);
    command.PixelY = static_cast<int16_t>(character.PixelY);
    command.MustBeZero = 0;
    command.SeatPlus10 = static_cast<uint8_t>(character.Seat + kSeatOffset);
    command.Command = kind;
    for (int i = 0; i < 3; ++i)
      command.Slots[static_cast<size_t>(i)] = static_cast<int8_t>(i == slot ? 0 : -1);
    SendWorldBlock(localserver::sCheckedRequest19::kKind);
  }

  bool TryBuilding(cGameWorld& world, const cPLAYER& character, sSeatPlay& play) {
    const int32_t cell = character.CellX * 1000 + character.CellY;
    if (play.BuiltAt == cell) return false;
    const localserver::cBUILDIN* lot = localserver::LotBeside(character.CellX, character.CellY);
    if (!lot || (lot->Owner != -1 && lot->Owner != character.Seat)) return false;
    play.BuiltAt = cell;
    // Mostly a house or a floor; every fourth purchase, or on a full house, a special building.
    uint8_t kind = localserver::kCommandBuild;
    if (lot->Level >= localserver::cBUILDIN::kMaxHouseLevel || play.Builds % 4 == 3)
      kind = kBuildCommands[play.Builds % std::size(kBuildCommands)];
    SendCommand(world, character, kind, -1);
    ++play.Builds;
    return true;
  }

  bool TryTool(const cPLAYER& character, sSeatPlay& play) {
    if (play.Commands % 3 != 1) return false;
    int slot = ToolSlotOf(character, kSelfTools);
    if (slot >= 0) {
      SendPlayerAction(localserver::kTransactionTool, character.Seat, slot, kNoTarget, -1, -1);
    } else if ((slot = ToolSlotOf(character, kFacingTools)) >= 0 && FrontIsRoad(character)) {
      SendPlayerAction(localserver::kTransactionTool, character.Seat, slot, character.Facing & 3,
                       localserver::CellPair(character.CellX, character.CellY), -1);
    } else {
      return false;
    }
    ++play.Commands;
    ++play.Tools;
    return true;
  }

  std::array<sSeatPlay, kSeats> seats_{};
};

// The local seat's event dialogs answered as its human would with the keys: Enter in the build dialog, Space
// in every other (which buys nothing, or the least insurance). The lots the build dialog bought are noted.
class cDialogAnswers {
 public:
  cDialogAnswers() { engine::gKeyboardObj = &keyboard_; }
  ~cDialogAnswers() { engine::gKeyboardObj = nullptr; }
  void Frame(const cGameWorld& world) {
    if (cBuildDialog* build = CurrentBuildDialog()) {
      const cBUILDIN* lot = LotAt(build->Lot);
      const cPLAYER* local = world.LocalPlayer;
      // An empty lot of nobody's with its price in hand: the dialog buys it.
      if (lot && local && lot->Owner < 0 && lot->Level == 0 && build->Selection == 0 &&
          local->Block.Cash > build->CostValues[0] && (Bought.empty() || Bought.back() != build->Lot)) {
        Bought.push_back(build->Lot);
      }
      keyboard_.KeyState[platform::kKeyEnter] = 0x80;
      ++Opened;
    } else if (EventDialogOpen()) {
      keyboard_.KeyState[platform::kKeySpace] = 0x80;
      ++Opened;
    }
  }
  std::vector<int32_t> Bought;
  int Opened = 0;

 private:
  engine::cKEYBOARD keyboard_;
};

// Every value a board order carries and the client keeps is the server's: money, points, hands, god and
// (at rest) condition of each seat in play, each lot's owner and level, each god's holder.
void ExpectSameAsServer(const cGameWorld& world, uint32_t played) {
  const localserver::cGameState* game = localserver::gGameState;
  for (int seat = 0; seat < kSeats; ++seat) {
    const cPLAYER* character = world.SeatPlayers[static_cast<size_t>(seat)];
    const localserver::cPLAYER* server = ServerPlayer(seat);
    if (!character || !server || !character->InGame) continue;
    const localserver::sPlayerBlock& mine = character->Block;
    const localserver::sPlayerBlock& theirs = server->PlayerBlock;
    SCOPED_TRACE("seat " + std::to_string(seat) + " at " + std::to_string(played) + " ms");
    ASSERT_EQ(mine.Cash, theirs.Cash);
    ASSERT_EQ(mine.Deposit, theirs.Deposit);
    ASSERT_EQ(mine.Points, theirs.Points);
    ASSERT_EQ(mine.StoredPoints, theirs.StoredPoints);
    // A condition shows once its ride or carry has ended (a dog's bite, an ambulance).
    if (AtRest(*character)) {
      ASSERT_EQ(mine.Condition, theirs.Condition);
    }
    ASSERT_EQ(mine.God, theirs.God);
    ASSERT_EQ(mine.Level, theirs.Level);
    for (int slot = 0; slot < localserver::kPlayerCardSlots; ++slot) {
      ASSERT_EQ(mine.CardSlots[slot], theirs.CardSlots[slot]) << "card slot " << slot;
      ASSERT_EQ(mine.ToolSlots[slot], theirs.ToolSlots[slot]) << "tool slot " << slot;
    }
    ASSERT_EQ(character->LotsOwned, server->LotsOwned);
    ASSERT_EQ(character->HouseFloors, server->HouseLevels);
    ASSERT_EQ(character->Level9Count, server->Level9Count);
    ASSERT_EQ(character->Level10Count, server->Level10Count);
  }
  for (const localserver::cBUILDIN* lot = game->LotList.Head(); lot; lot = lot->Next()) {
    const cBUILDIN* mine = LotAt(static_cast<int32_t>(lot->ObjectIndex));
    ASSERT_NE(mine, nullptr) << lot->ObjectIndex;
    ASSERT_EQ(mine->Owner, lot->Owner) << "lot " << lot->ObjectIndex << " at " << played << " ms";
    ASSERT_EQ(static_cast<int32_t>(mine->Level), lot->Level)
        << "lot " << lot->ObjectIndex << " at " << played;
  }
  for (int god = 0; god < kGodActors; ++god) {
    const cNPC* actor = world.GodActors[static_cast<size_t>(god)];
    const localserver::cNPC* server = game->Gods[static_cast<size_t>(god)];
    if (!actor || !server) continue;
    ASSERT_EQ(actor->Holder, server->AttachedSeat) << "god " << god << " at " << played << " ms";
  }
}

class LongGameTest : public cLinkedGameTest {
 protected:
  // Its replies are counted on their way back.
  LongGameTest() : cLinkedGameTest("long_game", &CountedReceive) {}
  void SetUp() override {
    gServerRecords = 0;
    cLinkedGameTest::SetUp();
  }

  // The developer start through the start task and the board's waiting frames to the server's start.
  void StartGame() { cLinkedGameTest::StartGame(kSeats); }
};

TEST_F(LongGameTest, TheBoardStartsWithThePiecesOnTheServersCells) {
  StartGame();
  cGameWorld& world = *gGameWorld;
  ASSERT_NE(gBoardTask, nullptr);
  ASSERT_NE(world.GameStartTime, 0) << "the game never started";
  for (int seat = 0; seat < kSeats; ++seat) {
    const cPLAYER* character = world.SeatPlayers[static_cast<size_t>(seat)];
    const localserver::cPLAYER* server = ServerPlayer(seat);
    ASSERT_NE(character, nullptr) << seat;
    ASSERT_NE(server, nullptr) << seat;
    EXPECT_EQ(character->CellX, server->CellX) << seat;
    EXPECT_EQ(character->CellY, server->CellY) << seat;
    EXPECT_EQ(character->Block.ComputerFlag, seat == 0 ? 0 : 1) << seat;
  }
  EXPECT_EQ(world.LocalPlayer, world.SeatPlayers[0]);
}

// Pieces meet and knock each other aside, buy, build, fine each other and use tools all along, and the
// gods come, walk, attach and leave.
TEST_F(LongGameTest, ReplayKeepsUpWithTheServerForMinutes) {
  StartGame();
  cGameWorld& world = *gGameWorld;
  ASSERT_NE(gBoardTask, nullptr);
  ASSERT_NE(world.GameStartTime, 0) << "the game never started";
  ASSERT_NE(localserver::gGameState, nullptr);
  gKinds.clear();
  // The seats start with the room's money on both sides. Every seat holds the tools the driver uses, on
  // both sides.
  for (int seat = 0; seat < kSeats; ++seat) {
    cPLAYER* character = world.SeatPlayers[static_cast<size_t>(seat)];
    localserver::cPLAYER* server = localserver::gGameState->Players[static_cast<size_t>(seat)];
    if (!character || !server) continue;
    ASSERT_EQ(character->Block.Cash, server->PlayerBlock.Cash) << "seat " << seat;
    ASSERT_EQ(character->Block.Points, server->PlayerBlock.Points) << "seat " << seat;
    int slot = 0;
    for (int32_t tool : kSelfTools) server->PlayerBlock.ToolSlots[slot++] = tool;
    for (int32_t tool : kFacingTools) server->PlayerBlock.ToolSlots[slot++] = tool;
    std::copy(std::begin(server->PlayerBlock.ToolSlots), std::end(server->PlayerBlock.ToolSlots),
              std::begin(character->Block.ToolSlots));
  }

  // The driver plays the computer seats: their own thinking and answers are off.
  gPlayerHooks.Think = nullptr;
  gPlayerHooks.DecidePrompt = nullptr;
  cSeatDriver driver;
  cDialogAnswers answers;
  int sameChecks = 0;
  std::array<int, kSeats> restChecks{};
  int quietChecks = 0;
  int32_t lastStamp = world.EventStamp;
  uint32_t stampSince = world.Now();
  const uint32_t start = world.Now();
  while (world.Now() - start < kGameMs && gBoardTask) {
    const uint32_t played = world.Now() - start;
    driver.Frame(world, played % (kPlayMs + kRestMs) >= kPlayMs);
    answers.Frame(world);
    Frame();
    const uint32_t now = world.Now();
    if (world.EventStamp != lastStamp) {
      lastStamp = world.EventStamp;
      stampSince = now;
    } else if (now - stampSince >= kQuietMs) {
      ++quietChecks;
      ASSERT_EQ(world.PlayStep, world.EventStamp)
          << "quiet for " << now - stampSince << " ms at " << played << " ms; queue " << gMessageQueue.size();
    }
    if (world.PlayStep != world.EventStamp || !gMessageQueue.empty()) continue;
    ExpectSameAsServer(world, played);
    if (HasFatalFailure()) return;
    ++sameChecks;
    for (int seat = 0; seat < kSeats; ++seat) {
      const cPLAYER* character = world.SeatPlayers[static_cast<size_t>(seat)];
      const localserver::cPLAYER* server = ServerPlayer(seat);
      if (!character || !server || !character->InGame || !AtRest(*character)) continue;
      if (server->Walking || server->ActionState != -1) continue;
      ++restChecks[static_cast<size_t>(seat)];
      ASSERT_EQ(character->CellX, server->CellX) << "seat " << seat << " at " << played << " ms";
      ASSERT_EQ(character->CellY, server->CellY) << "seat " << seat << " at " << played << " ms";
    }
  }
  // The game went on all along: every seat moved and was seen at rest, and the server had quiet spells.
  EXPECT_NE(gBoardTask, nullptr);
  EXPECT_GT(quietChecks, 0);
  EXPECT_GT(sameChecks, 0);
  for (int seat = 0; seat < kSeats; ++seat) {
    EXPECT_GT(driver.Commands(seat), 0) << seat;
    EXPECT_GT(restChecks[static_cast<size_t>(seat)], 0) << seat;
    std::printf("seat %d: %d commands, %d purchases, %d tools\n", seat, driver.Commands(seat),
                driver.Builds(seat), driver.Tools(seat));
  }
  EXPECT_GT(gServerRecords, 0);
  // The local seat's dialogs opened, were answered, and what the build dialog bought is the local seat's on
  // the server.
  EXPECT_GT(answers.Opened, 0);
  for (int32_t bought : answers.Bought) {
    const localserver::cBUILDIN* lot = localserver::gGameState ? localserver::LotAt(bought) : nullptr;
    ASSERT_NE(lot, nullptr) << bought;
    EXPECT_EQ(lot->Owner, world.LocalSeat) << "lot " << bought;
  }
  std::printf("dialogs answered in %d frames, %zu lots bought through the build dialog\n", answers.Opened,
              answers.Bought.size());
  std::printf("event kinds played:");
  for (const auto& [kind, count] : gKinds) std::printf(" %d:%d", kind, count);
  std::printf("\n");
}

// The market, the auctions and the kick votes as the client holds them against the server's; empty when
// they agree.
std::string MarketDifferences(const cGameWorld& world, const localserver::cGameState& game) {
  std::string text;
  if (world.Companies.size() != game.Companies.size()) return "company counts differ";
  for (size_t i = 0; i < game.Companies.size(); ++i) {
    if (std::memcmp(&world.Companies[i], &game.Companies[i], sizeof game.Companies[i]) != 0)
      text += " company " + std::to_string(i);
  }
  for (int seat = 0; seat < kSeats; ++seat) {
    const cPLAYER* character = world.SeatPlayers[static_cast<size_t>(seat)];
    const localserver::cPLAYER* server = ServerPlayer(seat);
    if (!character || !server) continue;
    for (size_t slot = 0; slot < server->AuctionSlots.size(); ++slot) {
      const auto& a = character->AuctionSlots[slot];
      const auto& b = server->AuctionSlots[slot];
      if (a.Kind != b.Kind || a.Item != b.Item || a.Bid != b.Bid || a.Bidder != b.Bidder)
        text += " auction " + std::to_string(seat) + "/" + std::to_string(slot);
    }
  }
  if (world.KickVotes.size() != game.KickVotes.size()) return text + " kick-vote counts differ";
  for (size_t i = 0; i < game.KickVotes.size(); ++i) {
    if (world.KickVotes[i].Target != game.KickVotes[i].Target ||
        world.KickVotes[i].TimeLeft != game.KickVotes[i].TimeLeft)
      text += " kick vote " + std::to_string(i) + " time " + std::to_string(world.KickVotes[i].TimeLeft) +
              "/" + std::to_string(game.KickVotes[i].TimeLeft);
  }
  return text;
}

// The first two waiting game events' steps (-1 when there is none).
std::array<int32_t, 2> WaitingGameEvents(const cGameWorld& world) {
  std::array<int32_t, 2> steps{-1, -1};
  const sCharacterEvent* node = world.GameEvents.ActiveHead();
  for (size_t i = 0; i < 2 && node && !node->IsFree(); ++i, node = node->Next) steps[i] = node->Step;
  return steps;
}

// The stock market runs on the client from the server's seeds: every game hour at which the client has
// caught up, its companies, auctions and kick votes equal the server's. A kick vote started by the local
// seat counts down with the game hours, stands still while the game is paused, and hour 24 keeps the phase.
TEST_F(LongGameTest, MarketAuctionsAndKickVotesFollowTheServerEveryGameHour) {
  StartGame();
  cGameWorld& world = *gGameWorld;
  ASSERT_NE(gBoardTask, nullptr);
  ASSERT_NE(world.GameStartTime, 0) << "the game never started";
  localserver::cGameState* game = localserver::gGameState;
  ASSERT_NE(game, nullptr);
  for (localserver::sGodInfo& row : game->GodTable) row.Word[4] = 1 << 30;
  ASSERT_FALSE(game->Companies.empty());
  // Seat 0 puts a tool up for auction and seat 1 bids on it with his points: the same tool and points on
  // both sides (a tool the driver does not use).
  constexpr int32_t kAuctionedTool = 5;
  for (int seat : {0, 1}) {
    cPLAYER* character = world.SeatPlayers[static_cast<size_t>(seat)];
    localserver::cPLAYER* server = game->Players[static_cast<size_t>(seat)];
    ASSERT_TRUE(character && server);
    character->Block.ToolSlots[0] = server->PlayerBlock.ToolSlots[0] = seat == 0 ? kAuctionedTool : -1;
    character->Block.Points = server->PlayerBlock.Points = 500;
  }

  // The driver plays the computer seats: their own thinking and answers are off.
  gPlayerHooks.Think = nullptr;
  gPlayerHooks.DecidePrompt = nullptr;
  cSeatDriver driver;
  int hourChecks = 0, crowdedFrames = 0, marketDays = 0, pausedFrames = 0, auctionHours = 0;
  bool voteSent = false, paused = false, resumed = false, sawHour24 = false, auctionSent = false,
       bidSent = false;
  int32_t lastHour = -1;
  uint32_t pausedAt = 0, worldLead = 0;
  const uint32_t start = world.Now();
  for (int frame = 0; frame < 200000 && world.GameHours < 80 && gBoardTask; ++frame) {
    driver.Frame(world, false);
    const std::array<int32_t, 2> before = WaitingGameEvents(world);
    const int32_t days = world.Companies.empty() ? 0 : world.Companies[0].PriceHistory[0];
    Frame();
    // At most one game event a frame: with two due ones waiting, the second is still there.
    if (before[1] != -1) {
      ++crowdedFrames;
      const std::array<int32_t, 2> after = WaitingGameEvents(world);
      ASSERT_TRUE(after[0] == before[0] || after[0] == before[1]) << "frame " << frame;
    }
    if (!world.Companies.empty() && world.Companies[0].PriceHistory[0] != days) ++marketDays;
    // The server counts a game hour at its first half-second tick past it, the client at its first frame:
    // for up to a tick the client is an hour ahead. The vote starts while both count the same hour, so that
    // both count down from the same hour on.
    const auto serverHour = static_cast<int32_t>(game->HourCounter - game->HourBase);
    // The play interface's hour is taken at the heartbeat: the server's own hour, never ahead of it.
    ASSERT_EQ(PlayGameHour(), serverHour) << "frame " << frame;
    if (world.GameHours > serverHour) {
      worldLead = std::max(worldLead, world.Now() - static_cast<uint32_t>(world.GameStartTime) -
                                          static_cast<uint32_t>(world.GameHours) * 1000u);
    }
    // The vote and the auction go out in one frame: their two game events wait together.
    if (!voteSent && world.GameHours >= 5 && serverHour == world.GameHours) {
      SendPlayerAction(localserver::kTransactionGameEvent, 0, localserver::kOpenKickVote, 2, 0, 0);
      SendPlayerAction(localserver::kTransactionGameEvent, 0, localserver::kAuctionTool, 0, 10,
                       0);  // tool slot 0 at 10 points
      voteSent = auctionSent = true;
    }
    if (auctionSent && !bidSent && world.GameHours >= 8 && serverHour == world.GameHours) {
      SendPlayerAction(localserver::kTransactionGameEvent, 1, localserver::kBid, 0, 50,
                       0);  // 50 points on seat 0's first auction slot
      bidSent = true;
    }
    // A pause of a few real seconds once the vote runs.
    if (voteSent && !paused && world.GameHours >= 30 && !world.KickVotes.empty()) {
      // The server pauses and answers; the pause screen stops the game clock.
      SendPauseGame();
      for (int wait = 0; wait < 100 && !world.Paused; ++wait) Frame();
      ASSERT_EQ(world.Paused, 1);
      paused = true;
      const int32_t timeLeft = world.KickVotes[0].TimeLeft;
      const int32_t hour = world.GameHours;
      pausedAt = world.Now();
      for (int still = 0; still < 150; ++still, ++pausedFrames) Frame();
      EXPECT_EQ(world.Now(), pausedAt);
      EXPECT_EQ(world.GameHours, hour);
      ASSERT_FALSE(world.KickVotes.empty());
      EXPECT_EQ(world.KickVotes[0].TimeLeft, timeLeft) << "a countdown moved while paused";
      SendResumeGame();
      for (int wait = 0; wait < 100 && world.Paused; ++wait) Frame();
      resumed = world.Paused == 0;
      // Both clocks stood still for the same time.
      EXPECT_EQ(world.Now() - static_cast<uint32_t>(world.GameStartTime),
                game->Now() - static_cast<uint32_t>(game->ClockStart));
    }
    if (PlayGameHour() % 24 == 0 && PlayGameHour() > 0) {
      sawHour24 = true;
      EXPECT_EQ(gStockPhase, 7) << "hour " << PlayGameHour();
    }
    // Once an hour, as soon as both sides count it and the client has played every event.
    const bool caughtUp = world.PlayStep == world.EventStamp && gMessageQueue.empty();
    if (world.GameHours == lastHour || !caughtUp ||
        static_cast<int32_t>(game->HourCounter - game->HourBase) != world.GameHours)
      continue;
    lastHour = world.GameHours;
    ++hourChecks;
    ASSERT_EQ(MarketDifferences(world, *game), "") << "game hour " << world.GameHours;
    auctionHours += world.SeatPlayers[0]->AuctionSlots[0].Kind != localserver::kAuctionEmpty;
  }
  // The auction ran, took the bid and sold: the tool is seat 1's and the points seat 0's, on both sides.
  EXPECT_GT(auctionHours, 0);
  for (int seat : {0, 1}) {
    const cPLAYER* character = world.SeatPlayers[static_cast<size_t>(seat)];
    const localserver::cPLAYER* server = game->Players[static_cast<size_t>(seat)];
    EXPECT_EQ(character->Block.ToolSlots[0], server->PlayerBlock.ToolSlots[0]) << "seat " << seat;
    EXPECT_EQ(character->Block.Points, server->PlayerBlock.Points) << "seat " << seat;
  }
  EXPECT_EQ(world.SeatPlayers[1]->Block.ToolSlots[0], kAuctionedTool);
  std::printf(
      "%d game hours compared, %d market days, %d with an auction, %d frames with two events waiting, %d "
      "paused frames; %u ms played; the world's hour count ran up to %u ms ahead of the server's\n",
      hourChecks, marketDays, auctionHours, crowdedFrames, pausedFrames, world.Now() - start, worldLead);
  EXPECT_GT(hourChecks, 20);
  EXPECT_GT(crowdedFrames, 0);
  EXPECT_GT(marketDays, 1);
  EXPECT_TRUE(paused && resumed);
  EXPECT_TRUE(sawHour24);
}

// The default set-up with the computer playing every seat, the local one too (its prompts go to the computer
// as a computer seat's do), from several starts, to the last minute of its hour: in most of them the local
// seat owns land within its first ten game minutes and is still in the game at the end.
TEST_F(LongGameTest, TheLocalSeatPlayedByTheComputerBuysLandEarlyAndLastsTheHour) {
  constexpr int kStarts = 5;
  constexpr uint32_t kFirstMinutesMs = 10 * 60 * 1000;
  constexpr uint32_t kLastMinuteMs = 59 * 60 * 1000;
  int earlyBuyers = 0, stayers = 0;
  for (int run = 0; run < kStarts; ++run) {
    SCOPED_TRACE("start " + std::to_string(run));
    if (run > 0) {
      TearDown();
      SetUp();
    }
    // Another start time, so other random seeds on the server.
    for (int frame = 0; frame < 37 * run; ++frame) Frame();
    StartGame();
    cGameWorld& world = *gGameWorld;
    ASSERT_NE(world.GameStartTime, 0) << "the game never started";
    ASSERT_NE(world.LocalPlayer, nullptr);
    world.LocalPlayer->Block.ComputerFlag = 1;
    gKinds.clear();
    const uint32_t start = world.Now();
    uint32_t boughtAt = 0;
    // The notes that come up (news, gods) hold the local seat until closed: a key closes them, every other
    // frame while one is open.
    engine::cKEYBOARD keyboard;
    engine::gKeyboardObj = &keyboard;
    bool pressed = false;
    bool stayed = true;
    while (world.Now() - start < kLastMinuteMs && gBoardTask && stayed) {
      // The walk's end gives a computer seat its next turn, the local seat's only a new pose: the computer
      // may move it again whenever it stands at rest.
      if (AtRest(*world.LocalPlayer)) world.LocalPlayer->AiTurn.MayMove = 1;
      pressed = !pressed && gOpenDialogCount > 0;
      if (pressed) keyboard.PushKey(' ');
      Frame();
      const localserver::cPLAYER* local = ServerPlayer(world.LocalSeat);
      stayed = local && local->Active;
      if (!boughtAt && local && local->LotsOwned > 0) boughtAt = world.Now() - start;
    }
    engine::gKeyboardObj = nullptr;
    EXPECT_FALSE(EventDialogOpen()) << "the computer's seat got a dialog";
    for (int seat = 0; stayed && seat < kSeats; ++seat) {
      const localserver::cPLAYER* server = ServerPlayer(seat);
      if (!server) continue;
      std::printf("seat %d: %s, cash %d deposit %d lots %d\n", seat, server->Active ? "in" : "out",
                  server->PlayerBlock.Cash, server->PlayerBlock.Deposit, server->LotsOwned);
    }
    std::printf("start %d: the local seat bought land at %u ms, %s at %u ms; refusals for want of cash: %d\n",
                run, boughtAt, stayed ? "still in" : "out", world.Now() - start, gKinds[58]);
    earlyBuyers += boughtAt > 0 && boughtAt < kFirstMinutesMs;
    stayers += stayed;
  }
  EXPECT_GT(earlyBuyers, kStarts / 2);
  EXPECT_GT(stayers, kStarts / 2);
}

}  // namespace
}  // namespace client::test
