// The play interface's frame step.
#include "client/play/play_tick.h"

#include <algorithm>

#include "client/dialogs/play_messages.h"
#include "client/net/game_hour.h"
#include "client/play/board_frame_hooks.h"
#include "client/play/game_events.h"
#include "client/play/item_uses.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "engine/input/keyboard.h"
#include "platform/key_numbers.h"

namespace client {

namespace {

constexpr int32_t kHoursPerDay = 24;
constexpr int32_t kHoursPerPhase = 3;
// The number keys of the skills (from key 1) and of the card and tool slots.
constexpr uint32_t kSkillKeys = 5;
constexpr uint32_t kSlotKeys = 7;
constexpr int32_t kMessageNoTool = 14;
constexpr int32_t kMessageNoCard = 13;
constexpr int kSlotsPerPage = 7;

bool Down(const engine::cKEYBOARD& keys, uint32_t key) {
  return (keys.KeyState[key] & 0x80) != 0;
}

// The day's high and low of every listed company that trades in the market.
void RecordDayRange() {
  const uint32_t phase = gStockPhase;
  for (localserver::sCompany& c : gGameWorld->Companies) {
    if (c.Bankrupt != 0) continue;
    c.HighPrice = std::max(c.HighPrice, c.PeriodPrice[phase]);
    c.LowPrice = std::min(c.LowPrice, c.PeriodPrice[phase]);
  }
}

void CountDown() {
  cGameWorld& world = *gGameWorld;
  for (cPLAYER* p = world.Players.Head(); p; p = p->Next()) {
    // As the server counts: only an auction with a bidder runs towards its sale.
    for (localserver::sAuctionSlot& slot : p->AuctionSlots) {
      if (slot.TimeLeft > 0 && slot.Price != -1 && slot.Bidder >= 0) --slot.TimeLeft;
    }
  }
  for (localserver::sKickVote& vote : world.KickVotes) {
    if (vote.TimeLeft > 0) --vote.TimeLeft;
  }
}

// The lowest pressed number key among count from key 1, or -1.
int PressedNumber(const engine::cKEYBOARD& keys, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (Down(keys, platform::kKeyDigit1 + i)) return static_cast<int>(i);
  }
  return -1;
}

// A tool (or card) slot key on the selector's page: an empty slot shows its message.
void UseSlot(int32_t slot, const int32_t* slots, void (*use)(int32_t), int32_t emptyMessage) {
  if (slots[slot] < 0) {
    ShowPlayMessage(emptyMessage);
  } else {
    use(slot);
  }
}

}  // namespace

void ApplyDueGameEvent() {
  cGameWorld& world = *gGameWorld;
  sCharacterEvent* head = world.GameEvents.ActiveHead();
  if (!head || head->Step != world.PlayStep) return;
  ApplyGameEvent(*head);
  world.GameEvents.Finish(world, head);
}

void TickGameHour() {
  const int32_t hour = PlayGameHour();
  if (hour != gCountdownHourMark) {
    gCountdownHourMark = hour;
    CountDown();
  }
  if (hour == gStockHourMark) return;
  gStockHourMark = hour;
  const int32_t ofDay = static_cast<int32_t>(static_cast<uint32_t>(hour) % kHoursPerDay);
  // Hour 0 of a day keeps the phase of hour 23 (intended).
  if (ofDay != 0 && !gStockPhaseHold) gStockPhase = static_cast<uint8_t>(ofDay / kHoursPerPhase);
  if (ofDay % kHoursPerPhase == 0 && gGameWorld->Scenario.StockMarketEnabled) RecordDayRange();
}

void ReadSlotHotKeys() {
  cGameWorld& world = *gGameWorld;
  engine::cKEYBOARD* keyboard = engine::gKeyboardObj;
  cPLAYER* local = world.LocalPlayer;
  if (!keyboard || !local || !local->IsReadyToAct()) return;
  if (gBoardFrameHooks.ChatHasFocus && gBoardFrameHooks.ChatHasFocus()) return;
  if (local->Lifted || local->Landing) return;
  engine::cKEYBOARD& keys = *keyboard;
  if (Down(keys, platform::kKeyLeftShift) || Down(keys, platform::kKeyRightShift)) return;
  const bool ctrl = Down(keys, platform::kKeyLeftControl) || Down(keys, platform::kKeyRightControl);
  const bool alt = Down(keys, platform::kKeyLeftAlt) || Down(keys, platform::kKeyRightAlt);
  if (ctrl && alt) return;
  if (!ctrl && !alt) {
    // Key 6 is consumed without an effect; key 7 is not read.
    const int key = PressedNumber(keys, kSkillKeys + 1);
    if (key < 0) return;
    keys.KeyState[platform::kKeyDigit1 + static_cast<uint32_t>(key)] = 0;
    if (key != static_cast<int>(kSkillKeys)) TryUseSkillSlot(key);
    return;
  }
  const int key = PressedNumber(keys, kSlotKeys);
  if (key < 0) return;
  keys.KeyState[platform::kKeyDigit1 + static_cast<uint32_t>(key)] = 0;
  const uint32_t left = ctrl ? platform::kKeyLeftControl : platform::kKeyLeftAlt;
  const uint32_t right = ctrl ? platform::kKeyRightControl : platform::kKeyRightAlt;
  keys.KeyState[left] = keys.KeyState[right] = 0;
  int (*page)() = ctrl ? gBoardFrameHooks.ToolPage : gBoardFrameHooks.CardPage;
  const int32_t slot = key + ((page && page() == 1) ? kSlotsPerPage : 0);
  if (ctrl) {
    UseSlot(slot, local->Block.ToolSlots, &UseTool, kMessageNoTool);
  } else {
    UseSlot(slot, local->Block.CardSlots, &UseCard, kMessageNoCard);
  }
}

void PlayUiTick() {
  ApplyDueGameEvent();
  TickGameHour();
  ReadSlotHotKeys();
}

}  // namespace client
