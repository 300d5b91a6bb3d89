// The magic house: a kind of person is chosen among the active players, and a card or tool, a turn back or
// a jail stay is applied to each.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/random.h"
#include "localserver/actions/action_steps.h"
#include "localserver/game/game_state.h"
#include "localserver/player/permission_rows.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/game_events.h"
#include "localserver/protocol/server_transport.h"

namespace localserver {

namespace {

// Kinds 7 and 9 only consider values below this, so a player holding it is never chosen by them.
constexpr int64_t kNoScore = 268435455;

enum : int32_t { kChoiceItem = 0, kChoiceTurnBack = 1, kChoiceJail = 2 };

// True when the candidate replaces the best so far.
using Better = std::function<bool(const cPLAYER& candidate, const cPLAYER& best)>;

// The one player that is best by the rule, among those that qualify; -1 when none does.
int32_t ChooseOne(const std::vector<cPLAYER*>& players, const std::function<bool(const cPLAYER&)>& qualifies,
                  const Better& better) {
  // Seats are seen in order. With a strict rule, a tie keeps the earlier seat; with a >= rule, the
  // later seat wins.
  const cPLAYER* best = nullptr;
  for (const cPLAYER* player : players) {
    if (qualifies(*player) && (!best || better(*player, *best))) best = player;
  }
  return best ? best->SeatIndex : -1;
}

int64_t Distance(const cPLAYER& a, const cPLAYER& b) {
  const double dx = a.CellX - b.CellX;
  const double dy = a.CellY - b.CellY;
  // The distance is truncated, so 2.3 and 2.9 both count as 2 and tie.
  return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

// The chosen seats as a mask, by person kind; players are in seat order.
uint32_t ChoosePeople(int32_t kind, const std::vector<cPLAYER*>& players, const cPLAYER& chooser) {
  const auto any = [](const cPLAYER&) { return true; };
  const auto cash = [](const cPLAYER& p) { return int64_t{p.PlayerBlock.Cash}; };
  const auto score = [](const cPLAYER& p) { return int64_t{p.PlayerBlock.FramingScore}; };
  int32_t one = -1;
  switch (kind) {
    // Kind 0: the player nearest the chooser, never the chooser himself.
    case 0:
      one = ChooseOne(
          players, [&chooser](const cPLAYER& p) { return &p != &chooser; },
          [&chooser](const cPLAYER& p, const cPLAYER& best) {
            return Distance(p, chooser) < Distance(best, chooser);
          });
      break;
    case 1:
      // Kind 1: the player with the most cash, among those holding at least -1; a tie goes to the
      // later seat.
      one = ChooseOne(
          players, [&](const cPLAYER& p) { return cash(p) >= -1; },
          [&](const cPLAYER& p, const cPLAYER& best) { return cash(p) >= cash(best); });
      break;
    case 2:
      // Kind 2: the player with the least cash; a tie keeps the earlier seat.
      one = ChooseOne(players, any,
                      [&](const cPLAYER& p, const cPLAYER& best) { return cash(p) < cash(best); });
      break;
    case 6:
      // Kind 6: the highest FramingScore, among scores of at least -1; a tie goes to the later
      // seat.
      one = ChooseOne(
          players, [&](const cPLAYER& p) { return score(p) >= -1; },
          [&](const cPLAYER& p, const cPLAYER& best) { return score(p) >= score(best); });
      break;
    case 7:
      // Kind 7: the lowest FramingScore below kNoScore; a tie keeps the earlier seat.
      one = ChooseOne(
          players, [&](const cPLAYER& p) { return score(p) < kNoScore; },
          [&](const cPLAYER& p, const cPLAYER& best) { return score(p) < score(best); });
      break;
    case 8:
      // Kind 8: the highest level; at an equal level, fewer LevelSteps wins; a full tie keeps the
      // earlier seat.
      one = ChooseOne(players, any, [](const cPLAYER& p, const cPLAYER& best) {
        const sPlayerBlock& a = p.PlayerBlock;
        const sPlayerBlock& b = best.PlayerBlock;
        return a.Level > b.Level || (a.Level == b.Level && a.LevelSteps < b.LevelSteps);
      });
      break;
    case 9:
      // Kind 9: the lowest level below kNoScore; at an equal level, more LevelSteps wins.
      one = ChooseOne(
          players, [](const cPLAYER& p) { return p.PlayerBlock.Level < kNoScore; },
          [](const cPLAYER& p, const cPLAYER& best) {
            const sPlayerBlock& a = p.PlayerBlock;
            const sPlayerBlock& b = best.PlayerBlock;
            return a.Level < b.Level || (a.Level == b.Level && a.LevelSteps > b.LevelSteps);
          });
      break;
    // The remaining kinds choose every match: kind 3 those whose God is not -1, kind 4 those with
    // a vehicle above none, and any other kind those with no vehicle.
    default: {
      uint32_t mask = 0;
      for (const cPLAYER* p : players) {
        const bool chosen = kind == 3   ? p->PlayerBlock.God != -1
                            : kind == 4 ? p->PlayerBlock.Vehicle > kVehicleNone
                                        : p->PlayerBlock.Vehicle == kVehicleNone;
        if (chosen) mask |= 1u << p->SeatIndex;
      }
      return mask;
    }
  }
  // When no one qualifies the mask is 0, and MagicHouse does nothing.
  return one < 0 ? 0 : 1u << one;
}

// The event of one result; the caller fills its values.
sMagicHouseEvent& StartResult(int32_t result, int32_t kind) {
  sGameAction& buffer = gGameState->ActionBuffer;
  buffer.Code = kMagicHouse;
  buffer.MagicHouse.Result = result;
  buffer.MagicHouse.Person = static_cast<int16_t>(kind);
  return buffer.MagicHouse;
}

int32_t SeatPair(int32_t high, int32_t low) {
  // The target's seat goes in the high 16 bits and the chooser's in the low: seats 2 and 1 give
  // 0x20001.
  return high << 16 | low;
}

// A card or a tool from the shop into a free slot. The slot is looked for first, so that the shop loses
// nothing when every slot is taken.
void GiveItem(cPLAYER& player, int32_t chooser, int32_t kind) {
  // An even chance of a card or a tool.
  const bool card = engine::RandomBelow(2) == 0;
  const int slot = card ? player.FreeCardSlot() : player.FreeToolSlot();
  if (slot < 0) return;
  const int32_t item = card ? player.DrawRandomCard() : player.DrawRandomTool();
  // A failed draw leaves the free slot empty, and no event is sent.
  if (item < 0) return;
  (card ? player.PlayerBlock.CardSlots : player.PlayerBlock.ToolSlots)[slot] = item;
  sMagicHouseEvent& event = StartResult(card ? sMagicHouseEvent::kCard : sMagicHouseEvent::kTool, kind);
  event.Item = {slot, item, SeatPair(player.SeatIndex, chooser)};
  SendToAll(gGameState->ActionBuffer);
}

void TurnBack(cPLAYER& player, int32_t chooser, int32_t kind) {
  if (!player.MayAct(permission_row::kMovedBySpot)) return;
  // The player's state is sent before the change.
  SendPlayerState(player.SeatIndex);
  player.DirectionChoices = 0;
  // Of the four directions, the opposite one: 0 becomes 2, 1 becomes 3 and 3 becomes 1.
  player.Direction = (player.Direction - 2) & 3;
  player.WalkDirection = player.Direction;
  StartResult(sMagicHouseEvent::kTurnRound, kind).TurnRound = {player.SeatIndex, player.Direction, chooser};
  SendToAll(gGameState->ActionBuffer);
}

void Jail(cPLAYER& player, int32_t chooser, int32_t kind) {
  if (!player.MayAct(permission_row::kJailedBySpot)) return;
  SendPlayerState(player.SeatIndex);
  // The stay ends one game day from now.
  const auto end = static_cast<int32_t>(gGameState->Now() + kGameDay);
  int32_t x = 0;
  int32_t y = 0;
  // SendToJail fills in the jail cell, which is packed with x in the high 16 bits and y in the
  // low.
  player.SendToJail(end, &x, &y, kNoSeed);
  StartResult(sMagicHouseEvent::kJail, kind).Jail = {
      SeatPair(player.SeatIndex, chooser), end,
      static_cast<int32_t>(static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y))};
  SendToAll(gGameState->ActionBuffer);
}

}  // namespace

void MagicHouse() {
  cGameState* game = gGameState;
  const sGameActionArgs& args = game->ActionBuffer.B;
  const int32_t kind = args.Args[0];
  const int32_t choice = args.Args[1];
  const int32_t chooser = args.Args[2];
  cPLAYER* choosing = ActivePlayer(chooser);
  // Checks the kind, the choice (0 to 2) and that the chooser is an active player.
  if (kind < 0 || kind >= sMagicHouseEvent::kPersonKinds || choice < kChoiceItem || choice > kChoiceJail ||
      !choosing)
    return;
  std::vector<cPLAYER*> players;
  // Only active players are collected, in seat order, which the tie rules depend on.
  for (int seat = 0; seat < game->PlayerCount && seat < kMaxSeats; ++seat) {
    if (cPLAYER* player = ActivePlayer(seat)) players.push_back(player);
  }
  const uint32_t mask = ChoosePeople(kind, players, *choosing);
  const uint32_t generation = game->Generation;
  for (cPLAYER* player : players) {
    // The generation is checked before each player, because sending the previous result may have
    // replaced the game; the rest are then skipped.
    if (!GameIsCurrent(generation)) return;
    if (!(mask >> player->SeatIndex & 1u)) continue;
    if (choice == kChoiceItem) {
      GiveItem(*player, chooser, kind);
    } else if (choice == kChoiceTurnBack) {
      TurnBack(*player, chooser, kind);
    } else {
      Jail(*player, chooser, kind);
    }
  }
}

}  // namespace localserver
