// The slot-name row of the board screen.
#include "client/play/slot_names.h"

#include <array>
#include <cstring>

#include "client/play/board_frames.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/display/text_style.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/world/rule_tables.h"
#include "platform/key_numbers.h"

namespace client {

namespace {

constexpr int kRowSlots = 7;
constexpr int32_t kHeaderX = 65;
constexpr int32_t kHeaderY = 160;
constexpr int32_t kNameY = 195;
constexpr const char* kHeader = "1      2      3      4      5      6      7";
constexpr engine::sTextStyle kNameStyle = {16, 16, 0, 0, 38, 0, 0, 0xFF8000, 0, 0xFFFF, 0, 0, 0};
constexpr engine::sTextStyle kHeaderStyle = {24, 24, 0, 0, 38, 0, 0, 0xFF8000, 0, 0xFFFF, 0, 0, 0};

struct sSlotNameRow {
  engine::cLAYER* Header = nullptr;
  std::array<engine::cLAYER*, kRowSlots> Names{};
};
// The program has one row. HideRow and ShowRow use whatever pointers this holds, so
// ForgetSlotNameRow must clear it once the task's layers are gone.
sSlotNameRow gRow;

void HideRow() {
  if (gRow.Header) gRow.Header->Show(false);
  for (engine::cLAYER* layer : gRow.Names) {
    if (layer) layer->Show(false);
  }
}

// The names of seven slots from the first; a negative slot hides its layer.
void ShowRow(const int32_t* slots, bool tools) {
  const cGameWorld& world = *gGameWorld;
  if (gRow.Header) {
    gRow.Header->Show(true);
    engine::cTASK* task = gRow.Header->Task;
    // Reads the header layer's Task without a null check.
    if (task->LastLayer != gRow.Header) gRow.Header->PlaceBeside(task->LastLayer, 1);
  }
  for (int k = 0; k < kRowSlots; ++k) {
    engine::cLAYER* layer = gRow.Names[static_cast<size_t>(k)];
    if (!layer) continue;
    // slots points at the page's first slot, and seven entries are read from it.
    const int32_t kind = slots[k];
    const int kinds = tools ? localserver::kToolKinds : localserver::kCardKinds;
    // The valid range depends on the table: tool kinds for tools, card kinds for cards. An empty
    // slot or an unknown kind hides its layer.
    if (kind < 0 || kind >= kinds) {
      layer->Show(false);
      continue;
    }
    const uint32_t name =
        tools ? world.Tools[static_cast<size_t>(kind)].Name : world.Cards[static_cast<size_t>(kind)].Name;
    const char* text = localserver::RuleText(name);
    layer->SetText(SlotNameX(k, std::strlen(text)), kNameY, text);
    layer->Show(true);
  }
}

// The card panel's page (0 slots 0-6, 1 slots 7-13).
int PageOf(int (*page)()) {
  // With no hook filled, page 0 is used.
  return page && page() == 1 ? 1 : 0;
}

}  // namespace

// Examples: slot 0 with 3 bytes gives 84 + 24 - 46 = 62. Slot 6 with 8 bytes gives 588 + 0 - 46 =
// 542. A name of 1 byte, or of 8 or more, gets no shift.
int32_t SlotNameX(int slot, size_t bytes) {
  // 16 pixels times 1.5, 1.0 or 0.5.
  int32_t shift = 0;
  if (bytes >= 2 && bytes <= 3) {
    shift = 24;
  } else if (bytes >= 4 && bytes <= 5) {
    shift = 16;
  } else if (bytes >= 6 && bytes <= 7) {
    shift = 8;
  }
  return 84 * (slot + 1) + shift - 46;
}

void MakeSlotNameRow(engine::cTASK* task) {
  gRow.Header = task->NewLayer();
  if (gRow.Header) {
    gRow.Header->SetText(kHeaderX, kHeaderY, kHeader);
    gRow.Header->NormalStyle = &kHeaderStyle;
  }
  for (engine::cLAYER*& layer : gRow.Names) {
    layer = task->NewLayer();
    if (!layer) continue;
    layer->SetText(0, kNameY, "");
    layer->NormalStyle = &kNameStyle;
  }
  // The row stays hidden until UpdateSlotNameRow sees exactly one of Control and Alt held.
  HideRow();
}

void UpdateSlotNameRow() {
  const cPLAYER* local = gGameWorld->LocalPlayer;
  const bool control =
      engine::KeyHeld(platform::kKeyLeftControl) || engine::KeyHeld(platform::kKeyRightControl);
  const bool alt = engine::KeyHeld(platform::kKeyLeftAlt) || engine::KeyHeld(platform::kKeyRightAlt);
  // control equals alt when neither key is held or both are held. Either case hides the row, as
  // does having no local player.
  if (!local || control == alt) {
    HideRow();
    return;
  }
  if (control) {
    // Page 1 moves the pointer on by seven, so slots 7-13 are shown.
    ShowRow(local->Block.ToolSlots + kRowSlots * PageOf(gBoardFrameHooks.ToolPage), true);
  } else {
    ShowRow(local->Block.CardSlots + kRowSlots * PageOf(gBoardFrameHooks.CardPage), false);
  }
}

void ForgetSlotNameRow() {
  // Nulls every pointer, so HideRow and ShowRow then skip each layer and the header.
  gRow = {};
}

}  // namespace client
