// The Internet lobby's protocol between the lobby client and the lobby server. Each message is one record of
// the network object (its length framed on the wire): a code byte, then a fixed body, or a fixed head and a
// bounded tail (a chat record, a game record, server-list entries). Every record is checked whole before any
// field is read; the views below are the only way to its fields.
#pragma once

#include <cstddef>
#include <cstdint>

namespace net::lobby {

// The protocol version that the game announces.
constexpr uint16_t kGameVersion = 2100;

constexpr size_t kNameBytes = 20;      // account name with its zero (15 bytes typed at most)
constexpr size_t kPasswordBytes = 40;  // password with its zero
constexpr size_t kGameNameBytes = 32;
constexpr size_t kPropertyBytes = 48;  // the game property record: map name (32) and map digest (16)
constexpr size_t kTextBytes = 64;      // a refusal's text
constexpr size_t kChatMax = 128;       // a chat record: style byte, "name:text" and its zero
constexpr size_t kGameRecordMax = 4096;
constexpr size_t kServerEntryBytes = 44;
constexpr size_t kServerListMax = 64;

// Requests, client to server.
enum eRequest : uint8_t {
  kCheckVersion = 1,
  kNewPlayer = 2,
  kLogin = 3,
  kLogout = 4,
  kCreateGame = 5,
  kJoinGame = 6,
  kLeaveGame = 7,
  kSendChat = 8,
  kSendGameMessage = 9,
  kGetServerList = 10,
};

// Events, server to client.
enum eEvent : uint8_t {
  kVersionAnswer = 64,
  kNewPlayerAnswer = 65,
  kLoginAnswer = 66,
  kCreateGameAnswer = 67,
  kJoinGameAnswer = 68,
  kGeneralFailed = 69,
  kPlayerEnterServer = 70,
  kPlayerLeaveServer = 71,
  kPlayerInRoom = 72,  // already in the room that the player enters
  kPlayerEnterRoom = 73,
  kPlayerLeaveRoom = 74,
  kEnterRoom = 75,
  kLeaveRoom = 76,
  kNewGame = 77,
  kDeleteGame = 78,
  kGameCountChange = 79,
  kChat = 80,
  kGameMessage = 81,
  kServerList = 82,
};

// Refusal codes of the answers.
enum eRefusal : uint16_t {
  kRefusedNone = 0,
  kRefusedBadRequest = 1,
  kRefusedWrongPassword = 2,  // also: no such account
  kRefusedNameTaken = 4,
  kRefusedBadName = 5,
  kRefusedLoggedIn = 6,  // the account is in use
  kRefusedNotLoggedIn = 7,
  kRefusedNoSuchGame = 8,
  kRefusedGameFull = 9,
  kRefusedInGame = 10,
  kRefusedServerBusy = 11,
  kRefusedNoSuchMap = 12,  // the server holds no such map, or another copy of it
  kRefusedVersion = 13,
  kRefusedGameStarted = 14,      // the game is played: it takes no one any more
  kRefusedTooManyAccounts = 15,  // the address made its hour's share of new accounts
  kRefusedLockedOut = 16,        // too many failed log-ins from the address: its tries wait out a time-out
  kRefusedGameServerGone = 17,   // the game's own server process ended or stopped answering
};

#pragma pack(push, 1)

// kLogout, kLeaveGame, kGetServerList.
struct sCodeOnly {
  uint8_t Code;
};

struct sVersionRequest {
  uint8_t Code;
  uint16_t Version;
};

// kNewPlayer, kLogin.
struct sAccountRequest {
  uint8_t Code;
  char Name[kNameBytes];
  char Password[kPasswordBytes];
};

struct sCreateGameRequest {
  uint8_t Code;
  char Name[kGameNameBytes];
  uint16_t PlayerLimit;
  uint8_t Property[kPropertyBytes];
};

struct sJoinGameRequest {
  uint8_t Code;
  int32_t GameId;
};

// kSendGameMessage and kGameMessage: the game record follows, Kind bytes.
struct sGameMessageHead {
  uint8_t Code;
  uint16_t Kind;
};

// kSendChat: the chat record follows (style byte, text, zero). kChat: the same after the sender's id.
struct sChatHead {
  uint8_t Code;
  int32_t PlayerId;
};

// Every answer: Ok 1, or 0 with a refusal code and its text. Value: the player id of a log-in.
struct sAnswer {
  uint8_t Code;
  uint8_t Ok;
  uint16_t Refusal;
  int32_t Value;
  char Text[kTextBytes];
};

// kPlayerEnterServer, kPlayerLeaveServer, kPlayerInRoom, kPlayerEnterRoom, kPlayerLeaveRoom.
struct sPlayerEvent {
  uint8_t Code;
  int32_t PlayerId;
  char Name[kNameBytes];
};

// kEnterRoom, kLeaveRoom.
struct sRoomEvent {
  uint8_t Code;
  int32_t RoomId;
};

// kNewGame, kDeleteGame, kGameCountChange.
struct sGameEvent {
  uint8_t Code;
  int32_t GameId;
  char Name[kGameNameBytes];
  uint16_t PlayerCount;
  uint16_t PlayerLimit;
  uint8_t Property[kPropertyBytes];
};

// kServerList: Count entries of kServerEntryBytes follow.
struct sServerListHead {
  uint8_t Code;
  uint8_t Count;
};

// One entry of the server list, as the game reads it.
struct sServerEntry {
  char Name[32];
  int32_t PlayerCount;
  uint16_t Port;  // network order
  uint8_t Unused[2];
  uint32_t Address;  // network order
};

#pragma pack(pop)

static_assert(sizeof(sVersionRequest) == 3);
static_assert(sizeof(sAccountRequest) == 61);
static_assert(sizeof(sCreateGameRequest) == 83);
static_assert(sizeof(sJoinGameRequest) == 5);
static_assert(sizeof(sGameMessageHead) == 3);
static_assert(sizeof(sChatHead) == 5);
static_assert(sizeof(sAnswer) == 72);
static_assert(sizeof(sPlayerEvent) == 25);
static_assert(sizeof(sRoomEvent) == 5);
static_assert(sizeof(sGameEvent) == 89);
static_assert(sizeof(sServerEntry) == kServerEntryBytes && offsetof(sServerEntry, Port) == 36 &&
              offsetof(sServerEntry, Address) == 40);

// A record checked whole: its code, and for records with a tail where the tail starts and how long it is.
struct sChecked {
  uint8_t Code = 0;
  size_t TailAt = 0;
  size_t TailSize = 0;
};

// Checks a request as the server reads it: a known code, the exact size of its body (a tail within its
// bounds), and every text field ending within its field. False for anything else.
bool CheckRequest(const uint8_t* record, size_t size, sChecked* checked);
// The same for an event as the client reads it.
bool CheckEvent(const uint8_t* record, size_t size, sChecked* checked);

// The view of a checked record's fixed part (a copy; the record may be unaligned).
template <typename T>
T View(const uint8_t* record);

// True when a zero ends the text within the field.
bool Terminated(const char* field, size_t size);
// Copies a text into a field, cut to fit, the rest zero.
void CopyText(char* field, size_t size, const char* text);
// True for an account name or password of 1 to 15 bytes of 0-9, A-Z, a-z and "_".
bool AccountTextValid(const char* text);

}  // namespace net::lobby
