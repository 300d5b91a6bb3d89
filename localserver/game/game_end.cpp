// Eliminations and the end of the game, as each game tick checks them.
#include "localserver/game/game_end.h"

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/player/teams.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/world/board_objects.h"

namespace localserver {

namespace {

// Orders sent to kEverybody reach every seat; kNobody is the target of the last-team order when no
// active player is left.
constexpr uint8_t kEverybody = 128;
constexpr uint8_t kNobody = 255;
// The scenario WinCondition under which one bankrupt player takes his whole team out with him.
constexpr uint8_t kTeamsFallTogether = 5;
constexpr int32_t kNoTeam = -1;
// A last team whose number equals this ends nothing; LastTeamStanding just lets the tick go on.
constexpr int32_t kNeverWins = -99;

uint8_t Seat(const cPLAYER& player) {
  return static_cast<uint8_t>(player.SeatIndex);
}

// A seat index outside 0..kMaxSeats-1 counts as not connected, and SeatKey below gives -1 for it.
bool SeatConnected(const cGameState& game, const cPLAYER& player) {
  return player.SeatIndex >= 0 && player.SeatIndex < kMaxSeats && game.SeatConnected[player.SeatIndex] == 1;
}

int32_t SeatKey(const cGameState& game, const cPLAYER& player) {
  return player.SeatIndex >= 0 && player.SeatIndex < kMaxSeats ? game.SeatKey[player.SeatIndex] : -1;
}

// Every check stops as soon as a record's receiver or an end has replaced or ended the game.
class cEndChecks {
 public:
  // The generation is taken once, so Alive compares every later step against the game this check
  // began on.
  cEndChecks() : game_(gGameState), generation_(gGameState->Generation) {}

  bool Alive() const { return GameIsCurrent(generation_); }

  // Order and End return Alive, so each caller can chain them and stop at the first false without
  // touching game_ again.
  bool Order(uint8_t target, uint8_t code) {
    game_->SendOrder2(target, code);
    return Alive();
  }

  bool End(int32_t key) {
    EndGame(key, 0);
    return Alive();
  }

  bool EndForConnected() {
    for (cPLAYER* player = game_->PlayerList.Head(); player; player = player->Next()) {
      if (SeatConnected(*game_, *player) && !End(SeatKey(*game_, *player))) return false;
    }
    return true;
  }

  // Seats are walked by index up to PlayerCount, capped at kMaxSeats; only active players flagged
  // as quitting are handled.
  bool Quitters() {
    for (int i = 0; i < game_->PlayerCount && i < kMaxSeats; ++i) {
      cPLAYER* player = game_->Players[i];
      if (game_->SeatQuit[i] != 1 || !player || !player->Active) continue;
      if (!Order(static_cast<uint8_t>(i), kOrderPlayerOut)) return false;
      player->ReleaseAssets();
      RetirePlayer(player);
      if (game_->SeatConnected[i] == 1 && !End(game_->SeatKey[i])) return false;
    }
    return true;
  }

  // A scenario without a time limit passes, and so does one whose end still lies ahead of the game
  // clock.
  bool TimeLimit() {
    if (game_->BoardScenario().GameTimeIndex >= kNoTimeLimit) return true;
    if (static_cast<uint32_t>(game_->TimeLimitEnd) > game_->Now()) return true;
    return Order(kEverybody, kOrderTimeLimit) && EndForConnected();
  }

  // Team fall: the team's loans end, then every member is out.
  bool TeamFalls(cPLAYER* fallen) {
    for (cPLAYER* q = game_->PlayerList.Head(); q; q = q->Next()) {
      const sPlayerBlock& block = q->PlayerBlock;
      if (!q->Active || block.OwnTeam == kNoTeam) continue;
      if (block.Team != fallen->PlayerBlock.Team && block.OwnTeam != fallen->PlayerBlock.Team) continue;
      // OwnTeam goes in the low 16 bits and Team in the high ones: Team 1 with OwnTeam 2 gives
      // 65538.
      const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(block.OwnTeam) +
                                                 (static_cast<uint32_t>(block.Team) << 16));
      // CellX is the high byte and CellY the low one: cell (3, 5) gives 773.
      const auto cell = static_cast<int16_t>((q->CellX << 8) + q->CellY);
      game_->SendOrder8(value, cell, Seat(*q), kOrderLoanEnds);
      if (!Alive()) return false;
      q->RestoreTeam();
    }
    // The team is read only after every loan has ended.
    const int32_t team = fallen->PlayerBlock.Team;
    for (cPLAYER* q = game_->PlayerList.Head(); q; q = q->Next()) {
      if (!q->Active || q->PlayerBlock.Team != team) continue;
      if (!Order(Seat(*q), kOrderTeamFallen)) return false;
      q->ReleaseAssets();
      RetirePlayer(q);
      // Computer players are retired without ending anyone's game.
      if (q->PlayerBlock.ComputerFlag != 1 && !End(SeatKey(*game_, *q))) return false;
    }
    return true;
  }

