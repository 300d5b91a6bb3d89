// What the Internet lobby screens fill for the lobby link: the chat box's lines, the lists' scroll ranges,
// the chat room that a finished log-in opens and the title after a lost connection. An empty entry does
// nothing (PlayerListOpen answers false).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

struct sInternetLinkHooks {
  // cInternetChat::AddLine when the Internet chat box is open.
  void (*AddChatLine)(int32_t style, const char* text) = nullptr;
  // cInternetGameList::SetupScroll when the Internet game list is open.
  void (*GameListChanged)() = nullptr;
  // cInternetPlayerList::SetupScroll when the Internet player list is open.
  void (*PlayerListChanged)() = nullptr;
  bool (*PlayerListOpen)() = nullptr;
  // cInternetChatRoom::Enter.
  void (*EnterChatRoom)() = nullptr;
  // cZandorTitle::New on the login bank, after a lost connection took the link down.
  void (*OpenTitleMenu)() = nullptr;
};

extern sInternetLinkHooks gInternetLinkHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kInternetLinkHooksStillEmpty{};
std::array<sHookEntry, 6> HookEntries(const sInternetLinkHooks& hooks);

}  // namespace client
