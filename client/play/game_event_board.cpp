// The game events on the board: lots given, priced, built on or left; the players' conditions, vehicles,
// facing and jail rides; cells and special items.
#include <cstdio>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/board/lot_hooks.h"
#include "client/board/special_item.h"
#include "client/dialogs/build_dialog.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/play/game_event_kinds.h"
#include "client/play/game_event_texts.h"
#include "client/players/player.h"
#include "client/stock/announced_lots.h"
#include "client/world/game_world.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/map_cells.h"

namespace client {

namespace {

// Condition events pack a cell into W; for example, W = 4100 gives x = 4100 / 2048 = 2 and y =
// 4100 % 2048 = 4.
constexpr int32_t kCellColumn = 2048;  // cell index = x x 2048 + y
// Hospital and jail rides from a condition event get the world's current time plus this many
// milliseconds as their second argument.
constexpr int32_t kStayRideMs = 2000;
// SendSeatToJail passes the event's W minus this many milliseconds as the second argument.
constexpr int32_t kJailRideMs = 94000;
// Valid condition numbers are 0 to 11; SetCondition and ExtendCondition refuse the rest, and each
// number has one set text and one extended text in eGameEventText.
constexpr int32_t kConditions = 12;
// A special item's group is bits 4 to 11 of its Flags; for example, Flags 0x235 gives group 0x23,
// which is 35.
constexpr uint32_t kGroupShift = 4, kGroupMask = 0xFF;

// Formats a text that has a single %s into a 128-byte line; snprintf cuts a longer result short.
void NamedNote(eGameEventText text, const char* name, int frame) {
  char line[128];
  std::snprintf(line, sizeof line, GameEventText(text), name);
  Note(line, frame);
}

// A lot's news names the lot.
template <uint32_t cBUILDIN::*Word>
void SetLotWord(const sEvent& e) {
  // Writes W into the chosen field of lot V, then shows news Sub with the lot's name; an unknown
  // lot changes nothing and shows no news.
  cBUILDIN* lot = LotAt(e.V);
  if (!lot) return;
  lot->*Word = static_cast<uint32_t>(e.W);
  ShowNewsText(e.Sub, lot->Name);
}

// The owner's counts leave the lot.
void Uncount(const cBUILDIN& lot) {
  // A lot whose Owner is -1 gets null from SeatPlayer, so nothing is subtracted.
  if (cPLAYER* owner = SeatPlayer(lot.Owner)) CountLot(*owner, lot, -1);
}

bool AtRest(const cPLAYER& p) {
  // A player is at rest only when he is neither walking nor riding; SetCondition finishes any
  // other player's movement and takes him off his cell first.
  return !p.Walk.Walking && p.Walk.RideState == sCharacterWalk::kOnFoot;
}

// Each lot's loss of owner is announced once.
bool Announce(int32_t lot) {
  // Scans gAnnouncedLots in order: a matching entry means the lot was already announced, and the
  // first -1 entry is claimed for it.
  for (int32_t& entry : gAnnouncedLots) {
    if (entry == lot) return false;
    if (entry == -1) {
      entry = lot;
      return true;
    }
  }
  // When no entry matches and none is free, every call reports the lot as new.
  return true;
}

}  // namespace

void LotGiven(const sEvent& e) {
  cBUILDIN* lot = LotAt(e.V);
  cPLAYER* giver = SeatPlayer(e.Seat);
  cPLAYER* recipient = SeatPlayer(e.Sub);
  if (!lot || !recipient) return;
  // The previous owner's counts are removed before Owner is cleared, because Uncount finds the
  // owner through the lot.
  Uncount(*lot);
  // Only the reservation sign remains set, and ReservationSeat records the seat the lot is kept
  // for.
  lot->StateFlags = cBUILDIN::kReservationSign;
  lot->Owner = -1;
  lot->ReservationSeat = e.Sub;
  lot->RefreshPictures();
  char text[160];
  // Only the two parties see a note: a local recipient gets the lot's and the giver's names, and a
  // local giver gets a thank-you naming the recipient.
  if (IsLocal(recipient)) {
    std::snprintf(text, sizeof text, GameEventText(eGameEventText::kLotGiftToYou), lot->Name,
                  giver ? giver->Name : "");
    Note(text, 2);
  } else if (IsLocal(giver)) {
    NamedNote(eGameEventText::kThanks, recipient->Name, 2);
  }
}

void SetLotLandPrice(const sEvent& e) {
  SetLotWord<&cBUILDIN::LandPrice>(e);
}

void SetLotFine(const sEvent& e) {
  SetLotWord<&cBUILDIN::FineBase>(e);
}

void SetLotBuildCost(const sEvent& e) {
  SetLotWord<&cBUILDIN::BuildCost>(e);
}

void SetLotLevel(const sEvent& e) {
  cBUILDIN* lot = LotAt(e.V);
  if (!lot || e.Sub < 0 || e.Sub > localserver::cBUILDIN::kMaxLevel) return;
  cPLAYER* owner = SeatPlayer(lot->Owner);
  // The owner's counts are removed at the old level and added back at the new one, so they follow
  // the change.
  if (owner) CountLot(*owner, *lot, -1);
  lot->SetLevel(static_cast<uint32_t>(e.Sub));
  if (owner) CountLot(*owner, *lot, 1);
  if ((lot->StateFlags & cBUILDIN::kAuctionSign) && gLotHooks.CancelHouseAuctions)
    gLotHooks.CancelHouseAuctions(e.V);
  lot->RefreshPictures();
  ShowNewsText(e.W, lot->Name);
}

void LotLosesOwner(const sEvent& e) {
  cBUILDIN* lot = LotAt(e.V);
  if (!lot) return;
  Uncount(*lot);
  lot->Owner = -1;
  if ((lot->StateFlags & cBUILDIN::kAuctionSign) && gLotHooks.CancelHouseAuctions)
    gLotHooks.CancelHouseAuctions(e.V);
  if (lot->StateFlags & cBUILDIN::kReservationSign) {
    lot->StateFlags &= ~cBUILDIN::kReservationSign;
    lot->ReservationSeat = -1;
  }
  lot->RefreshPictures();
  const cBuildDialog* build = CurrentBuildDialog();
  // A build dialog that is open on this lot is closed.
  if (build && build->Lot == e.V && build->Task) CloseDialog(build->Task, false);
  // News W shows only the first time this lot is recorded by Announce.
  if (Announce(e.V)) ShowNewsText(e.W, lot->Name);
}

void ShowSpecialItems(const sEvent& e) {
  for (cSPEITEM* item = gGameWorld->SpecialItems.List.Head(); item; item = item->Next()) {
    // Items of group V are shown when Sub is 1 and hidden for any other Sub; items of other groups
    // are left alone.
    if (static_cast<int32_t>((item->Flags >> kGroupShift) & kGroupMask) == e.V)
      item->SetVisible(e.Sub == 1 ? 1 : 0);
  }
  ShowNewsText(e.W);
}

void SetVehicle(const sEvent& e) {
  cPLAYER* p = SeatPlayer(e.Seat);
  if (!p) return;
  p->Block.Vehicle = e.V;
  p->SetPose(cPLAYER::kStandingPose);
  // A player whose god is kGodDeath goes back into the coma pose after standing.
  if (p->Block.God == localserver::kGodDeath) p->ShowComaPose(1);
  ShowNewsText(e.W, p->Name);
}

void SetCondition(const sEvent& e) {
  cPLAYER* p = SeatPlayer(e.Seat);
  if (!p || e.Sub < 0 || e.Sub >= kConditions) return;
  cGameWorld& world = *gGameWorld;
  // Casting to uint32_t first means a negative W cannot give negative coordinates.
  const int32_t x = static_cast<int32_t>(static_cast<uint32_t>(e.W) / kCellColumn);
  const int32_t y = static_cast<int32_t>(static_cast<uint32_t>(e.W) % kCellColumn);
  // Missing to sleepwalking, and frozen, keep the local player from acting: his dialogs close.
  if (IsLocal(p) && ((e.Sub >= 4 && e.Sub <= 8) || e.Sub == 9)) CloseAllPlayDialogs();
  if (!AtRest(*p)) {
    p->FinishMovement();
    p->LeaveCell();
  }
  const auto now = static_cast<int32_t>(world.Now());
  switch (e.Sub) {
    // V is each condition's value; cases 5 and 6 send the player to cell x, y with kStayRideMs
    // added to now, and case 7 moves him there and turns V into local time for the coma.
    case 0:
      p->SetDriving(e.V);
      break;
    case 1:
      p->SetInvincible(e.V);
      break;
    case 2:
      p->SetFloating(e.V);
      break;
    case 3:
      p->SetRoadHog(e.V);
      break;
    case 4:
      p->SetMissing(e.V);
      break;
    case 5:
      p->SendToHospital(e.V, now + kStayRideMs, x, y, -1);
      p->SetFacing(0);
      break;
    case 6:
      p->SendToJail(e.V, now + kStayRideMs, x, y, -1);
      p->SetFacing(0);
      break;
    case 7:
      p->MoveToCell(x, y);
      p->SetComa(static_cast<int32_t>(world.LocalTime(e.V)));
      break;
    case 8:
      p->SetSleepwalk(e.V);
      break;
    case 9:
      p->SetFrozen(static_cast<int32_t>(world.LocalTime(e.V)));
      break;
    case 10:
      p->SetHooligan(e.V);
      break;
    // Only condition 11 gets here, since Sub was checked against kConditions.
    default:
      p->SetInvisible(e.V);
      break;
  }
  // Sub picks the text; for example, condition 6 shows text kConditionSet + 6.
  NamedNote(static_cast<eGameEventText>(static_cast<int32_t>(eGameEventText::kConditionSet) + e.Sub), p->Name,
            0);
}

void ExtendCondition(const sEvent& e) {
  cPLAYER* p = SeatPlayer(e.Seat);
  if (!p) return;
  // The end time is stored even when the current condition is out of range; only the note is
  // skipped then.
  p->Block.ConditionEnd = static_cast<int32_t>(gGameWorld->LocalTime(e.V));
  const int32_t condition = p->Block.Condition;
  if (condition < 0 || condition >= kConditions) return;
  NamedNote(static_cast<eGameEventText>(static_cast<int32_t>(eGameEventText::kConditionExtended) + condition),
            p->Name, 0);
}

void SendSeatToJail(const sEvent& e) {
  // Sub and V give the cell, W the first argument and W - kJailRideMs the second.
  if (cPLAYER* p = SeatPlayer(e.Seat)) p->SendToJail(e.W, e.W - kJailRideMs, e.Sub, e.V, -1);
}

void CellGainsPlayer(const sEvent& e) {
  cZANDMAP* map = gGameWorld->Map.get();
  if (!map || e.V < 0 || static_cast<size_t>(e.V) >= map->MapSym.size()) return;
  // The cell word is decoded, its player-unit count is raised by one, and the word is written
  // back.
  mapdoc::sMapSymCell cell{map->MapSym[static_cast<size_t>(e.V)]};
  cell.Count(mapdoc::sMapSymCell::kPlayerUnit, 1);
  map->MapSym[static_cast<size_t>(e.V)] = cell.word;
}

void SetFacing(const sEvent& e) {
  if (cPLAYER* p = SeatPlayer(e.Seat)) {
    // Sub is the facing, V the saved facing and W a server clock mark, all stored with no range
    // checks.
    p->Facing = e.Sub;
    p->SavedFacing = e.V;
    p->ServerClockMark = e.W;
  }
}

}  // namespace client
