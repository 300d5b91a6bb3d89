/*
 * Sets up the world the player-rule tests share, plus the helpers they call. The constructor
 * resets the shell state, loads the static tables, sets the clock base and lays a plain 40 x 40
 * map. Its last step makes a task list without a timer, which Notes walks for popup notes. The
 * destructor resets the world, clears the hooks and the dialog count, and frees the list before
 * resetting the shell state again.
 */
#include "client/tests/player_rules_fixture.h"

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/core/shell_state.h"
#include "client/net/waiting_rooms.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/ui/popup_note.h"
#include "engine/tasks/task.h"
#include "mapdoc/map_cells.h"

namespace client::test {

PlayerRulesTest::PlayerRulesTest() : clock_(300000), folder_("player_rules_test") {
  ResetShellState();
  world_.LoadStaticTables();
  world_.ClockBase = 100000;
  world_.Map = PlainMap(40, 40);
  list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
}

PlayerRulesTest::~PlayerRulesTest() {
  world_.Reset();
  gPlayerHooks = {};
  gOpenDialogCount = 0;
  list_.reset();
  ResetShellState();
}

cPLAYER* PlayerRulesTest::Seated(int seat, int32_t x, int32_t y) {
  auto* player = new cPLAYER(0, x, y, 0, 0, "Seat");
  player->Seat = seat;
  player->Block.Condition = -1;
  player->Block.God = -1;
  player->Block.Follower = -1;
  player->Block.OwnTeam = -1;
  world_.SeatPlayers[static_cast<size_t>(seat)] = player;
  return player;
}

std::vector<std::string> PlayerRulesTest::Notes() const {
  std::vector<std::string> texts;
  for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
    if (cPopupNote* note = PopupNoteOf(task)) texts.push_back(note->Text);
  }
  return texts;
}

void PlayerRulesTest::ExpectOnlyNote(const std::vector<std::string>& notes, const std::string& want) {
  if (want.empty()) {
    EXPECT_TRUE(notes.empty());
    return;
  }
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], want);
}

void PlayerRulesTest::Road(int32_t x, int32_t y, uint32_t exits, uint32_t blocked) {
  // The word is the road bit, the exits shifted to bit 12 and the blocked bits to bit 24, so
  // Road(x, y, 0b0100) stores kRoadBit | 0x4000.
  world_.Map->MapData[world_.Map->Grid.CellIndex(x, y)] =
      mapdoc::sMapDataCell::kRoadBit | exits << 12 | blocked << 24;
}

uint32_t PlayerRulesTest::PlayersOn(int32_t x, int32_t y) {
  // The player count sits in the top 16 bits of the symbol word: 0x10000 reads as 1, 0x20000 as 2.
  return mapdoc::sMapSymCell{*world_.Map->SymAt(x, y)}.word >> 16;
}

cITEM* PlayerRulesTest::Vehicle() {
  return world_.Items.List.Head();
}

}  // namespace client::test
