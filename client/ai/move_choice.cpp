// The computer player's move: the candidates of its move cards, the simulated walk that rates each, the
// choice and its requests; and the stay, turtle and turn-around cards tried before anything else.
#include <array>

#include "client/ai/board_probe.h"
#include "client/ai/computer_ai.h"
#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/lot.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/cards/card_kinds.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace client {
namespace {

namespace card_kind = localserver::card_kind;
namespace step_card_kind = localserver::step_card_kind;

// Move-card values besides the steps 0-9.
constexpr uint32_t kNoStepValue = 1000;
// Only the low 28 bits of a candidate's cost are weighed against cash plus deposit.
constexpr uint32_t kCostMask = 0x0FFFFFFF;
// Win condition 7 makes the finish flag the first wish in ChooseMove and switches TryStayCard to
// finish-seeking checks.
constexpr uint8_t kMazeVictory = 7;

// A single card counts when it is the jump or the minus card itself; pairs and triples count when
// the sum of their card values falls in a fixed range. Such moves are sent as the dice block only,
// without the command request.
bool OnlyJumpAndMinus(const sAiMoveCandidate& c) {
  switch (c.CardCount) {
    case 1:
      return c.CardSum == step_card_kind::kJump || c.CardSum == step_card_kind::kMinus;
    case 2:
      return c.CardSum >= 22 && c.CardSum <= 24;
    case 3:
      return c.CardSum >= 33 && c.CardSum <= 36;
    default:
      return false;
  }
}

// The move of a pair of cards; false when the pair is no candidate.
bool PairMove(int32_t a, int32_t b, uint32_t* move) {
  // Two step cards add up: 3 and 4 give 7. Otherwise one card must be a step card below 9 and the
  // other minus or jump, so 3 with minus gives 3 | kMoveBackwards; two non-step cards make no
  // candidate.
  if (a < 9 && b < 9) {
    *move = static_cast<uint32_t>(a + b);
    return true;
  }
  const int32_t steps = a < 9 ? a : b;
  const int32_t other = a < 9 ? b : a;
  if (steps >= 9) return false;
  if (other == step_card_kind::kMinus) {
    *move = static_cast<uint32_t>(steps) | kMoveBackwards;
    return true;
  }
  if (other == step_card_kind::kJump) {
    *move = static_cast<uint32_t>(steps) | kMoveJump;
    return true;
  }
  return false;
}

// Step cards below 10 add up and minus and jump set their bits, so {2, 4, jump} gives 6 |
// kMoveJump; with no step card at all the steps are kNoStepValue.
uint32_t TripleMove(const int32_t (&cards)[3]) {
  uint32_t steps = 0;
  uint32_t bits = 0;
  bool anySteps = false;
  for (int32_t card : cards) {
    if (card < 10) {
      steps += static_cast<uint32_t>(card);
      anySteps = true;
    }
    if (card == step_card_kind::kMinus) bits |= kMoveBackwards;
    if (card == step_card_kind::kJump) bits |= kMoveJump;
  }
  return (anySteps ? steps : kNoStepValue) | bits;
}

const mapdoc::sMapSymCell SymCell(int32_t x, int32_t y) {
  const cZANDMAP* map = gGameWorld->Map.get();
  // With no map, outside the grid or with a short symbol array the cell reads as zero and shows no
  // items; IsRoad gives false in the same cases, so such cells end a walk as off-road.
  if (!map || !map->Grid.Contains(x, y) || map->MapSym.size() < map->Grid.CellCount()) return {0};
  return {map->MapSym[map->Grid.CellIndex(x, y)]};
}

bool IsRoad(int32_t x, int32_t y) {
  const cZANDMAP* map = gGameWorld->Map.get();
  if (!map || !map->Grid.Contains(x, y) || map->MapData.size() < map->Grid.CellCount()) return false;
  return mapdoc::sMapDataCell{map->MapData[map->Grid.CellIndex(x, y)]}.IsRoad();
}

// The flags of the items lying on the cell, through the table of item kind to flag.
template <size_t N>
uint32_t ItemFlags(int32_t x, int32_t y, const std::array<std::pair<uint32_t, uint32_t>, N>& kinds) {
  // Scans the whole item list and ORs in the flag of every matching kind lying exactly on the
  // cell.
  uint32_t flags = 0;
  for (const cITEM* item = gGameWorld->Items.List.Head(); item; item = item->Next()) {
    if (item->X != x || item->Y != y) continue;
    for (const auto& [kind, flag] : kinds) {
      if (item->Kind == kind) flags |= flag;
    }
  }
  return flags;
}

// Roadblocks and mines count on each cell entered, the destination included, unless the move
// jumps; teleporters and time bombs count only where the walk ends.
constexpr std::array<std::pair<uint32_t, uint32_t>, 2> kPassedItems{
    {{cITEM::kPlaced, kMoveRoadblock}, {cITEM::kPlacedFacing, kMoveMine}}};
constexpr std::array<std::pair<uint32_t, uint32_t>, 2> kDestinationItems{
    {{cITEM::kTransfer, kMoveTeleporter}, {cITEM::kTimeBomb, kMoveTimeBomb}}};

// Treasure and finish get separate passed and landing bits, while the start flag sets the same bit
// either way.
uint32_t PassedSpecialFlags(int32_t x, int32_t y) {
  switch (SpecialItemGroupAt(x, y)) {
    case kTreasureBoxGroup:
      return kMovePassesTreasure;
    case kStartFlagGroup:
      return kMoveStartFlag;
    case kFinishFlagGroup:
      return kMovePassesFinish;
    default:
      return 0;
  }
}

uint32_t DestinationSpecialFlags(int32_t x, int32_t y) {
  switch (SpecialItemGroupAt(x, y)) {
    case kTreasureBoxGroup:
      return kMoveTreasure;
    case kStartFlagGroup:
      return kMoveStartFlag;
    case kFinishFlagGroup:
      return kMoveFinishFlag;
    default:
      return 0;
  }
}

uint32_t DestinationFlags(const cPLAYER& player, int32_t x, int32_t y) {
  const cGameWorld& world = *gGameWorld;
  uint32_t flags = 0;
  // Items are scanned only when the symbol cell marks some.
  if (SymCell(x, y).Items()) flags |= ItemFlags(x, y, kDestinationItems);
  for (const cPLAYER* other = world.Players.Head(); other; other = other->Next()) {
    // Each other player on the cell marks teammate or rival; NPCs held by no one with numbers 0-9
    // set bit 8 plus their number.
    if (other == &player || other->CellX != x || other->CellY != y) continue;
    flags |= other->Block.Team == player.Block.Team ? kMoveTeammate : kMoveRival;
  }
  for (const cNPC* npc = world.Npcs.List.Head(); npc; npc = npc->Next()) {
    if (npc->Holder >= 0 || npc->X != x || npc->Y != y || npc->Number > 9) continue;
    flags |= kMoveNpcFirst << npc->Number;
  }
  const mapdoc::sMapSymCell sym = SymCell(x, y);
  // Special cells skip the lot check; otherwise the lot beside the cell is free, of the player's
  // team, or of another team.
  if (sym.Kind() != mapdoc::kKindSpecial) {
    const cBUILDIN* lot = LotBesideCell(x, y, nullptr);
    if (lot && lot->Owner < 0) {
      flags |= kMoveFreeLot;
    } else if (lot) {
      flags |= TeamOfSeat(lot->Owner) == player.Block.Team ? kMoveOwnLot : kMoveOtherLot;
    }
  }
  return flags | DestinationSpecialFlags(x, y);
}

}  // namespace

