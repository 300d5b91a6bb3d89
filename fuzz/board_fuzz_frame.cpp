// The client fuzz targets' board frame.
#include "board_fuzz_frame.h"

#include "client/board/board_item.h"
#include "client/board/board_sprites.h"
#include "client/net/message_queue.h"
#include "client/play/play_tick.h"
#include "client/players/board_event_lists.h"
#include "client/players/player.h"
#include "client/world/character_events.h"
#include "client/world/game_world.h"
#include "platform/clock.h"

namespace fuzz_support {

// Each character in the world's list gets slot k set to tool k for every tool slot; setting
// NoConsumption to 1 covers the whole world, not one character.
void HandOutTools() {
  client::cGameWorld& world = *client::gGameWorld;
  for (client::cPLAYER* character = world.Players.Head(); character; character = character->Next()) {
    for (int32_t slot = 0; slot < localserver::kPlayerToolSlots; ++slot)
      character->Block.ToolSlots[slot] = slot;
  }
  world.NoConsumption = 1;
}

void RunBoardFrame(platform::VirtualClock& clock) {
  // Each frame moves the virtual clock on by 33 units before anything runs.
  clock.Advance(33);
  client::RunMessageQueue();
  client::ObjectEventTick();
  client::TickBoardItems();
  client::UpdateCharacters();
  client::GodEventTick();
  client::TickLotFlashes();
  // The object events and board items get a second pass in the same frame, after the character
  // update, god events and lot flashes, so whatever those steps leave behind is handled before the
  // frame ends.
  client::ObjectEventTick();
  client::TickBoardItems();
  client::ApplyDueGameEvent();
  const client::cGameWorld& world = *client::gGameWorld;
  // The trap stops the process, so the fuzzer keeps the input that led here.
  if (!client::StepReached(world.EventStamp, world.PlayStep)) __builtin_trap();
}

}  // namespace fuzz_support
