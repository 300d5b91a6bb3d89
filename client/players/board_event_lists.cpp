// The god actors' and board objects' lists. Their effects come with the god actors and the items; until
// then a due node finishes without one, so that the play step goes on.
#include "client/players/board_event_lists.h"

#include "client/board/board_npc.h"
#include "client/world/game_world.h"

namespace client {

namespace {

// Effects of later parts.
void PlayGodActorEvent(uint32_t, sCharacterEvent&) {}
void HandToItem(sCharacterEvent&) {}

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

void ObjectEventTick() {
  PlayDueHead(gGameWorld->ObjectEvents, HandToItem);
}

}  // namespace client
