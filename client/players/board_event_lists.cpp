// The god actors', board objects' and game events' lists. The gods' and the game events' effects come with
// the god actors and the play interface; until then a due node finishes without one, so that the play step
// goes on.
#include "client/players/board_event_lists.h"

#include "client/board/board_item.h"
#include "client/board/board_npc.h"
#include "client/world/game_world.h"

namespace client {

namespace {

// Effects of later parts.
void PlayGodActorEvent(uint32_t, sCharacterEvent&) {}
void ApplyGameEvent(sCharacterEvent&) {}

template <typename Play>
void PlayDueHead(cEventList& list, Play play) {
  cGameWorld& world = *gGameWorld;
  sCharacterEvent* head = list.ActiveHead();
  if (!head || head->Step != world.PlayStep) return;
  play(*head);
  list.Finish(world, head);
}

}  // namespace

void GodEventTick() {
  for (uint32_t god = 0; god < kGodActors; ++god) {
    cNPC* actor = gGameWorld->GodActors[god];
    if (actor) PlayDueHead(actor->Events, [god](sCharacterEvent& node) { PlayGodActorEvent(god, node); });
  }
}

// An order handed to its item is finished by the item's own event, which advances the play step; one whose
// item is missing or already ending advances it here, so that the later orders do not wait for ever.
void ObjectEventTick() {
  cGameWorld& world = *gGameWorld;
  sCharacterEvent* head = world.ObjectEvents.ActiveHead();
  if (!head || head->Step != world.PlayStep) return;
  if (HandToItem(*head)) {
    world.ObjectEvents.Release(head);
  } else {
    world.ObjectEvents.Finish(world, head);
  }
}

void GameEventTick() {
  PlayDueHead(gGameWorld->GameEvents, ApplyGameEvent);
}

}  // namespace client
