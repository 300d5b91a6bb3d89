// The waiting rooms of the three transports in their simplest form: each holds its seats, rules, chat lines
// and join state, as the room handlers fill them; the local one can be open and hidden (a mission).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/wait_settings.h"
#include "client/ui/dialog_counts.h"  // the start's hold on game input, which a local start gives back
#include "localserver/protocol/game_records.h"
#include "localserver/room/seat_states.h"

namespace client {

constexpr int32_t kRoomSeats = 12;
constexpr size_t kMaxChatLines = 15;

struct sRoomSeat {
  int8_t Kind = localserver::kSeatOpen;  // the seat states of the seat record
  // -1: none yet.
  int8_t Team = -1;
  int8_t Character = -1;
  int8_t Colour = -1;
  uint8_t Ready = 0;
  char Name[21] = {};
  uint32_t LinkValue = 0;
  // The measured round trip in ms (negative: none), whether it shows, and its picture frame.
  int32_t Ping = -1;
  bool PingShown = false;
  int32_t PingFrame = 81;
};

class cWaitingRoom {
 public:
  void Open(const char* mapName, bool hidden);
  void Close();
  // Measures a seat's round trip to its address (an IPv4 address as it travels) when the seat is a player's
  // (kinds 0-2); otherwise, or without an address, the seat shows none.
  void UpdateSeatPing(int seat, const uint32_t* address);

  // Appends a chat line of a seat, "name:text    ", keeping the newest kMaxChatLines.
  void AddChatLine(int seat, const char* text, size_t length);

  bool IsOpen = false;
  bool Hidden = false;
  bool Left = false;
  // Told once the room is left, when it closed under the player (its game's server gone); else null.
  const char* LeftMessage = nullptr;
  // The player's own LEAVE, left without the server's answer once that is overdue (networked rooms).
  cAnswerWait LeaveWait;
  std::string MapName;
  // The rows the room shows (the seats of its map, at most 12), the local player's seat and whether it hosts.
  int32_t SeatCount = kRoomSeats;
  int32_t OwnSeat = 0;
  int32_t Host = 0;
  std::array<sRoomSeat, 12> Seats{};
  localserver::sRoomRules Rules{};
  // Each seat's starting cash and points as the server's rules give them; whether they came.
  bool StartMoneyGiven = false;
  std::array<int32_t, 12> StartCash{};
  std::array<int32_t, 12> StartPoints{};
  std::array<uint8_t, 12> TeamSizes{};
  std::array<uint8_t, 12> ColoursInUse{};
  std::vector<std::string> ChatLines;
  // 0 waiting, 1 a seat's team changed, 2 kicked or full.
  int32_t State = 0;
  int32_t StartPressed = 0;
  // The join answer: 1 granted, 2 full, 0 other; the seat and what came with it.
  int32_t JoinState = 0;
  uint8_t JoinSeat = 0;
  uint8_t JoinHost = 0;
  uint8_t JoinSeatCount = 0;
  int8_t JoinKind = 0;
  int8_t JoinTeam = 0;
  int8_t JoinCharacter = 0;
  int8_t JoinColour = 0;
  uint8_t JoinAddress[16] = {};
  int32_t JoinKey = 0;
};

extern cWaitingRoom gLocalRoom;
extern cWaitingRoom gLanRoom;
extern cWaitingRoom gInternetRoom;

// The room of the transport mode when it is open, else null.
cWaitingRoom* CurrentRoom();
// Every room closed and emptied.
void ResetWaitingRooms();

// Opens the local room for a map (hidden for a mission): the map's scenario into gMapPreview, its seats (at
// most 12) as the rows, the local player the host in seat 0; a map without a set scenario gets the default
// rules. Clears the world's mission and loaded-game flags. Sends nothing.
void OpenLocalRoom(const char* mapName, bool hidden);
// What the local room's setup sends: the player's seat record (sub-code 1) with the seat, kind, team and
// colour of the shared join record and a character drawn at random, then the rules and deck-seed requests.
// The answers arrive inside these sends and fill the room.
void SendLocalRoomSetup(const char* playerName);

// Opens a networked room (LAN, Internet) for a map with the seats the server granted: the map's scenario into
// gMapPreview, the default rules for a map without a set scenario. Sends nothing.
void OpenNetworkRoom(cWaitingRoom* room, const char* mapName, int32_t seatCount, int32_t ownSeat,
                     int32_t host);
// What a networked room sends once its rows stand: the own seat's record (sub-code 1), then the rules and
// deck-seed requests; the world's mission and loaded-game flags cleared.
void SendNetworkRoomSetup(const cWaitingRoom& room, const char* playerName, int kind, int team, int character,
                          int colour);

}  // namespace client
