// The test base of the panels and pickers.
#include "picker_fixture.h"

#include <cstring>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/play_dialogs.h"
#include "client/panels/panel_hooks.h"
#include "client/pickers/picker_hooks.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/game_action_record.h"
#include "localserver/protocol/game_records.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "testing/sample_world.h"

namespace client::test {

// Prints every field of a use in a fixed order, so a failed comparison of sUse values in a test
// reads as plain numbers.
std::ostream& operator<<(std::ostream& out, const sUse& use) {
  return out << "{kind " << use.Kind << " code " << use.Code << " slot " << use.Slot << " target "
             << use.Target << " " << use.A << " " << use.B << "}";
}

// The banks, font, mouse and keyboard belong to the fixture's unique_ptrs and are only lent to the
// globals; TearDown clears each global before it frees the object behind it.
void cPickerTest::SetUp() {
  cBoardStartTest::SetUp();
  const auto picData = testing_support::SampleWorld() / "PicData";
  rezado_ = std::make_unique<engine::cBANKREAD>((picData / "RezadoZarivo.qrx").string().c_str());
  caculator_ = std::make_unique<engine::cBANKREAD>((picData / "Caculator.qrx").string().c_str());
  gRezadoZarivoBank = rezado_.get();
  gCaculatorBank = caculator_.get();
  font_ = std::make_unique<engine::cFONT>(nullptr, nullptr);
  engine::gDefaultFont = font_.get();
  mouse_ = std::make_unique<engine::cMOUSE>();
  engine::gMouseObj = mouse_.get();
  keyboard_ = std::make_unique<engine::cKEYBOARD>();
  engine::gKeyboardObj = keyboard_.get();
  InstallPickerHooks();
  InstallPanelHooks();
  ASSERT_TRUE(StartLocalGame(7000));
  list_->Frame();
  local_ = gGameWorld->LocalPlayer;
  ASSERT_NE(local_, nullptr);
  // High level, energy and points leave costs out of the way, and -1 in every card and tool slot
  // gives the empty hand.
  local_->Block.Level = 99;
  local_->Block.Energy = 255;
  local_->Block.Points = 999;
  for (int32_t& slot : local_->Block.CardSlots) slot = -1;
  for (int32_t& slot : local_->Block.ToolSlots) slot = -1;
  // Requests sent while the game started are dropped, so Uses reports only what the test itself
  // caused.
  sent_.clear();
}

// Dialogs are closed, and one frame is run so the closing takes effect, only while a task list
// exists.
void cPickerTest::TearDown() {
  if (list_) {
    CloseAllPlayDialogs();
    list_->Frame();
  }
  ResetPickers();
  ResetPanels();
  engine::gKeyboardObj = nullptr;
  keyboard_.reset();
  engine::gMouseObj = nullptr;
  mouse_.reset();
  // Each global is nulled before its object goes, so nothing is left pointing at freed memory;
  // font and banks outlive the base teardown.
  gRezadoZarivoBank = gCaculatorBank = nullptr;
  gOpenDialogCount = 0;
  cBoardStartTest::TearDown();
  engine::gDefaultFont = nullptr;
  font_.reset();
  caculator_.reset();
  rezado_.reset();
}

// Keys are down for this one frame only: afterwards every key state is zeroed, so a key pressed in
// one call never carries into the next.
void cPickerTest::Frame(std::initializer_list<int> keys, uint32_t over) {
  for (int key : keys) keyboard_->KeyState[key] = 0x80;
  mouse_->idUnderPointer = over;
  list_->Frame();
  for (uint8_t& state : keyboard_->KeyState) state = 0;
}

// A click takes two frames: the first with the left button down over the id, the second with it
// up.
void cPickerTest::Click(uint32_t id) {
  mouse_->idUnderPointer = id;
  mouse_->buttons = engine::kMouseLeftButton;
  list_->Frame();
  mouse_->idUnderPointer = id;
  mouse_->buttons = 0;
  list_->Frame();
}

// View coordinates become mouse coordinates by adding the values the board task's XPointer and
// YPointer point at; view (100, 50) with those at (20, 10) gives the mouse (120, 60).
void cPickerTest::PointAt(int32_t viewX, int32_t viewY) {
  mouse_->x = viewX + *gBoardTask->XPointer;
  mouse_->y = viewY + *gBoardTask->YPointer;
}

std::pair<int32_t, int32_t> cPickerTest::ViewPointOf(int32_t x, int32_t y) {
  return {x * mapdoc::kCellStepX - gGameWorld->ViewLeft(), y * mapdoc::kCellStepY - gGameWorld->ViewTop()};
}

// Scans row by row, skipping a two-cell border at the top and left and the last row and column. It
// returns the first grid cell whose view point lies within 60..560 by 60..400, whose face is road
// and whose symbol is 0; {-1, -1} when there is none.
std::pair<int32_t, int32_t> cPickerTest::FreeRoadInView() {
  cZANDMAP& map = *gGameWorld->Map;
  for (int32_t y = 2; y < map.Grid.height - 1; ++y) {
    for (int32_t x = 2; x < map.Grid.width - 1; ++x) {
      if (!map.Grid.Contains(x, y)) continue;
      const auto [vx, vy] = ViewPointOf(x, y);
      if (vx < 60 || vy < 60 || vx > 560 || vy > 400) continue;
      const mapdoc::sMapDataCell face{map.MapData[map.Grid.CellIndex(x, y)]};
      if (face.IsRoad() && *map.SymAt(x, y) == 0) return {x, y};
    }
  }
  return {-1, -1};
}

// Raw records are copied into their structs by kind. Game actions are kept only for codes 60, 70
// and 80 and the local seat, which code 60 takes from the caster and the others from the user.
// Transactions are kept for the local seat, their fields placed in sUse's order.
std::vector<sUse> cPickerTest::Uses() const {
  std::vector<sUse> uses;
  for (const sSent& sent : sent_) {
    if (sent.Kind == localserver::sGameAction::kKind) {
      localserver::sGameAction action{};
      std::memcpy(&action, sent.Bytes.data(), sizeof action);
      if (action.Code != 60 && action.Code != 70 && action.Code != 80) continue;
      const int seat = action.Code == 60 ? action.Skill.CasterSeat : action.A.UserSeat;
      if (seat != local_->Seat) continue;
      uses.push_back({sent.Kind, action.Code, action.A.Slot, action.A.Values[0], action.A.Values[1],
                      action.A.Values[2]});
    } else if (sent.Kind == localserver::sTransaction::kKind) {
      localserver::sTransaction record{};
      std::memcpy(&record, sent.Bytes.data(), sizeof record);
      if (record.Seat != local_->Seat) continue;
      uses.push_back(
          {sent.Kind, record.TransactionKind, record.Code, record.Argument, record.Value1, record.Value2});
    }
  }
  return uses;
}

// Walks from the back task toward the front and keeps only the tasks that are popup notes.
std::vector<std::string> cPickerTest::Notes() const {
  std::vector<std::string> texts;
  for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
    if (cPopupNote* note = PopupNoteOf(task)) texts.push_back(note->Text);
  }
  return texts;
}

cPLAYER* cPickerTest::SeatPlayer(int seat) {
  return gGameWorld->SeatPlayers[static_cast<size_t>(seat)];
}

// Changes the world's first lot in place and returns it; nullptr when the world has no lots.
cBUILDIN* cPickerTest::SomeLot(uint32_t level) {
  cBUILDIN* lot = gGameWorld->Lots.List.Head();
  if (!lot) return nullptr;
  lot->Level = level;
  lot->Owner = -1;
  lot->StateFlags = 0;
  return lot;
}

// Writes into the world's own skill entry, so the change lasts for the rest of the test.
void cPickerTest::PayableSkill(int32_t skill) {
  localserver::sSkillInfo& info = gGameWorld->Skills[static_cast<size_t>(skill)];
  info.Enabled = 1;
  info.Level = 1;
  info.StaminaCost = 10;
  info.PointsCost = 10;
}

}  // namespace client::test
