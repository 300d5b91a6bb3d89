// The LAN set of the lobby screens: the lobby screens over the LAN lobby, entered from the connection choice,
// from a LAN waiting room and after a LAN game.
#pragma once

namespace client {

class cJoinSource;

class cLanChatRoom {
 public:
  // The lobby's music, the chat room and its panels over the LAN lobby, the game tips, the player's profile.
  static void Enter();
  // The profile saved, the screens closed.
  static void Leave();
};

// The LAN lobby made for the player's name (port and number as the connection choice passes them) and its
// screens entered.
void OpenLanLobby(const char* playerName);

// The LAN lobby made anew for the player after a LAN game (its chat room is entered by cLanChatRoom::Enter).
void NewLanLobbyAfterGame(const char* playerName);

// The LAN room behind the join-game screens.
cJoinSource& LanJoinSource();

}  // namespace client
