// The ready screen.
#include "client/play/ready_screen.h"

#include <array>
#include <cstring>
#include <memory>

#include "client/board/board_view.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/net/waiting_rooms.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {

// Holds whatever NewTask returned, so it is null if making the task failed. ReadyClose clears it
// when the screen closes.
engine::cTASK* gReadyScreenTask = nullptr;

namespace {

// The shown byte of a seat: waiting, ready shown, left, left shown.
constexpr uint8_t kShownWaiting = 0;
constexpr uint8_t kShownReady = 1;
// ReadyCreate leaves a seat already at this mark as it is, so ReadyRun can still turn it into
// kShownLeftShown and show portrait frame 2.
constexpr uint8_t kShownLeft = 2;
constexpr uint8_t kShownLeftShown = 3;
constexpr int32_t kPanelFrame = 2;
constexpr int32_t kHalfTransparent = 128;
// A name's offsets from its portrait's place: kNameDy is added to the portrait's y, and kNameDx is
// used through PortraitNameX.
constexpr int32_t kNameDx = 250;
constexpr int32_t kNameDy = 130;

// The places by player count, one row of n entries per count, n from 1.
// clang-format off
constexpr sPortraitPlace kPlaces[] = {
    {80, 124},
    {80, 42}, {80, 206},
    {80, 42}, {-79, 206}, {240, 206},
    {80, 42}, {-79, 124}, {80, 206}, {240, 124},
    {80, 42}, {-79, 124}, {0, 247}, {160, 247}, {240, 124},
    {0, 1}, {-79, 124}, {0, 247}, {160, 247}, {240, 124}, {160, 1},
    {0, 1}, {-79, 124}, {0, 247}, {160, 247}, {240, 124}, {160, 1}, {80, 124},
    {0, 1}, {-159, 83}, {-159, 247}, {0, 329}, {160, 329}, {320, 247}, {320, 83}, {160, 1},
    {0, 1}, {-159, 83}, {-159, 247}, {0, 329}, {160, 329}, {320, 247}, {320, 83}, {160, 1}, {80, 124},
    {0, 1}, {-159, 83}, {-159, 247}, {0, 329}, {160, 329}, {320, 247}, {320, 83}, {160, 1}, {0, 165}, {160, 165},
    {-159, 1}, {0, 1}, {160, 1}, {320, 1}, {-79, 124}, {80, 124}, {240, 124}, {-159, 247}, {0, 247}, {160, 247},
    {320, 247},
    {-159, 1}, {0, 1}, {160, 1}, {-79, 42}, {80, 42}, {240, 42}, {-79, 206}, {80, 206}, {240, 206}, {0, 247},
    {160, 247}, {320, 247},
};
// clang-format on
static_assert(std::size(kPlaces) == 12 * 13 / 2);

// Owned by the task through its User pointer, from OpenReadyScreen until ReadyClose deletes it.
// The layer arrays are indexed by seat, not by list order. An entry stays null for a seat without
// a player, or when NewLayer fails.
struct sReadyScreen {
  std::array<engine::cLAYER*, kSeatCount> Portraits{};
  std::array<engine::cLAYER*, kSeatCount> Names{};
  engine::cLAYER* Panel = nullptr;
  // Kept in the screen so the name layers' NormalStyle pointers stay valid until ReadyClose
  // deletes the screen.
  engine::sTextStyle NameStyle{12, 12, 0, 0, 39, 0, 0, 0x080808, 0, 0xF7F7F7, 0, 0, 0};
};

// Valid only between the task's creation and ReadyClose, which deletes the screen and nulls User.
sReadyScreen* ScreenOf(engine::cTASK* task) {
  return static_cast<sReadyScreen*>(task->User);
}

// Returns no picture when the base bank is not loaded or the character index is past the portrait
// entries. The unsigned cast turns a negative index such as -1 into 0xFFFFFFFF, so the same check
// refuses it.
void* PortraitFrame(engine::cTASK* task, const cPLAYER& player, int32_t frame) {
  const uint32_t character = static_cast<uint32_t>(player.Block.CharacterIndex);
  if (!gBasePicBank || character >= kPortraitEntries) return nullptr;
  return task->GetPicture(gBasePicBank, kPortraitEntryBase + character, frame);
}

// The seat indexes the array unchecked, so callers test SeatOk first.
void ShowPortrait(engine::cTASK* task, const cPLAYER& player, int32_t frame) {
  engine::cLAYER* layer = ScreenOf(task)->Portraits[static_cast<size_t>(player.Seat)];
  if (layer) layer->SetPicture(PortraitFrame(task, player, frame));
}

bool SeatOk(const cPLAYER& player) {
  return player.Seat >= 0 && player.Seat < kSeatCount;
}

void ReadyCreate(engine::cTASK* task) {
  sReadyScreen& screen = *ScreenOf(task);
  cGameWorld& world = *gGameWorld;
  screen.Panel = task->NewLayer();
  if (screen.Panel) {
    screen.Panel->SetButton(
        0, gBasePicBank ? task->GetPicture(gBasePicBank, kReadyPanelEntry, kPanelFrame) : nullptr, nullptr,
        nullptr);
    screen.Panel->Effect.Level = kHalfTransparent;
  }
  const int32_t players = static_cast<int32_t>(world.Players.Count());
  for (cPLAYER* player = world.Players.Head(); player; player = player->Next()) {
    if (!SeatOk(*player)) continue;
    const size_t seat = static_cast<size_t>(player->Seat);
    uint8_t& shown = world.Seats[seat].Ready;
    // A computer player starts ready and a human starts waiting. A seat already marked left keeps
    // its mark.
    if (shown != kShownLeft) shown = player->Block.ComputerFlag ? kShownReady : kShownWaiting;
    // The count includes players whose seats SeatOk rejects. A seat at or past that count gets the
    // (0, 0) place.
    const sPortraitPlace place = PortraitPlace(players, player->Seat);
    engine::cLAYER* portrait = screen.Portraits[seat] = task->NewLayer();
    if (portrait) {
      portrait->X = place.X;
      portrait->Y = place.Y;
      // Frame 0 means waiting. A seat marked left also shows frame 1 here, until ReadyRun's first
      // step switches it to frame 2.
      portrait->SetPicture(PortraitFrame(task, *player, shown == kShownWaiting ? 0 : 1));
    }
    engine::cLAYER* name = screen.Names[seat] = task->NewLayer();
    if (name) {
      name->State |= engine::kLayerClipped;
      name->ClipWidth = kBoardViewWidth;
      name->ClipHeight = kBoardViewHeight;
      // Bounded by the array size, so an unterminated name still gets a length.
      const int32_t length = static_cast<int32_t>(strnlen(player->Name, sizeof player->Name));
      name->SetText(PortraitNameX(place.X, length), place.Y + kNameDy, player->Name);
      name->NormalStyle = &screen.NameStyle;
    }
  }
}

// Once the start signal is 1 and a start time has arrived, the task clears its run step and marks
// itself for deletion. It then takes no further steps.
void ReadyRun(engine::cTASK* task) {
  cGameWorld& world = *gGameWorld;
  if (world.StartSignal == 1 && world.Messages.GameStartRecord.GameStartTime != 0) {
    task->Run = nullptr;
    task->Flags |= engine::kTaskDeleteWhenDone;
    return;
  }
  for (cPLAYER* player = world.Players.Head(); player; player = player->Next()) {
    if (!SeatOk(*player)) continue;
    const size_t seat = static_cast<size_t>(player->Seat);
    uint8_t& shown = world.Seats[seat].Ready;
    // Only the change from waiting is drawn, so each portrait turns once. Computer players,
    // already ready from ReadyCreate, are not redrawn.
    if (world.ReadyFlags[seat] == 1 && shown == kShownWaiting) {
      shown = kShownReady;
      ShowPortrait(task, *player, 1);
    } else if (shown == kShownLeft) {
      // A seat that left counts as ready.
      shown = kShownLeftShown;
      world.ReadyFlags[seat] = 1;
      ShowPortrait(task, *player, 2);
    }
  }
}

// Frees the screen, gives input back to the board task and releases the start hold.
void ReadyClose(engine::cTASK* task) {
  delete ScreenOf(task);
  task->User = nullptr;
  if (gBoardTask) gBoardTask->Flags &= ~engine::kTaskNoInput;
  gReadyScreenTask = nullptr;
  ReleaseStartHold();
}

}  // namespace

