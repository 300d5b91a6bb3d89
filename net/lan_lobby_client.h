// The LAN lobby client: players of one local network find each other, their announced games and their chat
// lines by UDP datagrams sent to a broadcast address. Every member sends from a socket of its own (its
// address and port tell the members apart) and hears the broadcasts on the lobby port.
#pragma once

#include <netinet/in.h>
#include <sys/time.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The game's announcement (112 bytes).
#pragma pack(push, 1)
struct sLanGameRecord {
  char GameName[32];
  char MapName[32];
  sockaddr_in Host;  // the host's LAN server
  uint8_t Unused80[8];
  uint8_t MapDigest[16];
  int32_t ServerPort;
  uint8_t Unused108[4];
};

// A member as the events report him.
struct sLanPlayerRecord {
  char Name[72];
  sockaddr_in Address;
  uint8_t Present;
  uint8_t Unused89[3];
};
#pragma pack(pop)
static_assert(sizeof(sockaddr_in) == 16);
static_assert(sizeof(sLanGameRecord) == 112 && offsetof(sLanGameRecord, Host) == 64);
static_assert(offsetof(sLanGameRecord, MapDigest) == 88 && offsetof(sLanGameRecord, ServerPort) == 104);
static_assert(offsetof(sLanPlayerRecord, Address) == 72 && offsetof(sLanPlayerRecord, Present) == 88);

// The events of the lobby, delivered inside ILanLobbyClient::ProcessEvents.
class ILanLobbyEvents {
 public:
  virtual ~ILanLobbyEvents() = default;
  virtual void OnUnusedEvent(int32_t a, int32_t b, int32_t c, int32_t d) = 0;
  virtual void OnGameFound(const sLanGameRecord& game) = 0;
  virtual void OnGameGone(const sockaddr_in& host) = 0;
  virtual void OnPlayerFound(const sLanPlayerRecord& player) = 0;
  virtual void OnPlayerGone(const sockaddr_in& address) = 0;
  virtual void OnChat(int32_t value, int32_t style, int32_t value2, const char* text) = 0;
  virtual void OnGameFoundAgain(const sLanGameRecord& game) = 0;
  virtual void OnPlayerAnnounced(const sLanPlayerRecord& player) = 0;
};

class ILanLobbyClient {
 public:
  virtual ~ILanLobbyClient() = default;
  // The game stays announced (and answers the members' refreshes) until withdrawn or stopped.
  virtual void AnnounceGame(const sLanGameRecord& game) = 0;
  virtual void WithdrawGame() = 0;
  virtual void SetEventSink(ILanLobbyEvents* sink) = 0;
  // A chat line of length bytes (its end mark included) to every member, this one too.
  virtual void SendChat(int32_t style, int32_t length, const char* text) = 0;
  // Start joins the lobby (the members hear of this player); Stop leaves it.
  virtual void Start() = 0;
  virtual void Stop() = 0;
  // Asks every member for his games, his presence.
  virtual void RefreshGames() = 0;
  virtual void RefreshPlayers() = 0;
  // Reads what has arrived and delivers the events; never waits.
  virtual void ProcessEvents(const timeval* wait) = 0;
  // This machine's IPv4 address with the port given at creation.
  virtual void GetLocalAddress(sockaddr_in* address) = 0;
};

// Where the lobby's datagrams go: ZANDOR_LAN_BROADCAST (an IPv4 address, 255.255.255.255 by default) and
// ZANDOR_LAN_LOBBY_PORT (8001 by default).
struct sLanLobbySettings {
  uint32_t Broadcast = 0;  // network order
  uint16_t Port = 0;       // host order
};
sLanLobbySettings LanLobbySettings();

// Null when no socket can be made. port is the LAN server's port, which the local address carries; number is
// kept for the caller's own use.
ILanLobbyClient* CreateLanLobbyClient(int32_t port, int32_t number, const char* playerName, int32_t, int32_t);
ILanLobbyClient* CreateLanLobbyClient(int32_t port, const char* playerName,
                                      const sLanLobbySettings& settings);
void DestroyLanLobbyClient(ILanLobbyClient* client);

namespace net::lanlobby {

// The first four bytes of every datagram.
constexpr uint32_t kMagic = 0x314C4C5A;
constexpr size_t kNameBytes = 64;
constexpr size_t kChatBytes = 256;

enum eDatagram : uint8_t {
  kHello = 1,       // a member is present: his name
  kBye = 2,         // a member leaves
  kAskPlayers = 3,  // every member answers with kHello
  kAskGames = 4,    // every member with a game answers with kGame
  kGame = 5,        // a game: its record
  kGameGone = 6,    // the sender's game is withdrawn
  kChat = 7,        // a chat line: style and text
};

// One datagram as read: every text ends within its field.
struct sDatagram {
  eDatagram Type = kHello;
  std::string Name;
  sLanGameRecord Game{};
  int32_t Style = 0;
  std::string Text;
};

// The datagrams by type: without a body, a member's hello, a game's, a chat line.
sDatagram PlainDatagram(eDatagram type);
sDatagram HelloDatagram(const std::string& name);
sDatagram GameDatagram(eDatagram type, const sLanGameRecord& game);
sDatagram ChatDatagram(int32_t style, const std::string& text);

// Reads a datagram; false (and nothing delivered) for anything not of our form.
bool ReadDatagram(const uint8_t* bytes, size_t length, sDatagram* out);
// The datagram's bytes.
std::string WriteDatagram(const sDatagram& datagram);

}  // namespace net::lanlobby
