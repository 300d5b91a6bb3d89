// The notices of the board and the small state events: refusals and exemptions told to the local seat, the
// end of an alliance, finish flags, the insurance's end, framing scores, disconnections, a count over the
// character and the treasure chests on the cells.
#include "client/players/notice_events.h"

#include <cstdio>

#include "client/board/floating_texts.h"
#include "client/board/special_item.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/players/card_tool_stock.h"
#include "client/players/condition_events.h"
#include "client/players/event_kinds.h"
#include "client/players/event_texts.h"
#include "client/players/player.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "localserver/board/treasure_prizes.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"

namespace client {

namespace {

constexpr int kNoteFrame = 0;
constexpr uint8_t kNoTarget = 255;
constexpr uint8_t kVictoryByFlags = 7;
constexpr int32_t kFlagSound = 104;

void Note(const char* text) {
  ShowPopupNote(gShareBank, text, kNoteFrame, 0);
}

bool IsLocal(const cPLAYER& character) {
  return &character == gGameWorld->LocalPlayer;
}

// The text of a notice kind; null for a kind that is none.
const char* NoticeText(uint8_t kind) {
  switch (kind) {
    case localserver::kOrderNoPayWealth:
      return EventText(eEventText::kWealthNoFine);
    case localserver::kOrderBadLuck:
      return EventText(eEventText::kMisfortuneNoBuying);
    case localserver::kOrderCannotBuy:
      return EventText(eEventText::kNoCashToBuy);
    case localserver::kOrderCannotBuild:
      return EventText(eEventText::kNoCashToBuild);
    case localserver::kOrderMismatch:
      return EventText(eEventText::kRequestTooLate);
    case localserver::kOrderDemolitionTooLate:
      return EventText(eEventText::kDemolitionTooLate);
    case localserver::kOrderOwnerCannotCollect:
      return EventText(eEventText::kOwnerCannotCollect);
    case localserver::kOrderSealedBuilding:
      return EventText(eEventText::kSealedNoFine);
    default:
      return nullptr;
  }
}

// A text with one name in it.
void NoteWithName(eEventText text, const char* name) {
  char line[128];
  std::snprintf(line, sizeof line, EventText(text), name);
  Note(line);
}

// The treasure chest of a number on cell (x, y), or null.
cSPEITEM* ChestAt(uint32_t number, int32_t x, int32_t y) {
  for (cSPEITEM* item = gGameWorld->SpecialItems.List.Head(); item; item = item->Next()) {
    if (((item->Flags >> 4) & 0xFF) == number && item->X == x && item->Y == y) return item;
  }
  return nullptr;
}

}  // namespace

void ShowEventNotice(cPLAYER&, const sCharacterEvent& node) {
  if (const char* text = NoticeText(node.Kind)) Note(text);
}

bool PlayNotice(cPLAYER& character, sCharacterEvent& node) {
  if (node.Seat == gGameWorld->LocalSeat) ShowEventNotice(character, node);
  return false;
}

bool PlayAllianceEnd(cPLAYER& character, sCharacterEvent&) {
  character.LeaveAlliance();
  character.Block.JoinedTeamUntil = 0;
  if (IsLocal(character)) Note(EventText(eEventText::kAllianceEnds));
  if (character.Block.God == localserver::kGodDeath) ShowDeathGodLook(character);
  return false;
}

bool PlayFlagCount(cPLAYER& character, sCharacterEvent&) {
  if (character.Block.EventCount < INT32_MAX) ++character.Block.EventCount;
  if (gGameWorld->Scenario.WinCondition == kVictoryByFlags)
    PlaySoundAt(kFlagSound, character.PixelX, character.PixelY);
  return false;
}

bool PlayInsuranceEnd(cPLAYER& character, sCharacterEvent&) {
  character.Block.InsuranceEnd = 0;
  return false;
}

bool PlayFramingScores(cPLAYER& character, sCharacterEvent& node) {
  character.Block.FramingPoints = node.A;
  character.Block.FramingScore = node.B;
  if (node.Other == kNoTarget || character.Seat < 0 || character.Seat >= kSeatCount) return false;
  if (cPLAYER* other = PlayerAtSeat(node.Other))
    other->Block.SeatScores[static_cast<size_t>(character.Seat)] = node.C;
  return false;
}

bool PlayDisconnected(cPLAYER&, sCharacterEvent& node) {
  if (const cPLAYER* gone = PlayerAtSeat(node.Seat)) NoteWithName(eEventText::kDisconnected, gone->Name);
  return false;
}

bool PlayCannotBuy(cPLAYER& character, sCharacterEvent& node) {
  const cPLAYER* seat = PlayerAtSeat(node.Seat);
  if (IsLocal(character) && seat) NoteWithName(eEventText::kCannotBuyInCondition, seat->Name);
  return false;
}

bool PlayCountOver(cPLAYER& character, sCharacterEvent& node) {
  if (IsLocal(character)) cFloatingNumber::Make(node.C, character.Seat, 0);
  return false;
}

// The prize the server put in the slot. The slot byte is 20 more when the chest gave its last prize; a
// full hand's slot is -1, so 255 (not emptied) or 19 (emptied).
bool PlayTreasureChest(cPLAYER& character, sCharacterEvent& node) {
  cSPEITEM* chest = ChestAt(static_cast<uint32_t>(node.C) & 0xFFFF, node.A, node.B);
  if (!chest) return false;
  int slot = node.Other;
  if (slot >= localserver::kEmptiedSlot - 1 &&
      slot < localserver::kEmptiedSlot + localserver::kPlayerCardSlots) {
    slot -= localserver::kEmptiedSlot;
    chest->SetVisible(0);
  }
  const int32_t code = static_cast<int32_t>(static_cast<uint32_t>(node.C) >> 16);
  const bool local = IsLocal(character);
  if (code == localserver::kNoCardSlot || code == localserver::kNoToolSlot) {
    if (local)
      Note(EventText(code == localserver::kNoCardSlot ? eEventText::kChestCardsFull
                                                      : eEventText::kChestToolsFull));
    return false;
  }
  const localserver::sTreasurePrize prize = localserver::DecodeTreasurePrize(code);
  if (prize.Kind < 0 || slot < 0 || slot >= localserver::kPlayerCardSlots) return false;
  if (prize.Tool) {
    character.Block.ToolSlots[slot] = prize.Kind;
    if (local) NoteWithName(eEventText::kChestTool, ToolName(prize.Kind));
  } else {
    character.Block.CardSlots[slot] = prize.Kind;
    if (local) NoteWithName(eEventText::kChestCard, CardName(prize.Kind));
  }
  return false;
}

}  // namespace client
