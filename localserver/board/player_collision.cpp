// Players meeting on a cell: the one whose walk ended first is knocked one cell on and faints, and what the
// gods they carry do to each other.
#include <algorithm>
#include <cstdint>

#include "localserver/board/board_items.h"
#include "localserver/board/board_simulation.h"
#include "localserver/board/lot_passing.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/player/shop_stock.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"

namespace localserver {

namespace {

using mapdoc::sMapSymCell;

// A death robbery sends the robbed player to hospital until now plus this many milliseconds.
constexpr int32_t kDeathHospital = 72000;
constexpr int32_t kFaintBase = 5000;

uint8_t Seat(const cPLAYER& player) {
  return static_cast<uint8_t>(player.SeatIndex);
}

// Only a player standing still, not away, and with no action state (-1) can be picked.
bool CanBeKnocked(const cPLAYER& player) {
  return !player.IsMoving() && !player.IsAway() && player.ActionState == -1;
}

// Takes a third of a positive amount away.
int64_t Third(int32_t amount) {
  // Integer division rounds down: 100 gives 33. Zero and negative amounts give 0.
  return amount > 0 ? amount / 3 : 0;
}

// A card with no free slot goes back to the shop stock.
void GiveCard(cPLAYER* to, int32_t kind) {
  const int slot = to->FreeCardSlot();
  if (slot >= 0) {
    to->PlayerBlock.CardSlots[slot] = kind;
  } else {
    ReturnCardToShop(kind, 1);
  }
}

void GiveTool(cPLAYER* to, int32_t kind) {
  const int slot = to->FreeToolSlot();
  if (slot >= 0) {
    to->PlayerBlock.ToolSlots[slot] = kind;
  } else {
    ReturnToolToShop(kind, 1);
  }
}

// Picks r (knocked on) and s (stays) among p and the candidates on p's cell; false when nobody else is there.
bool PickPair(cPLAYER* p, cPLAYER** knocked, cPLAYER** stays) {
  // r becomes the candidate whose NextActionTime is earliest, meaning his walk ended first, and s
  // the next one. A tie against p is settled by the parity of now. Example: p at 500 and q at 400
  // give r = q, s = p; a later q2 at 300 then gives r = q2, s = q.
  cGameState* game = gGameState;
  const uint32_t n = game->Now();
  cPLAYER* r = nullptr;
  cPLAYER* s = nullptr;
  for (cPLAYER* q = game->PlayerList.Head(); q; q = q->Next()) {
    if (q == p || q->CellX != p->CellX || q->CellY != p->CellY || !CanBeKnocked(*q)) continue;
    const uint32_t t = q->NextActionTime;
    if (!r) {
      if (t < p->NextActionTime || (t == p->NextActionTime && (n & 1))) {
        r = q;
        s = p;
      } else {
        r = p;
        s = q;
      }
    } else if (t < r->NextActionTime) {
      s = r;
      r = q;
    } else if (t == r->NextActionTime) {
      // Three-way tie, settled by now % 3: with 0, q replaces s; with 1, q becomes r and the old r
      // becomes s; with 2, nothing changes.
      if (t == s->NextActionTime) {
        switch (n % 3) {
          case 0:
            s = q;
            break;
          case 1:
            s = r;
            r = q;
            break;
          default:
            break;
        }
      }
    } else if (t < s->NextActionTime || (t == s->NextActionTime && !(n & 1))) {
      // q is later than r but earlier than s, or ties s on an even now; it takes s's place.
      s = q;
    }
  }
  *knocked = r;
  *stays = s;
  return r != nullptr;
}

// The carried bombs change hands, and each bomb's Value is set to the seat of its new carrier.
void SwapBombs(cPLAYER* r, cPLAYER* s) {
  cITEM* bombR = r->CarriedBomb == -1 ? nullptr : FindItem(r->CarriedBomb);
  cITEM* bombS = s->CarriedBomb == -1 ? nullptr : FindItem(s->CarriedBomb);
  if (!bombR && !bombS) return;
  std::swap(r->CarriedBomb, s->CarriedBomb);
  if (bombR) bombR->Value = s->SeatIndex;
  if (bombS) bombS->Value = r->SeatIndex;
}

}  // namespace

// Returns 1 only when p itself was the one knocked on; callers use that to skip what remains of
// the cell.
int ResolvePlayerCollision(cPLAYER* p) {
  if (p->IsMoving()) return 0;
  cPLAYER* r = nullptr;
  cPLAYER* s = nullptr;
  if (!PickPair(p, &r, &s)) return 0;
  cGameState* game = gGameState;
  const uint32_t now = game->Now();
  // s gets CollisionFlag 1 when three or more players share the cell, otherwise 255.
  s->CollisionFlag = CellPlayers(s->CellX, s->CellY) >= 3 ? 1 : 255;
  r->Walking = 0;
  r->StepsLeft = 0;
  r->WalkHold = 0;
  // r's next action is set just after s's.
  r->NextActionTime = s->NextActionTime + 1;
  // A player carrying death is not knocked: he robs s and stays on the cell.
  if (r->PlayerBlock.God == kGodDeath && CarriedGod(*r)) {
    DeathRobbery(r, s);
    return r == p ? 1 : 0;
  }

  // r leaves the cell count and is pushed one cell on. His direction is chosen as in a walk, using
  // s's facing and s's backward flag.
  CountOnCell(r->CellX, r->CellY, sMapSymCell::kPlayerUnit, -1);
  r->Direction = s->Direction;
  r->FirstStep = 1;
  r->WalkFlags = s->WalkFlags & kWalkBackwards;
  r->WalkDirection = (r->WalkFlags & kWalkBackwards) ? r->ChooseDirectionBack() : r->ChooseDirection();
  r->WalkFlags = 0;
  // Taken from his pixel position before the move, for the order.
  const int32_t before = PositionWord(r->PixelX, r->PixelY, r->WalkDirection);
  const int32_t x = r->CellX + mapdoc::kDirectionDx[r->WalkDirection & 3];
  const int32_t y = r->CellY + mapdoc::kDirectionDy[r->WalkDirection & 3];
  // When the neighbour is off the board he stays on his cell but still faints.
  if (CellSym(x, y)) {
    r->CellX = x;
    r->CellY = y;
    r->SetPixelPosition();
  }
  r->Direction = r->WalkDirection;
  CountOnCell(r->CellX, r->CellY, sMapSymCell::kPlayerUnit, +1);

  // Kept as the game has it: the knock count is not cleared by this faint.
  const int32_t k = ++r->KnockCount;
  // Faint time and score depend on the level gap h = s level − r level. For h < 0: 5000 ms and k ×
  // 5. For 0 ≤ h ≤ 10: 5000 + 1000h ms and k × (h + 5). For h > 10: 15000 ms and k × 15. Example:
  // k = 2 and h = 3 give an 8000 ms faint and a score of 16.
  const int64_t h = int64_t{s->PlayerBlock.Level} - r->PlayerBlock.Level;
  int64_t faint = kFaintBase + 10000;
  int64_t score = int64_t{k} * 15;
  if (h < 0) {
    faint = kFaintBase;
    score = int64_t{k} * 5;
  } else if (h <= 10) {
    faint = kFaintBase + 1000 * h;
    score = int64_t{k} * (h + 5);
  }
  r->PlayerBlock.Condition = kConditionFaint;
  r->PlayerBlock.ConditionEnd = static_cast<int32_t>(now + static_cast<uint32_t>(faint));
  // When s was knocked by someone, that player's seat is passed on as r's cause.
  r->CauseSeat = s->CauseSeat != -1 ? s->CauseSeat : s->SeatIndex;
  if (cPLAYER* cause = SeatPlayer(r->CauseSeat))
    cause->AddScores(static_cast<int32_t>(std::min<int64_t>(score, INT32_MAX)), r->SeatIndex);

  uint8_t code = kOrderKnock;
  // When s carries the devil, he takes r's first card and first tool.
  if (s->PlayerBlock.God == kGodDevil && CarriedGod(*s)) {
    PassFirstCardAndTool(r, s);
    code = kOrderKnockDevil;
  }
  game->SendOrder15(PositionWord(s->PixelX, s->PixelY, s->Direction), before, r->PlayerBlock.ConditionEnd,
                    Seat(*s), Seat(*r), code);
  SwapBombs(r, s);
  if (CarriedGod(*r)) AttachGodFromPlayer(r, s);
  PassSpecialItems(r);
  // When a teleporter sets him off, he only stands; the lot and the gods of that cell are skipped.
  if (ActOnCellItem(r, true, false) == tool_kind::kTeleporter) {
    game->SendOrder2(Seat(*r), kOrderStands);
    return r == p ? 1 : 0;
  }
  r->CollisionFlag = CellPlayers(r->CellX, r->CellY) >= 2 ? 1 : 255;
  if (CellGods(r->CellX, r->CellY) > 0) MeetGodsOnCell(r);
  // Called without checking that a lot stands beside the new cell.
  ArriveAtLot(r);
  if (CellGods(r->CellX, r->CellY) > 0) AttachGodOnCell(r);
  game->SendOrder2(Seat(*r), kOrderStands);
  return r == p ? 1 : 0;
}

// Moves a third of r's cash, deposit and points to s, along with r's most valuable card and tool.
// r's god is sent away and r goes to hospital.
void DeathRobbery(cPLAYER* r, cPLAYER* s) {
  cGameState* game = gGameState;
  sPlayerBlock& from = r->PlayerBlock;
  const int64_t cash = Third(from.Cash);
  const int64_t deposit = Third(from.Deposit);
  const int32_t points = static_cast<int32_t>(Third(from.Points));
  r->AddCash(-cash);
  s->AddCash(cash);
  r->AddDeposit(-deposit);
  s->AddDeposit(deposit);
  r->AddPoints(-points);
  s->AddPoints(points);
  const int card = MostValuableSlot(from.CardSlots, kPlayerCardSlots, game->CardTable);
  if (card >= 0) {
    const int32_t kind = from.CardSlots[card];
    from.CardSlots[card] = -1;
    GiveCard(s, kind);
  }
  const int tool = MostValuableSlot(from.ToolSlots, kPlayerToolSlots, game->ToolTable);
  if (tool >= 0) {
    const int32_t kind = from.ToolSlots[tool];
    from.ToolSlots[tool] = -1;
    GiveTool(s, kind);
  }
  if (cNPC* death = CarriedGod(*r)) SendGodAway(death);
  from.God = -1;
  from.GodEnd = -1;
  int32_t x = r->CellX;
  int32_t y = r->CellY;
  const int32_t position = PositionWord(r->CellX, r->CellY, r->Direction);
  // x and y go in by pointer; the order then sends whatever SendToHospital left in them.
  r->SendToHospital(static_cast<int32_t>(game->Now() + kDeathHospital), &x, &y, kNoSeed);
  game->SendOrder15(CellPair(x, y), position, from.ConditionEnd, Seat(*s), Seat(*r), kOrderDeathRobbery);
}

// Moves only the first filled card slot and the first filled tool slot; -1 marks an empty slot.
void PassFirstCardAndTool(cPLAYER* from, cPLAYER* to) {
  sPlayerBlock& block = from->PlayerBlock;
  for (int32_t& card : block.CardSlots) {
    if (card < 0) continue;
    const int32_t kind = card;
    card = -1;
    GiveCard(to, kind);
    break;
  }
  for (int32_t& tool : block.ToolSlots) {
    if (tool < 0) continue;
    const int32_t kind = tool;
    tool = -1;
    GiveTool(to, kind);
    break;
  }
}

}  // namespace localserver
