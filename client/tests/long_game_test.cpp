// A developer-start game on the larger sample map played for several game minutes on the virtual clock
// through the real start and board tasks and the local server's rules, linked into the test in place of the
// library so that its state can be read. A driver sends move commands for idle seats through the send layer;
// whenever the server is quiet the play step catches up with the event stamp, and every character at rest
// stands on the cell the server holds for it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "client/app/game_hooks.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/net/game_action_sends.h"
#include "client/net/local_client_listener.h"
#include "client/net/local_game_start.h"
#include "client/net/local_server_exports.h"
#include "client/net/message_queue.h"
#include "client/play/board_task.h"
#include "client/play/game_start_task.h"
#include "client/players/character_events.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/display/page.h"
#include "engine/tasks/task_list.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/game_records.h"
#include "localserver/world/board_list_objects.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSeats = 4;
constexpr uint32_t kFrameMs = 33;
constexpr uint32_t kGameMs = 4 * 60 * 1000;
// The driver rests for a while now and then, so that the server goes quiet.
constexpr uint32_t kPlayMs = 30000;
constexpr uint32_t kRestMs = 8000;
// The server is quiet once the event stamp has stood this long; the play step must have caught up then.
constexpr uint32_t kQuietMs = 3000;
// A command the server did not answer with a walk is sent again after this long.
constexpr uint32_t kRetryMs = 3000;
constexpr uint8_t kMoveCommand = 10;
constexpr int kSeatOffset = 10;

// Records the local server sent, counted on their way to the game's receiver.
int gServerRecords = 0;

void CountedReceive(uint32_t kind, const void* record) {
  ++gServerRecords;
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

// Nothing left to replay for the character: no walk, ride or jump, no active node.
bool AtRest(const cPLAYER& character) {
  const sCharacterWalk& walk = character.Walk;
  return !walk.Walking && walk.RideState == sCharacterWalk::kOnFoot && walk.JumpPhase < 0 && !walk.Carried &&
         !character.Events.ActiveHead();
}

// Plays the seats that this machine runs: one move card whenever a character stands idle.
class cMoveDriver {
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
      if (play.Sent && now - play.SentAt < kRetryMs) continue;
      const int slot = SlotToPlay(*character);
      localserver::sCheckedRequest19& command = world.Messages.PlayerCommand;
      command.PixelX = static_cast<int16_t>(character->PixelX);
      command.PixelY = static_cast<int16_t>(character->PixelY);
      command.MustBeZero = 0;
      command.SeatPlus10 = static_cast<uint8_t>(seat + kSeatOffset);
      command.Command = kMoveCommand;
      for (int i = 0; i < 3; ++i)
        command.Slots[static_cast<size_t>(i)] = static_cast<int8_t>(i == slot ? 0 : -1);
      SendWorldBlock(localserver::sCheckedRequest19::kKind);
      play.Sent = true;
      play.SentAt = now;
      ++play.Commands;
    }
  }
  int Commands(int seat) const { return seats_[static_cast<size_t>(seat)].Commands; }

 private:
  struct sSeatPlay {
    bool Sent = false;
    uint32_t SentAt = 0;
    int Commands = 0;
  };
  std::array<sSeatPlay, kSeats> seats_{};
};

class LongGameTest : public cNetTest {
 protected:
  void SetUp() override {
    cNetTest::SetUp();
    folder_ = std::make_unique<cScratchFolder>("long_game");
    const fs::path data = fs::path(ZANDOR_BINARY_DIR) / "data";
    for (const char* sub : {"PicData/Themes", "MapData", "News"}) {
      fs::create_directories(sub);
      fs::copy(data / sub, sub, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    basePictures_ = std::make_unique<engine::cBANKREAD>((data / "PicData" / "BasePic.qrx").string().c_str());
    gBasePicBank = basePictures_.get();
    page_.reset(engine::cPAGE::CreateOffscreen(640, 480, 0, nullptr));
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page_.get());
    InstallGameHooks();
    // Records go to the server linked in; its replies are counted on their way back.
    passToServer_ = true;
    gServerRecords = 0;
    // The program a second after its start: the link's heartbeat schedule starts at clock 0, and a link made
    // later first makes up the beats since then, one per frame, with the server's pieces racing ahead.
    clock_->Set(1000);
    Destroy_Local_Server();
    Create_Local_Server(&CountedReceive);
  }
  void TearDown() override {
    cLocalClientListener::Delete();
    list_.reset();
    Destroy_Local_Server();
    page_.reset();
    gBasePicBank = nullptr;
    basePictures_.reset();
    cNetTest::TearDown();
    folder_.reset();
  }

  void Frame() {
    clock_->Advance(kFrameMs);
    list_->Frame();
  }

  // The developer start through the start task and the board's waiting frames to the server's start.
  void StartGame() {
    StartDeveloperGame({"Harbour", kSeats});
    for (int frame = 0; frame < 600 && gGameWorld->GameStartTime == 0; ++frame) Frame();
  }

  std::unique_ptr<cScratchFolder> folder_;
  std::unique_ptr<engine::cBANKREAD> basePictures_;
  std::unique_ptr<engine::cPAGE> page_;
  std::unique_ptr<engine::cTASKLIST> list_;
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

// Pieces meet and knock each other aside all along. The gods stay away (the server's appearance times are
// put off before any appears): their arrivals and what they do to a character come with the god events.
TEST_F(LongGameTest, ReplayKeepsUpWithTheServerForMinutes) {
  StartGame();
  cGameWorld& world = *gGameWorld;
  ASSERT_NE(gBoardTask, nullptr);
  ASSERT_NE(world.GameStartTime, 0) << "the game never started";
  localserver::cGameState* game = localserver::gGameState;
  ASSERT_NE(game, nullptr);
  for (const localserver::cNPC* god : game->Gods) ASSERT_TRUE(!god || !god->Shown) << "a god came early";
  for (localserver::sGodInfo& row : game->GodTable) row.Word[4] = 1 << 30;

  cMoveDriver driver;
  std::array<int, kSeats> restChecks{};
  int quietChecks = 0;
  int32_t lastStamp = world.EventStamp;
  uint32_t stampSince = world.Now();
  const uint32_t start = world.Now();
  while (world.Now() - start < kGameMs && gBoardTask) {
    const uint32_t played = world.Now() - start;
    driver.Frame(world, played % (kPlayMs + kRestMs) >= kPlayMs);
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
  for (int seat = 0; seat < kSeats; ++seat) {
    EXPECT_GT(driver.Commands(seat), 0) << seat;
    EXPECT_GT(restChecks[static_cast<size_t>(seat)], 0) << seat;
  }
  EXPECT_GT(gServerRecords, 0);
}

}  // namespace
}  // namespace client::test
