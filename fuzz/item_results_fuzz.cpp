// Fuzzes the skill, card and tool results (game-action codes 60, 61, 70, 71 and 80) through the game
// program's local receive entry on a set-up board: the larger sample map's world with six characters holding
// every tool and card. The input is a run of 23-byte pieces: the first byte picks the code (bits 0-2), the
// frames run after the record (bits 3-5) and whether the seats are folded onto the board's (bit 6;
// a tool result's phase byte stays); the other
// 22 bytes are the record's after its code. After each input the game clock passes every effect's end and
// the effects finish: the lists are empty again.
#include <cstdint>
#include <cstring>
#include <memory>

#include "board_fuzz_frame.h"
#include "client/effects/board_effects.h"
#include "client/net/message_queue.h"
#include "client/net/receive_entries.h"
#include "client/players/player.h"
#include "client/tests/sample_board.h"
#include "client/world/game_world.h"
#include "localserver/protocol/game_records.h"
#include "platform/clock.h"

namespace {

constexpr size_t kPiece = 23;
constexpr uint8_t kCodes[] = {localserver::kUseSkill, localserver::kSkillRefused, localserver::kUseCard,
                              localserver::kCardRefused, localserver::kUseTool};
constexpr int kCharacters = 6;
std::unique_ptr<platform::VirtualClock> gClock;
std::unique_ptr<client::test::cSampleBoard> gBoard;

void HandOutCards() {
  client::cGameWorld& world = *client::gGameWorld;
  for (client::cPLAYER* character = world.Players.Head(); character; character = character->Next()) {
    for (int32_t slot = 0; slot < localserver::kPlayerCardSlots; ++slot)
      character->Block.CardSlots[slot] = slot;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gClock = std::make_unique<platform::VirtualClock>(100000);
  gBoard = std::make_unique<client::test::cSampleBoard>("zandor_fuzz_item_results", kCharacters);
  if (!gBoard->Loaded()) __builtin_trap();
  fuzz_support::HandOutTools();
  HandOutCards();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace client;
  for (size_t at = 0; at + kPiece <= size; at += kPiece) {
    const uint8_t control = data[at];
    uint8_t record[kPiece];
    std::memcpy(record, data + at, kPiece);
    record[0] = kCodes[(control & 7) % 5];
    if (control & 0x40) {
      // Caster or user seat, and the target seat (or none), on the board's characters.
      const size_t user =
          record[0] == localserver::kUseSkill || record[0] == localserver::kSkillRefused ? 6 : 7;
      record[user] = static_cast<uint8_t>(record[user] % kCharacters);
      // A tool result's byte after the user is the nuke's phase, kept.
      if (record[0] != localserver::kUseTool)
        record[user + 1] = static_cast<uint8_t>(record[user + 1] % (kCharacters + 1) - 1);
    }
    gTransportMode = kTransportLocal;
    ReceiveRecord(kTransportLocal, kPiece, record);
    RunMessageQueue();
    for (int frame = 0; frame < (control >> 3 & 7); ++frame) {
      fuzz_support::RunBoardFrame(*gClock);
      RunBoardEffects();
    }
  }
  // Every effect ends and finishes, whatever end time its record gave it on the wrapping clock: one of four
  // frames a quarter of the clock's range apart lies within half the range after any end.
  for (int quarter = 0; quarter < 4; ++quarter) {
    gClock->Advance(0x40000000);
    RunBoardEffects();
  }
  if (!gBoardEffects.Skills.empty() || !gBoardEffects.Cards.empty() || !gBoardEffects.Tools.empty())
    __builtin_trap();
  gGameWorld->PlayStep = gGameWorld->EventStamp;
  ClearMessageQueue();
  return 0;
}
