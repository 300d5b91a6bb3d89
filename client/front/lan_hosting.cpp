// Hosting and joining a LAN game.
#include "client/front/lan_hosting.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "client/core/startup_banks.h"
#include "client/front/join_game.h"
#include "client/front/lan_lobby_screens.h"
#include "client/map/map_files.h"
#include "client/net/lan_client_listener.h"
#include "client/net/lan_lobby.h"
#include "client/net/lan_server_program.h"
#include "client/net/lan_texts.h"
#include "client/net/room_sends.h"
#include "client/net/send_records.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"

namespace client {
namespace {

constexpr const char* kClassName = "cLanYarvonetToClientServer";

cScreenSlot<cLanYarvonetToClientServer> gHosting{kClassName};

// Step's states. A host goes kStart, kServerClosing, kConnected, kAwaitAnswer, kAwaitJoin; a
// joiner skips the close and the second wait. Each failure state shows its text and passes to
// kEnd. kEnd drops the link and the task. Only kStart sets kDone, after it has deleted the task,
// and the default case ignores it.
enum : int32_t {
  kStart = 0,
  kServerClosing = 1,  // the host's earlier server not yet gone
  kConnected = 5,
  kAwaitAnswer = 10,  // the host's create answer, a joiner's join answer
  kAwaitJoin = 15,    // the host's join answer
  kServerRefused = 50,
  kRoomFull = 55,
  kWrongVersion = 60,
  kEnd = 100,
  kDone = -1,
};

// The answers as the receivers leave them in the shared records: 0 while none has come.
constexpr uint8_t kAwaiting = 0, kGranted = 1, kFull = 2;

// Gives the lobby's local address record as raw bytes for the create and join requests. With no
// lobby it points at a static zero record, so the pointer is never null.
const uint8_t* LocalAddressBytes() {
  cLanLobby* lobby = cLanLobby::Current();
  static const sockaddr_in none{};
  return reinterpret_cast<const uint8_t*>(lobby ? &lobby->LocalAddress : &none);
}

std::string LobbyPlayerName() {
  cLanLobby* lobby = cLanLobby::Current();
  return lobby ? lobby->PlayerName : std::string();
}

// Returns false when no listener exists, so a missing listener counts as a lost connection.
bool ConnectionGood() {
  const cLanClientListener* listener = LanListener();
  return listener && listener->ConnectionGood;
}

// The seat the server granted, as the join answer left it.
sSeatGrant Grant() {
  // The braces follow sSeatGrant's field order: SeatCount, OwnSeat, Host, Kind, Team, Character,
  // Colour. Reordering either side mixes the values up.
  return {gLanRoom.JoinSeatCount, gLanRoom.JoinSeat,      gLanRoom.JoinHost,  gLanRoom.JoinKind,
          gLanRoom.JoinTeam,      gLanRoom.JoinCharacter, gLanRoom.JoinColour};
}

void ShowFailure(eLanText text) {
  ShowMessageBox(gShareBank, LanText(text), 0);
}

// The room opens; the lobby's screens and this task close.
void EnterRoom(const std::string& mapName) {
  ShowZandorLanClient(false);
  cJoinGame::Enter(LanJoinSource(), &gLoginBank, mapName.c_str(), LobbyPlayerName().c_str(), Grant());
  CloseMessageBox();
  cLanYarvonetToClientServer::Delete();
  cLanChatRoom::Leave();
}

// Sends the hosted game's listing through the lobby's client. snprintf cuts the names to the
// record's arrays. The host is the lobby's own address, and the record also carries the map digest
// and the server port. With no lobby or client, nothing is sent.
void Announce(const cLanYarvonetToClientServer& hosting) {
  cLanLobby* lobby = cLanLobby::Current();
  if (!lobby || !lobby->Client) return;
  sLanGameRecord game{};
  std::snprintf(game.GameName, sizeof game.GameName, "%s", hosting.GameName.c_str());
  std::snprintf(game.MapName, sizeof game.MapName, "%s", hosting.MapName.c_str());
  game.Host = lobby->LocalAddress;
  ComputeMapDigestLan(hosting.MapName.c_str(), game.MapDigest);
  game.ServerPort = hosting.ServerPort;
  lobby->Client->AnnounceGame(game);
}

void HostingCreate(engine::cTASK*) {
  ShowMessageBox(gShareBank, LanText(eLanText::kConnecting), 1);
}

// Runs each frame and steps the open task; with none open it does nothing.
void HostingRun(engine::cTASK*) {
  if (cLanYarvonetToClientServer* hosting = gHosting.Current()) hosting->Step();
}

// A task already running keeps its own arguments.
cLanYarvonetToClientServer* Open(int32_t host, const char* gameName, const char* mapName,
                                 const sockaddr_in& server) {
  return gHosting.Open(kModalTaskFlags, &HostingCreate, &HostingRun,
                       [=](cLanYarvonetToClientServer& hosting) {
                         hosting.Host = host;
                         hosting.GameName = gameName;
                         hosting.MapName = mapName;
                         hosting.ServerAddress = server;
                       });
}

}  // namespace

// Null names become empty strings. A host's server address stays zero, because kStart takes its
// own address from the lobby instead.
cLanYarvonetToClientServer* cLanYarvonetToClientServer::NewHost(const char* gameName, const char* mapName) {
  return Open(1, gameName ? gameName : "", mapName ? mapName : "", sockaddr_in{});
}

// A joiner's names stay empty; kStart takes the map name from the listed game.
cLanYarvonetToClientServer* cLanYarvonetToClientServer::NewJoin(const sockaddr_in& host) {
  return Open(0, "", "", host);
}

void cLanYarvonetToClientServer::Delete() {
  gHosting.Delete();
}

cLanYarvonetToClientServer* cLanYarvonetToClientServer::Current() {
  return gHosting.Current();
}

void ResetLanHosting() {
  gHosting.Reset();
}

// HostingRun calls this once per frame. Each call does one state's work and returns, so every wait
// spans frames. A host run goes kStart, then kServerClosing until the old server is gone,
// kConnected, kAwaitAnswer for the create answer, kAwaitJoin for the join answer, and the room
// opens.
void cLanYarvonetToClientServer::Step() {
  // A connection lost while an answer is awaited ends the attempt as a failed connection does.
  if ((State == kAwaitAnswer || State == kAwaitJoin) && !ConnectionGood()) State = kEnd;
  switch (State) {
    case kStart:
      // The port is read on every start, for a host and a joiner alike.
      ServerPort = LanServerPort();
      // OwnAddress holds the lobby's address as dotted text; 16 bytes fit the longest IPv4 form
      // with its terminator. With no lobby it keeps its old contents.
      if (Host) {
        if (cLanLobby* lobby = cLanLobby::Current())
          inet_ntop(AF_INET, &lobby->LocalAddress.sin_addr, OwnAddress, sizeof OwnAddress);
        // A server still running closes first, over the following frames.
        ServerClose.emplace();
        State = kServerClosing;
        return;
      }
      {
        const cLanLobby* lobby = cLanLobby::Current();
        // A zero address family means NewJoin was given no game, and with no lobby there is no
        // list to check. Either way the task ends with no failure text.
        if (ServerAddress.sin_family == 0 || !lobby) {
          Delete();
          CloseMessageBox();
          State = kDone;
          return;
        }
        // The game may have left the list since the player chose it.
        const sLanGameRecord* game = lobby->ListedGame(ServerAddress);
        if (!game) {
          ShowFailure(eLanText::kConnectFailed);
          Delete();
          State = kDone;
          return;
        }
        // strnlen bounds the copy, since the record's name may fill its array with no terminator.
        MapName.assign(game->MapName, strnlen(game->MapName, sizeof game->MapName));
        // A link that cannot be made is reported as a full room.
        State = CreateZandorLanClient(ServerAddress) ? kConnected : kRoomFull;
      }
      return;
    case kServerClosing:
      switch (ServerClose->Step()) {
        case cLanServerClose::eStep::kWaiting:
          return;
        case cLanServerClose::eStep::kFailed:
          ShowFailure(eLanText::kConnectFailed);
          State = kEnd;
          return;
        case cLanServerClose::eStep::kClosed:
          break;
      }
      // The close object is dropped once the old server is gone.
      ServerClose.reset();
      // The new server must be listening before the link is made.
      if (!StartLanServer(FindLanServerProgram(), ServerPort)) {
        ShowFailure(eLanText::kConnectFailed);
        State = kEnd;
        return;
      }
      // The host links to its own server, at its own address and the port read in kStart.
      State = CreateZandorLanClient(OwnAddress, ServerPort) ? kConnected : kRoomFull;
      return;
    case kConnected:
      // Each request is sent once. The following frames wait in kAwaitAnswer for the receivers to
      // fill the shared record.
      if (!ConnectionGood()) {
        State = kEnd;
      } else if (Host) {
        CreateLanGame(MapName.c_str(), LocalAddressBytes(), kLanClientVersion);
        State = kAwaitAnswer;
      } else {
        JoinLanGame(LocalAddressBytes(), kLanClientVersion);
        State = kAwaitAnswer;
      }
      return;
    case kAwaitAnswer:
      // A joiner waits only for the join answer. kGranted opens the room, kFull means the room is
      // full, and any other nonzero value is shown as a wrong version.
      if (!Host) {
        const uint8_t reply = gSendRecords.JoinGame.Type;
        if (reply == kAwaiting) return;
        if (reply == kGranted) {
          EnterRoom(MapName);
          State = kStart;
        } else {
          State = reply == kFull ? kRoomFull : kWrongVersion;
        }
        return;
      }
      // The host waits for the create answer first. Any nonzero value other than kGranted is a
      // refusal. On a grant the host joins its own game.
      if (gSendRecords.CreateGame.Type == kAwaiting) return;
      if (gSendRecords.CreateGame.Type == kGranted) {
        JoinLanGame(LocalAddressBytes(), kLanClientVersion);
        State = kAwaitJoin;
      } else {
        State = kServerRefused;
      }
      return;
    case kAwaitJoin: {
      const uint8_t reply = gSendRecords.JoinGame.Type;
      if (reply == kAwaiting) return;
      // Only a host reaches this state, so the game is announced to the lobby before the room
      // opens.
      if (reply == kGranted) {
        Announce(*this);
        EnterRoom(MapName);
        State = kStart;
      } else {
        State = reply == kFull ? kRoomFull : kWrongVersion;
      }
      return;
    }
    // Each failure state shows its text on one frame and moves to kEnd, which runs on the next
    // frame.
    case kServerRefused:
      ShowFailure(eLanText::kServerRefused);
      State = kEnd;
      return;
    case kRoomFull:
      ShowFailure(eLanText::kRoomFull);
      State = kEnd;
      return;
    case kWrongVersion:
      ShowFailure(eLanText::kWrongVersion);
      State = kEnd;
      return;
    case kEnd:
      // A host's and a joiner's failed or lost attempts all end here: the client link is destroyed
      // and the task deleted.
      DestroyZandorLanClient();
      Delete();
      State = kStart;
      return;
    // kDone and any unknown state do nothing.
    default:
      return;
  }
}

}  // namespace client
