// The sample board world of the benchmarks and the fuzz target, set up as a game starts.
#include "client/tests/sample_board.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "client/app/game_hooks.h"
#include "client/board/board_loading.h"
#include "client/board/board_map.h"
#include "client/core/backdrop.h"
#include "client/core/shell_state.h"
#include "client/net/receive_entries.h"
#include "client/play/board_task.h"
#include "client/players/board_setup.h"
#include "client/players/player.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/path_map.h"
#include "testing/sample_world.h"

namespace client::test {

namespace fs = std::filesystem;

// Builds the folder name from the given name and the process id, so two processes running the same
// test each get a folder of their own; the earlier working folder is kept so the destructor can go
// back to it.
cSampleDataCopy::cSampleDataCopy(const char* name) {
  folder_ = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
  previous_ = fs::current_path();
  testing_support::CopySampleWorld(folder_, {"PicData/Themes", "PicData/ManData", "MapData"});
  // The backdrops where the data set has them.
  for (const sBackdropFile& backdrop : kBackdropFiles) {
    const std::string file = platform::ToSlashes(backdrop.Path);
    // The error_code form of copy_file reports a file the data set lacks into `missing` instead of
    // throwing, and the loop goes on to the next backdrop.
    std::error_code missing;
    fs::copy_file(testing_support::SampleWorld() / file, folder_ / file, fs::copy_options::overwrite_existing,
                  missing);
  }
  fs::current_path(folder_);
}

cSampleDataCopy::~cSampleDataCopy() {
  // Goes back to the earlier folder before removing the copy, so the process is not left working
  // inside a removed folder.
  fs::current_path(previous_);
  fs::remove_all(folder_);
}

// data_ is declared first and so built first: the working folder is already the scratch copy when
// the world loads its tables and map.
cSampleBoard::cSampleBoard(const char* name, int characters, bool onBoardTask) : data_(name) {
  InstallGameHooks();
  world_.LoadStaticTables();
  std::strcpy(world_.Scenario.ThemeName, "Normal");
  std::strcpy(world_.RoomData.MapFile, "Harbour.ymd");
  // The room's seats, all human, seat 0 the local one; the real set-up puts them on the start flags.
  world_.RoomData.SeatCount = std::clamp(characters, 0, kSeatCount);
  for (int seat = 0; seat < world_.RoomData.SeatCount; ++seat) {
    sWorldSeat& entry = world_.Seats[static_cast<size_t>(seat)];
    entry.Seat = static_cast<uint8_t>(seat);
    entry.Kind = 0;
    std::snprintf(entry.Name, sizeof entry.Name, "P%d", seat);
  }
  // Loading and set-up are left to the board task here.
  if (onBoardTask) {
    RegisterBoardTask();
    return;
  }
  // A failed load drops the map, so Loaded() reports false.
  if (!LoadBoard()) {
    world_.Map.reset();
    return;
  }
  SetUpBoard();
}

cSampleBoard::~cSampleBoard() {
  if (gBoardTask) gBoardTask->TaskList->DeleteTask(gBoardTask);
  world_.Reset();
}

namespace {

// Packs a command for a character: its pixel position cut to 16 bits, its seat carried as seat +
// 10, and `end` as the arrival time.
localserver::sCheckedRequest19 CommandOf(const cPLAYER& character, uint8_t kind, uint32_t end) {
  localserver::sCheckedRequest19 command{};
  command.ArrivalTime = static_cast<int32_t>(end);
  command.PixelX = static_cast<int16_t>(character.PixelX);
  command.PixelY = static_cast<int16_t>(character.PixelY);
  command.SeatPlus10 = static_cast<uint8_t>(character.Seat + 10);
  command.Command = kind;
  return command;
}

}  // namespace

void cSampleBoard::OrderContinue(int seat) {
  const cPLAYER* character = world_.SeatPlayers[static_cast<size_t>(seat)];
  if (!character) return;
  // Kept within 0 to 127 so the count fits the signed byte of the first slot; 4 steps left end the
  // walk 2000 ms from now.
  const int32_t steps = std::clamp(character->Walk.StepsLeft, 0, 127);
  localserver::sCheckedRequest19 command =
      CommandOf(*character, 26, world_.Now() + static_cast<uint32_t>(steps) * 500u);
  command.Slots[0] = static_cast<int8_t>(steps);
  OnWorldMessage(localserver::sCheckedRequest19::kKind, &command);
}

void cSampleBoard::OrderWalk(int seat, int steps, uint32_t seed, int32_t ms) {
  const cPLAYER* character = world_.SeatPlayers[static_cast<size_t>(seat)];
  if (!character) return;
  localserver::sCheckedRequest19 command =
      CommandOf(*character, 10, world_.Now() + static_cast<uint32_t>(ms));
  command.Time = static_cast<int32_t>(seed);
  int32_t left = std::clamp(steps, 1, 27);
  // Splits the steps into cards of at most 9: 20 gives 9, 9, 2, and any later slot, left at 0, is
  // marked -1.
  for (int8_t& card : command.Slots) {
    card = static_cast<int8_t>(std::min(left, 9));
    left -= card;
    if (card == 0) card = -1;
  }
  OnWorldMessage(localserver::sCheckedRequest19::kKind, &command);
}

void cSampleBoard::OrderNextWalks(uint32_t* walks) {
  for (int seat = 0; seat < kSeatCount; ++seat) {
    const cPLAYER* character = world_.SeatPlayers[static_cast<size_t>(seat)];
    // A character with an event running is given no walk.
    if (!character || character->Events.ActiveHead()) continue;
    if (character->Walk.Walking && character->Walk.Stop) {
      OrderContinue(seat);
      continue;
    }
    if (character->Walk.Walking) continue;
    // Steps run from 9 to 27; *walks = 5 gives 14 steps over 7000 ms.
    const int steps = 9 + static_cast<int>(*walks % 19);
    OrderWalk(seat, steps, *walks * 2654435761u, steps * 500);
    ++*walks;
  }
}

}  // namespace client::test