size_t MoveCandidates(const int32_t (&cards)[3], int32_t travelMode,
                      std::array<sAiMoveCandidate, kMostMoveCandidates>* out) {
  // Candidates are written in a fixed order: singles at 0-2, pairs at 3-5 from mode 1, and the
  // triple at 6 from mode 2. Count is 3, 6 or 7, and index 0 always holds the first single card.
  size_t count = 0;
  const auto add = [&](std::initializer_list<int> picked, bool valid, uint32_t move) {
    sAiMoveCandidate& c = (*out)[count++];
    // Cleared before filling so that no flags or sums from an earlier use remain.
    c = {};
    for (int i : picked) {
      c.Cards[static_cast<size_t>(i)] = static_cast<uint8_t>(cards[i]);
      c.CardSum += cards[i];
      ++c.CardCount;
    }
    c.Move = move;
    c.Valid = valid;
  };
  // A single is valid only for a step value of 0-9.
  for (int i = 0; i < 3; ++i) add({i}, cards[i] >= 0 && cards[i] < 10, static_cast<uint32_t>(cards[i]));
  if (travelMode >= 1) {
    constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& pair : kPairs) {
      uint32_t move = 0;
      const bool valid = PairMove(cards[pair[0]], cards[pair[1]], &move);
      add({pair[0], pair[1]}, valid, move);
    }
  }
  // The triple is always valid; TripleMove gives it a walk even without a step card.
  if (travelMode >= 2) add({0, 1, 2}, true, TripleMove(cards));
  return count;
}

