// The aimed weapons (action code 80): the nuclear bomb, the missile and the freeze missile.
#include "localserver/cards/aimed_tools.h"

#include <algorithm>

#include "localserver/actions/action_steps.h"
#include "localserver/board/board_items.h"
#include "localserver/board/timed_effects.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/game/game_state.h"
#include "localserver/player/permission_rows.h"
#include "localserver/player/server_player.h"
#include "localserver/player/shop_stock.h"
#include "localserver/protocol/game_events.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"

namespace localserver {

namespace {

using namespace tool_kind;

// Offsets added to the time of use. The warning fires 1500 after the use and the blast 10000 after
// the warning.
constexpr uint32_t kNuclearWarning = 1500;
constexpr uint32_t kNuclearBlast = 11500;
constexpr uint32_t kNuclearShown = 1000;
// The missile's faint end is also sent as the result's recovery time.
constexpr uint32_t kMissileFaint = 49600;
constexpr uint32_t kMissileShown = 1600;
// The freeze end is also sent as the result's recovery time.
constexpr uint32_t kFreezeTime = 12800;
constexpr uint32_t kFreezeShown = 800;

// The cells within r of the target on both axes, clipped to the board.
struct sSquare {
  int32_t x0, x1, y0, y1;
  // Both edges are inclusive, so radius 1 is a 3x3 square and radius 2 is a 5x5 square.
  bool Holds(int32_t x, int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The square is clipped to the map's grid. For example, x 0, r 1 and width 10 give x0 0 and x1 1.
// Without a map, width 0 makes x1 -1, and Holds is false everywhere.
sSquare SquareAround(int32_t x, int32_t y, int32_t r) {
  const cGameState* game = gGameState;
  const int32_t width = game->Map ? game->Map->Grid.width : 0;
  const int32_t height = game->Map ? game->Map->Grid.height : 0;
  return {std::max(x - r, 0), std::min(x + r, width - 1), std::max(y - r, 0), std::min(y + r, height - 1)};
}

// The decoded request: the tool slot, the user's seat, the target cell and the game clock at the
// moment of use.
struct sAim {
  uint8_t slot;
  uint8_t user;
  int32_t x;
  int32_t y;
  uint32_t now;
};

// Recovery and display times are sent as absolute clock values (now plus offset), with no single
// target seat (0xFF).
void SendResult(const sAim& aim, int32_t kind, int32_t victims, uint32_t recover, uint32_t shown) {
  SendToolResult(aim.slot, static_cast<uint8_t>(kind), aim.user, 0xFF, CellPair(aim.x, aim.y), victims,
                 static_cast<int32_t>(aim.now + recover), static_cast<int32_t>(aim.now + shown));
}

// Nothing is hit now. Two timed effects are queued on the target cell, phase 0 at now+1500 and
// phase 1 at now+11500, and ExpireTimedEffects fires them when due.
void Nuclear(const sAim& aim) {
  cGameState* game = gGameState;
  for (const auto& [delay, phase] : {std::pair{kNuclearWarning, 0}, std::pair{kNuclearBlast, 1}}) {
    game->TimedEffects.push_back(sTimedEffect{.IsSkill = 0,
                                              .Unused1 = {},
                                              .SkillOrTool = aim.slot,
                                              .EffectKind = sTimedEffect::kNuclear,
                                              .FireTime = aim.now + delay,
                                              .UserSeat = aim.user,
                                              .Target = aim.x,
                                              .CellY = aim.y,
                                              .Phase = phase});
  }
  // The blast is shown when it fires: byte +9 0 and +10 -1, no cell, victims or recovery yet.
  game->ActionBuffer.A.Small = 0xFF00;
  // Only the display time is real here. The cell, victims and recovery go out as -1 because the
  // effect has not happened yet.
  SendToolResult(aim.slot, kNuclear, aim.user, 0xFF, -1, -1, -1,
                 static_cast<int32_t>(aim.now + kNuclearShown));
}

// Players are hit in a 3x3 square, built lots within CollectCellsAround radius 2, and loose items
// in the 3x3 square. The user gains framing: 20 per player, 5 per lot and 10 per item.
void Missile(const sAim& aim, cPLAYER& user) {
  cGameState* game = gGameState;
  const sSquare square = SquareAround(aim.x, aim.y, 1);
  int32_t victims = 0;
  // Seats are capped at kMaxSeats, so each victim gets one bit of the victims mask.
  for (int seat = 0; seat < std::min(game->PlayerCount, kMaxSeats); ++seat) {
    cPLAYER* player = ActivePlayer(seat);
    if (!player || !square.Holds(player->CellX, player->CellY) || !player->MayAct(permission_row::kMissile))
      continue;
    // Each player's state is sent before it is changed.
    SendPlayerState(seat);
    victims |= 1 << seat;
    player->StartFaint(static_cast<int32_t>(aim.now + kMissileFaint), user.SeatIndex);
    player->PlayerBlock.Vehicle = kVehicleNone;
    player->DropCarriedBomb();
    AddFraming(&user, 20);
  }
  for (const sCellPoint& cell : CollectCellsAround(aim.x, aim.y, 2)) {
    cBoardObject* object = game->Map->ObjectAt(cell.X, cell.Y);
    if (!object || object->Kind() != mapdoc::kKindBuildin) continue;
    auto* lot = static_cast<cBUILDIN*>(object);
    // Bare land (level 0) is left alone and earns no framing. A built lot loses one level.
    if (lot->Level == 0) continue;
    LowerLotLevel(lot, 1);
    AddFraming(&user, 5);
  }
  game->ActionBuffer.A.Small = 0xFFFF;
  SendResult(aim, kMissile, victims, kMissileFaint, kMissileShown);
  // Items are removed after the result has been sent. next is read before RemoveFromBoard, so the
  // walk goes on after the current item leaves the list.
  cITEM* item = game->ItemList.Head();
  while (item) {
    cITEM* next = item->Next();
    // Items being carried are skipped; only items lying on the board in the square are removed.
    if (!item->Carried && square.Holds(item->X, item->Y)) {
      RemoveFromBoard(item);
      AddFraming(&user, 10);
    }
    item = next;
  }
}

// Players in the 5x5 square are frozen until now+12800 and give 5 framing each. Lots and items are
// not touched.
void FreezeMissile(const sAim& aim, cPLAYER& user) {
  cGameState* game = gGameState;
  const sSquare square = SquareAround(aim.x, aim.y, 2);
  int32_t victims = 0;
  for (int seat = 0; seat < std::min(game->PlayerCount, kMaxSeats); ++seat) {
    cPLAYER* player = ActivePlayer(seat);
    if (!player || !square.Holds(player->CellX, player->CellY) ||
        !player->MayAct(permission_row::kFreezeMissile))
      continue;
    SendPlayerState(seat);
    victims |= 1 << seat;
    player->StartFrozen(static_cast<int32_t>(aim.now + kFreezeTime), user.SeatIndex);
    AddFraming(&user, 5);
  }
  game->ActionBuffer.A.Small = 0xFFFF;
  SendResult(aim, kFreezeMissile, victims, kFreezeTime, kFreezeShown);
}

}  // namespace

void UseAimedTool() {
  cGameState* game = gGameState;
  const sGameAction& action = game->ActionBuffer;
  // Slot and seat are read as signed bytes, so 0xFF becomes -1 and fails the slot < 0 test.
  const auto slot = static_cast<int8_t>(action.A.Slot);
  const auto seat = static_cast<int8_t>(action.A.UserSeat);
  cPLAYER* user = ActivePlayer(seat);
  if (!user || slot < 0 || slot >= kPlayerToolSlots || !game->Map) return;
  const int32_t kind = user->PlayerBlock.ToolSlots[slot];
  if (kind != kNuclear && kind != kMissile && kind != kFreezeMissile) return;
  // The target packs x in the high 16 bits and y in the low 16, each signed. For example,
  // 0x00050007 gives cell (5, 7).
  const auto target = static_cast<uint32_t>(action.A.Values[2]);
  const sAim aim{static_cast<uint8_t>(slot), static_cast<uint8_t>(seat), static_cast<int16_t>(target >> 16),
                 static_cast<int16_t>(target & 0xFFFF), game->Now()};
  // The weapon is spent before it flies, whoever it finds.
  if (!game->FreeItems) {
    user->PlayerBlock.ToolSlots[slot] = -1;
    ReturnToolToShop(kind, 0);
  }
  switch (kind) {
    // The nuclear branch returns before SendFramingStats because it adds no framing now.
    case kNuclear:
      Nuclear(aim);
      return;
    case kMissile:
      Missile(aim, *user);
      break;
    default:
      FreezeMissile(aim, *user);
      break;
  }
  SendFramingStats(seat);
}

}  // namespace localserver
