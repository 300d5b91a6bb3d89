// Jail and hospital stays: sending a player there, lengthening and ending his stay.
#include "localserver/actions/action_steps.h"
#include "localserver/game/game_state.h"
#include "localserver/player/permission_rows.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/game_events.h"
#include "localserver/protocol/server_transport.h"

namespace localserver {

namespace {

// The start time in the answer is this many milliseconds after now.
constexpr uint32_t kShowDelay = 2000;
constexpr int32_t kLengthenPrice = 40;
constexpr int32_t kEndPrice = 20;

// x in the high 16 bits, y in the low.
int32_t CellWord(const cPLAYER& player) {
  return static_cast<int32_t>(static_cast<uint32_t>(player.CellX) << 16 |
                              static_cast<uint32_t>(player.CellY));
}

// The player of the stay in the given condition, or null.
cPLAYER* StayingPlayer(int32_t seat, int32_t condition) {
  cPLAYER* player = ActivePlayer(seat);
  // Besides being active, the player must be in the condition given.
  return player && player->PlayerBlock.Condition == condition ? player : nullptr;
}

}  // namespace

void SendAwayAction(int32_t condition) {
  cGameState* game = gGameState;
  const sGameActionArgs& args = game->ActionBuffer.B;
  const int32_t seat = args.Args[0];
  cPLAYER* player = ActivePlayer(seat);
  if (!player || !player->MayAct(permission_row::kMovedBySpot)) return;
  const uint8_t code = game->ActionBuffer.Code;
  // Copied before SendPlayerState, because args refers into the action buffer.
  const int32_t requested = args.Args[1];
  const uint32_t generation = game->Generation;
  SendPlayerState(seat);
  if (!GameIsCurrent(generation)) return;
  const uint32_t now = game->Now();
  int32_t x = 0;
  int32_t y = 0;
  if (condition == kConditionJail) {
    // For jail the requested value is passed as it stands; for the hospital it is a duration added
    // to now.
    player->SendToJail(requested, &x, &y, kNoSeed);
  } else {
    player->SendToHospital(static_cast<int32_t>(now + static_cast<uint32_t>(requested)), &x, &y, kNoSeed);
  }
  // The request's code is written back, so the answer goes out under it even if the buffer changed
  // in between.
  game->ActionBuffer.Code = code;
  sSentAwayEvent& sent = game->ActionBuffer.SentAway;
  sent.Seat = seat;
  sent.StartTime = static_cast<int32_t>(now + kShowDelay);
  sent.ReleaseTime = static_cast<int32_t>(now + kGameDay);
  sent.Cell = CellWord(*player);
  SendToAll(game->ActionBuffer);
}

void LengthenStay(int32_t condition) {
  cGameState* game = gGameState;
  const sGameActionArgs& args = game->ActionBuffer.B;
  cPLAYER* staying = StayingPlayer(args.Args[0], condition);
  cPLAYER* payer = ActivePlayer(args.Args[2]);
  // Args[0] is the staying seat, Args[1] the time added and Args[2] the payer, who needs at least
  // 40 points.
  if (!staying || !payer || payer->PlayerBlock.Points < kLengthenPrice) return;
  const uint32_t now = game->Now();
  const uint32_t latest = now + kLongestStay;
  uint32_t end =
      static_cast<uint32_t>(staying->PlayerBlock.ConditionEnd) + static_cast<uint32_t>(args.Args[1]);
  // Clock values wrap: compared by their difference.
  if (static_cast<int32_t>(end - latest) > 0) end = latest;
  staying->PlayerBlock.ConditionEnd = static_cast<int32_t>(end);
  payer->PayPoints(kLengthenPrice);
  sStayLengthenedEvent& lengthened = game->ActionBuffer.StayLengthened;
  lengthened.ReleaseTime = staying->PlayerBlock.ConditionEnd;
  lengthened.ActorPoints = payer->PlayerBlock.Points;
  SendToAll(game->ActionBuffer);
}

void EndStay(int32_t condition) {
  cGameState* game = gGameState;
  const sGameActionArgs& args = game->ActionBuffer.B;
  cPLAYER* staying = StayingPlayer(args.Args[0], condition);
  cPLAYER* payer = ActivePlayer(args.Args[1]);
  // Args[0] is the staying seat and Args[1] the payer, who needs at least 20 points.
  if (!staying || !payer || payer->PlayerBlock.Points < kEndPrice) return;
  payer->PayPoints(kEndPrice);
  game->ActionBuffer.StayEnded.ActorPoints = payer->PlayerBlock.Points;
  const uint32_t generation = game->Generation;
  SendToAll(game->ActionBuffer);
  // Payment and answer come first; the stay is ended only while the same game is still current.
  if (GameIsCurrent(generation)) staying->EndCondition();
}

}  // namespace localserver