void cComputerAi::EvaluateMove(const cPLAYER& player, uint32_t move, uint32_t* flags, uint32_t* cost) const {
  const bool backwards = (move & kMoveBackwards) != 0;
  const bool jump = (move & kMoveJump) != 0;
  int32_t n = static_cast<int32_t>(move & kMoveStepsMask);
  int32_t x = player.CellX;
  int32_t y = player.CellY;
  // Only the low two bits of Facing give the heading.
  int32_t heading = player.Facing & 3;
  uint32_t result = 0;
  *cost = 0;
  // A walk of no steps checks its own cell as one passed.
  if (n == 0) result |= PassedSpecialFlags(x, y);
  while (n != 0) {
    // Backwards walks ask for the next road from the reversed heading. Flags of the cell being
    // left are taken before moving, so a 3-step walk marks cells 0, 1 and 2 as passed and rates
    // cell 3 as the destination.
    const int32_t direction =
        backwards ? NextRoadDirectionBack(x, y, (heading + 2) & 3) : NextRoadDirection(x, y, heading);
    result |= PassedSpecialFlags(x, y);
    x += mapdoc::kDirectionDx[direction];
    y += mapdoc::kDirectionDy[direction];
    heading = direction;
    // Leaving the road ends the walk with kMoveOffRoad, zero cost and no destination flags.
    if (!IsRoad(x, y)) {
      *flags = result | kMoveOffRoad;
      return;
    }
    if (!jump && SymCell(x, y).Items()) result |= ItemFlags(x, y, kPassedItems);
    --n;
  }
  *flags = result | DestinationFlags(player, x, y);
  *cost = EstimateToll(player, x, y);
}

void cComputerAi::ChooseMove(cPLAYER& player, uint32_t time) {
  sAiTurnState& turn = player.AiTurn;
  const int32_t(&slots)[3] = player.Block.StepSlots;
  // A direct, question or fate card in any slot is sent on its own at once without evaluation:
  // command request 19, then dice block 7. MoveSent keeps a second call from sending again.
  for (int i = 0; i < 3; ++i) {
    if (slots[i] != step_card_kind::kDirect && slots[i] != step_card_kind::kQuestion &&
        slots[i] != step_card_kind::kFate)
      continue;
    std::array<uint8_t, 3> cards{kNoCard, kNoCard, kNoCard};
    cards[static_cast<size_t>(i)] = static_cast<uint8_t>(slots[i]);
    if (turn.MoveSent) return;
    StageMove(player, cards);
    Send(localserver::sCheckedRequest19::kKind);
    turn.MayMove = 0;
    Send(localserver::sCheckedRequest7::kKind);
    turn.MoveSent = 1;
    return;
  }

  std::array<sAiMoveCandidate, kMostMoveCandidates> candidates{};
  const size_t count = MoveCandidates(slots, player.Block.Vehicle, &candidates);
  for (size_t i = 0; i < count; ++i) {
    if (candidates[i].Valid)
      EvaluateMove(player, candidates[i].Move, &candidates[i].Flags, &candidates[i].Cost);
  }
  const int32_t mode = player.Block.Vehicle;
  const uint8_t victory = gGameWorld->Scenario.WinCondition;
  // Wishes in priority order, at most six: the finish flag in the maze mode, then NPCs 0, 1 or 5
  // or a treasure, then lot and rival combinations that differ for travel mode 3.
  std::array<uint32_t, 6> wanted{};
  size_t wants = 0;
  if (victory == kMazeVictory) wanted[wants++] = kMoveFinishFlag;
  wanted[wants++] = (kMoveNpcFirst << 0) | (kMoveNpcFirst << 1) | (kMoveNpcFirst << 5) | kMoveTreasure;
  if (mode == 3) {
    for (uint32_t w :
         {kMoveOtherLot | kMoveRival, kMoveOwnLot | kMoveRival, uint32_t{kMoveRival}, uint32_t{kMoveOwnLot}})
      wanted[wants++] = w;
  } else {
    for (uint32_t w : {kMoveOwnLot | kMoveRival, uint32_t{kMoveFreeLot}, uint32_t{kMoveOwnLot}})
      wanted[wants++] = w;
  }
  const sAiMoveCandidate* chosen = nullptr;
  // Wishes outrank candidate order: the first wish that any safe candidate meets in any bit wins,
  // and within that wish the earliest such candidate is taken.
  for (size_t w = 0; w < wants && !chosen; ++w) {
    for (size_t i = 0; i < count; ++i) {
      if (!candidates[i].Valid || (candidates[i].Flags & kMoveDanger) || !(candidates[i].Flags & wanted[w]))
        continue;
      chosen = &candidates[i];
      break;
    }
  }
  // Else the first single card when it is safe (a card that was no candidate has no flags).
  if (!chosen && !(candidates[0].Flags & kMoveDanger)) chosen = &candidates[0];
  // Example: cash 3000 and deposit 2000 make 5000, so a toll of 5000 or more resets the turn
  // instead of moving; off-road choices reset it too.
  const int64_t wealth = int64_t{player.Block.Cash} + player.Block.Deposit;
  if (!chosen || int64_t{chosen->Cost & kCostMask} >= wealth || (chosen->Flags & kMoveOffRoad)) {
    turn.Reset(time);
    return;
  }
  if (turn.MoveSent) return;
  StageMove(player, chosen->Cards);
  // Jump- or minus-only moves skip the command request and only note the decision time, leaving
  // MayMove as it was.
  if (OnlyJumpAndMinus(*chosen)) {
    turn.LastDecision = time;
  } else {
    Send(localserver::sCheckedRequest19::kKind);
    turn.MayMove = 0;
  }
  // In both branches the dice block goes last, after any command request.
  Send(localserver::sCheckedRequest7::kKind);
  turn.MoveSent = 1;
}

