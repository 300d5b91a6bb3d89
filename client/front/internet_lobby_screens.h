// The Internet set of the lobby screens: the lobby screens over the Internet lobby link, entered after the
// log-in, from an Internet waiting room and after an Internet game.
#pragma once

namespace client {

class cJoinSource;

class cInternetChatRoom {
 public:
  // The lobby's music, the chat room and its panels over the link's lists, the game tips, the profile of
  // the account.
  static void Enter();
  // The profile saved, the screens closed.
  static void Leave();
  static bool IsOpen();
};

// The Internet room behind the join-game screens.
cJoinSource& InternetJoinSource();

// The lobby link's entries that the Internet lobby screens fill.
void InstallInternetLobbyHooks();
// Forgets the lists' changes and the lines heard (tests, program exit).
void ResetInternetLobbyScreens();

}  // namespace client
