// The entries of the front end's menus that the LAN screens fill, and the front end's entries below.
#include "client/front/front_hooks.h"

#include "client/core/startup_banks.h"
#include "client/front/title_screen.h"
#include "client/net/internet_link_hooks.h"

namespace client {

sFrontHooks gFrontHooks;

std::array<sHookEntry, 1> HookEntries(const sFrontHooks& hooks) {
  return {{{"OpenLanLobby", hooks.OpenLanLobby != nullptr}}};
}

void InstallFrontHooks() {
  gInternetLinkHooks.OpenTitleMenu = [] { cZandorTitle::New(&gLoginBank); };
}

}  // namespace client
