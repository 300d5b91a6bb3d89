// The news state of a saved game.
#include "client/info/news_state.h"

#include "client/world/game_world.h"
#include "localserver/world/news_database.h"

namespace client {

bool TransferNewsState(int saving) {
  if (!gGameWorld) return false;
  return localserver::SerializeNewsTables(saving, &gGameWorld->Companies, &gGameWorld->News);
}

}  // namespace client
