// The entries of the front end's menus that the Internet and LAN screens fill.
#include "client/front/front_hooks.h"

namespace client {

sFrontHooks gFrontHooks;

std::array<sHookEntry, 2> HookEntries(const sFrontHooks& hooks) {
  return {{{"OpenInternetLogin", hooks.OpenInternetLogin != nullptr},
           {"OpenLanLobby", hooks.OpenLanLobby != nullptr}}};
}

}  // namespace client
