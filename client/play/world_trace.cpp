// The client's state in the record trace.
#include "client/play/world_trace.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>

#include "client/board/board_npc.h"
#include "client/board/lot.h"
#include "client/core/record_trace.h"
#include "client/net/message_queue.h"
#include "client/play/game_end_hooks.h"
#include "client/players/player.h"
#include "client/world/end_screen_modes.h"
#include "client/world/game_world.h"

namespace client {
namespace {

// The lines last written, by what they describe; and the records played at the last check.
std::map<std::string, std::string> gWritten;
// The count of traced records received at the last check that passed. A check runs only when new
// records have arrived since then.
uint64_t gCheckedRecords = 0;

// Nothing left to play for the character: no walk, ride, jump or carry, no active node.
bool AtRest(const cPLAYER& character) {
  const sCharacterWalk& walk = character.Walk;
  return !walk.Walking && walk.RideState == sCharacterWalk::kOnFoot && walk.JumpPhase < 0 && !walk.Carried &&
         character.BodyState == cPLAYER::kAtRest && !character.Events.ActiveHead();
}

// The block's numbers go into a fixed 160-byte buffer, and snprintf cuts off anything longer. The
// card and tool slots are appended after it in slot order. The rest flag is 1 only when AtRest
// holds.
std::string SeatLine(const cPLAYER& p) {
  const localserver::sPlayerBlock& b = p.Block;
  char text[160];
  std::snprintf(
      text, sizeof text,
      "cash %d deposit %d points %d stored %d level %d god %d condition %d rest %d lots %d floors %d "
      "stores %d parks %d",
      b.Cash, b.Deposit, b.Points, b.StoredPoints, b.Level, b.God, b.Condition, AtRest(p) ? 1 : 0,
      p.LotsOwned, p.HouseFloors, p.Level9Count, p.Level10Count);
  std::string line = text;
  line += " cards";
  for (int32_t card : b.CardSlots) line += " " + std::to_string(card);
  line += " tools";
  for (int32_t tool : b.ToolSlots) line += " " + std::to_string(tool);
  return line;
}

// Company:shares@average price of each holding, in list order.
std::string HoldingsLine(const cPLAYER& p) {
  std::string line;
  for (const localserver::sStockHolding* h = p.HoldingsHead; h; h = h->Next) {
    line += (line.empty() ? "" : " ") + std::to_string(h->Company) + ":" + std::to_string(h->Shares) + "@" +
            std::to_string(h->AveragePrice);
  }
  // An empty line would equal the empty default that Write's map entry starts with, so it would
  // never be traced. "none" makes the first check show it, and also shows a seat selling its last
  // holding.
  return line.empty() ? "none" : line;
}

void Write(const std::string& key, const std::string& value) {
  // operator[] gives a new key an empty entry. A line is traced only when its text differs from
  // the one last written under that key, so unchanged state adds nothing to the trace.
  std::string& last = gWritten[key];
  if (last == value) return;
  last = value;
  TraceState((key + " " + value).c_str());
}

}  // namespace

void TraceWorldState() {
  const cGameWorld* world = gGameWorld;
  if (!RecordTraceOpen() || !world || world->GameStartTime == 0) return;
  // The local player's game is over: the server may have ended the game.
  const int32_t endScreen = gGameEndHooks.EndScreenMode ? gGameEndHooks.EndScreenMode() : -1;
  // -1 stands for no end screen, or no hook to ask. The pause screen is the only end-screen mode
  // that still lets the check run.
  if (endScreen != -1 && endScreen != kEndScreenPause) return;
  const uint64_t received = TracedRecordsReceived();
  // Each of these must hold before a check: new records have arrived, the play step has reached
  // the event stamp, and the message queue is empty. gCheckedRecords is set only after all three
  // pass, so the same records are checked on a later frame when they do.
  if (received == gCheckedRecords || world->PlayStep != world->EventStamp || !gMessageQueue.empty()) return;
  gCheckedRecords = received;
  for (int seat = 0; seat < kSeatCount; ++seat) {
    const cPLAYER* p = world->SeatPlayers[static_cast<size_t>(seat)];
    // An empty seat writes nothing. A player out of the game writes "out", and its holdings line
    // keeps its last value.
    if (p) Write("seat " + std::to_string(seat), p->InGame ? SeatLine(*p) : std::string("out"));
    if (p && p->InGame) Write("holdings " + std::to_string(seat), HoldingsLine(*p));
  }
  for (const cBUILDIN* lot = world->Lots.List.Head(); lot; lot = lot->Next()) {
    Write("lot " + std::to_string(lot->ObjectIndex),
          "owner " + std::to_string(lot->Owner) + " level " + std::to_string(lot->Level));
  }
  for (size_t god = 0; god < world->GodActors.size(); ++god) {
    // Null god entries are skipped. The value traced is the actor's holder.
    if (const cNPC* actor = world->GodActors[god])
      Write("god " + std::to_string(god), std::to_string(actor->Holder));
  }
  Write("lottery number", std::to_string(world->Lottery.Number));
  // "check" is traced every time the check passes, even when no line changed.
  TraceState("check");
}

void ResetWorldTrace() {
  // Forgetting the lines makes the next check write every line again.
  gWritten.clear();
  gCheckedRecords = 0;
}

}  // namespace client