bool cComputerAi::TryStayCard(cPLAYER& player) {
  const int32_t(&steps)[3] = player.Block.StepSlots;
  const bool maze = gGameWorld->Scenario.WinCondition == kMazeVictory;
  uint32_t flags = 0;
  uint32_t cost = 0;
  const int32_t stay = FindCardSlot(player, card_kind::kStay);
  // The stay card is tried only when no step slot is 0. Its zero-step evaluation rates the
  // player's own cell both as passed and as the destination.
  if (stay >= 0 && steps[0] != 0 && steps[1] != 0 && steps[2] != 0) {
    EvaluateMove(player, 0, &flags, &cost);
    // In the maze only reaching the finish counts; elsewhere an own lot or a treasure does.
    // UseCardByRule gets time 0 and the card's own slot.
    if (flags & (maze ? uint32_t{kMoveFinishFlag} : kMoveOwnLot | kMoveTreasure))
      return UseCardByRule(player, 0, stay);
  }
  const int32_t turtle = FindCardSlot(player, card_kind::kTortoise);
  // Nothing more is tried with no turtle card or with all three step cards at 1; otherwise the
  // turtle move is rated as a 3-step forward walk.
  if (turtle < 0 || (steps[0] == 1 && steps[1] == 1 && steps[2] == 1)) return false;
  EvaluateMove(player, 3, &flags, &cost);
  // In the maze the turtle is used when 3 steps forward reach or pass the finish; failing that, a
  // turn-about card is used when 3 steps backwards would.
  if (maze) {
    if (flags & (kMoveFinishFlag | kMovePassesFinish)) return UseCardByRule(player, 0, turtle);
    const int32_t turn = FindCardSlot(player, card_kind::kTurnAbout);
    if (turn < 0) return false;
    EvaluateMove(player, 3 | kMoveBackwards, &flags, &cost);
    return (flags & (kMoveFinishFlag | kMovePassesFinish)) && UseCardByRule(player, 0, turn);
  }
  // Outside the maze the turtle is used when the 3-step walk lands on an own lot, NPC 0 or 1, or a
  // treasure, or passes a treasure.
  constexpr uint32_t kTurtleWanted =
      kMoveOwnLot | (kMoveNpcFirst << 0) | (kMoveNpcFirst << 1) | kMoveTreasure | kMovePassesTreasure;
  return (flags & kTurtleWanted) && UseCardByRule(player, 0, turtle);
}

}  // namespace client
