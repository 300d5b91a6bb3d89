// The god actors each frame, and the board objects' and game events' lists. The game events' effects come
// with the play interface; until then a due node finishes without one, so that the play step goes on.
#include "client/players/board_event_lists.h"

#include "client/board/board_item.h"
#include "client/board/board_npc.h"
#include "client/world/game_world.h"

namespace client {

namespace {

// Effects of later parts.
void ApplyGameEvent(sCharacterEvent&) {}

bool IsWanderingGod(const cNPC& actor) {
  return actor.Number == localserver::kGodPoverty || actor.Number == localserver::kGodBadLuck ||
         actor.Number == localserver::kGodDeath;
}

template <typename Play>
void PlayDueHead(cEventList& list, Play play) {
  cGameWorld& world = *gGameWorld;
  sCharacterEvent* head = list.ActiveHead();
  if (!head || head->Step != world.PlayStep) return;
  play(*head);
  list.Finish(world, head);
}

}  // namespace

// A held god stays with its holder; a wandering god on its way walks on and plays its next order only once
// it has arrived; every actor is then placed on the view.
void GodEventTick() {
  for (cNPC* actor : gGameWorld->GodActors) {
    if (!actor) continue;
    actor->Tick();
    if (IsWanderingGod(*actor) && actor->Holder < 0 && actor->WalkActive && actor->StepsLeft > 0) {
      actor->AdvanceWalk();
    } else {
      actor->RunEvents();
    }
    actor->PlaceLayer();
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