// The row for n players starts at n(n-1)/2. For example, 3 players at seat 2 give index 3 + 2 = 5,
// which is {240, 206}. For 12 players the last index is 66 + 11 = 77, the table's end.
sPortraitPlace PortraitPlace(int32_t players, int32_t seat) {
  if (players < 1 || players > kSeatCount || seat < 0 || seat >= players) return {0, 0};
  return kPlaces[static_cast<size_t>(players * (players - 1) / 2 + seat)];
}

// Moves 6 pixels left per byte, and 6 more for an odd length. For x = 80: length 5 gives 80 + 244
// - 30 = 294, and length 4 gives 80 + 250 - 24 = 306.
int32_t PortraitNameX(int32_t x, int32_t length) {
  return x + (length % 2 ? kNameDx - 6 : kNameDx) - 6 * length;
}

// The unique_ptr frees the screen if NewTask fails. It is released to the task only when a task
// was made.
void OpenReadyScreen() {
  if (!engine::gTaskListObj || !gGameWorld) return;
  auto screen = std::make_unique<sReadyScreen>();
  if (gBoardTask) gBoardTask->Flags |= engine::kTaskNoInput;
  gReadyScreenTask = engine::gTaskListObj->NewTask(engine::kTaskModal, &ReadyCreate, &ReadyRun, &ReadyClose,
                                                   nullptr, screen.get());
  if (gReadyScreenTask) screen.release();
}

}  // namespace client
