// The entries of the Internet lobby link that the lobby screens fill.
#include "client/net/internet_link_hooks.h"

namespace client {

sInternetLinkHooks gInternetLinkHooks;

std::array<sHookEntry, 6> HookEntries(const sInternetLinkHooks& hooks) {
  return {{{"AddChatLine", hooks.AddChatLine != nullptr},
           {"GameListChanged", hooks.GameListChanged != nullptr},
           {"PlayerListChanged", hooks.PlayerListChanged != nullptr},
           {"PlayerListOpen", hooks.PlayerListOpen != nullptr},
           {"EnterChatRoom", hooks.EnterChatRoom != nullptr},
           {"OpenTitleMenu", hooks.OpenTitleMenu != nullptr}}};
}

}  // namespace client