  // False when the tick ends: a team won, or the game is gone.
  bool VictoryAndBankruptcy() {
    for (cPLAYER* p = game_->PlayerList.Head(); p; p = p->Next()) {
      if (!p->Active) continue;
      // The team totals are checked before each active player; any team other than -1 has reached
      // its target, and the tick ends whether or not its order got through.
      const int team = UpdateTeamTotals();
      if (team != -1) {
        if (Order(static_cast<uint8_t>(team), kOrderTeamTarget)) EndForConnected();
        return false;
      }
      // A player is bankrupt when his cash or his deposit is below zero.
      if (p->PlayerBlock.Cash >= 0 && p->PlayerBlock.Deposit >= 0) continue;
      if (game_->BoardScenario().WinCondition == kTeamsFallTogether) {
        if (!TeamFalls(p)) return false;
        continue;
      }
      if (!Order(Seat(*p), kOrderPlayerOut)) return false;
      p->ReleaseAssets();
      RetirePlayer(p);
      if (SeatConnected(*game_, *p) && !End(SeatKey(*game_, *p))) return false;
    }
    return true;
  }

  bool LastTeamStanding() {
    int32_t w = kNoTeam;
    for (const cPLAYER* player = game_->PlayerList.Head(); player; player = player->Next()) {
      if (!player->Active) continue;
      const sPlayerBlock& block = player->PlayerBlock;
      // The first active player sets w. Any later active player on another team, or whose own team
      // is set and differs from w, means play goes on. Example: two active players on team 2 with
      // no own team give w = 2, and team 2 is sent the last-team order.
      if (w == kNoTeam) {
        w = block.Team;
      } else if (block.Team != w || (block.OwnTeam != kNoTeam && block.OwnTeam != w)) {
        return true;
      }
    }
    if (w == kNeverWins) return true;
    if (!Order(w == kNoTeam ? kNobody : static_cast<uint8_t>(w), kOrderLastTeam)) return false;
    for (cPLAYER* player = game_->PlayerList.Head(); player; player = player->Next()) {
      // Players out already are not retired twice.
      if (player->Active) {
        player->ReleaseAssets();
        RetirePlayer(player);
      }
      // Every connected seat's game is ended, that of players already out included.
      if (SeatConnected(*game_, *player) && !End(SeatKey(*game_, *player))) return false;
    }
    return true;
  }

 private:
  cGameState* game_;
  uint32_t generation_;
};

}  // namespace

void RetirePlayer(cPLAYER* player) {
  cGameState* game = gGameState;
  const int64_t pool = game->PrizePool + player->TotalAssets();
  // The pool is capped at kMoneyCap instead of growing past it.
  game->PrizePool = pool > kMoneyCap ? kMoneyCap : pool;
  for (cBUILDIN* lot = game->LotList.Head(); lot; lot = lot->Next()) {
    if (lot->Owner != player->SeatIndex) continue;
    // His counts follow the lots he gives up, so that a player out owns nothing by them either.
    player->CountLot(*lot, -1);
    lot->Owner = -1;
    lot->DropOwnerIfMarked();
  }
  // Active is cleared last, after his assets and lots are handled.
  player->StartMissing(-1);
  player->Active = 0;
}

bool RunGameEndChecks() {
  cEndChecks checks;
  // The steps short-circuit in this order, so each runs only when every earlier one returned true.
  return checks.Quitters() && checks.TimeLimit() && checks.VictoryAndBankruptcy() &&
         checks.LastTeamStanding();
}

}  // namespace localserver
