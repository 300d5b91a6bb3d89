// The sends of the game's start and of the waiting room.
#include "client/net/room_sends.h"

#include <cstring>

#include "client/core/shell_state.h"
#include "client/net/send_records.h"
#include "client/net/transports.h"
#include "client/world/game_world.h"
#include "localserver/protocol/player_stat_codes.h"
#include "localserver/protocol/room_command_codes.h"

namespace client {
namespace {

using namespace localserver;

constexpr uint16_t kChatLineTag = 948;

// Goes through SendRecord, so the create reaches whichever transport gTransportMode names;
// CreateLanGame sets the mode to LAN just before calling it.
void SendCreate() {
  SendRecord(sCreateGame::kKind, &gSendRecords.CreateGame);
}

// Cuts the caller's text at the longest chat text and copies it with its zero.
void CopyChatText(char* field, char* text) {
  // When the text is longer than 44 bytes, this writes a zero into the caller's own buffer at
  // index 44. The buffer must then hold 45 bytes. strnlen stops at 45, so a longer text is never
  // scanned further.
  if (strnlen(text, kChatTextMax + 1) > kChatTextMax) text[kChatTextMax] = 0;
  // Capacity 45 copies at most 44 bytes and zeroes the rest, so the field must hold 45 bytes.
  CopyNameField(field, kChatTextMax + 1, text);
}

// Byte 0, and byte 1 and byte 2 (the argument's low byte) when given (>= 0).
void SendRoomCommand(uint8_t sub, int seat, int second) {
  sRoomCommand& record = gSendRecords.RoomCommand;
  // The record is shared, so a seat or argument given as -1 keeps whatever the last room command
  // left in it.
  record.SubCode = sub;
  if (seat >= 0) record.Seat = static_cast<uint8_t>(seat);
  if (second >= 0) {
    // Only the low byte changes. For example, Argument 0x12345678 with second 5 becomes
    // 0x12345605, and second 300 puts in 0x2C.
    record.Argument = static_cast<int32_t>((static_cast<uint32_t>(record.Argument) & ~0xFFu) |
                                           static_cast<uint8_t>(second));
  }
  SendRecord(sRoomCommand::kKind, &record);
}

}  // namespace

// Scanning stops at capacity - 1, so the memset leaves the last byte zero. For example, capacity
// 21 with a 30-byte name copies 20 bytes and then one zero.
void CopyNameField(char* field, int capacity, const char* name) {
  const size_t n = strnlen(name, static_cast<size_t>(capacity - 1));
  std::memset(field, 0, static_cast<size_t>(capacity));
  std::memcpy(field, name, n);
}

// Setting the mode first also routes every later SendRecord to the local server. Only Type and
// MapName are written; Version and Address keep what the last create left.
void CreateLocalGame(const char* name) {
  gTransportMode = kTransportLocal;
  gSendRecords.CreateGame.Type = kCreateRoom;
  CopyNameField(gSendRecords.CreateGame.MapName, sizeof gSendRecords.CreateGame.MapName, name);
  SendToLocalServer(sCreateGame::kKind, &gSendRecords.CreateGame);
}

void CreateLanGame(const char* name, const uint8_t* address16, int32_t value) {
  gTransportMode = kTransportLan;
  sCreateGame& record = gSendRecords.CreateGame;
  record.Type = kCreateRoom;
  record.Version = value;
  // Copies sizeof record.Address bytes, which address16 must hold.
  std::memcpy(record.Address, address16, sizeof record.Address);
  CopyNameField(record.MapName, sizeof record.MapName, name);
  SendCreate();
}

// Sets no mode and writes no name, so MapName keeps the last create's name. Argument gets the
// slot's low byte: slot 258 gives 2.
void SendCreateGameFromSave(int slot) {
  gSendRecords.CreateGame.Type = kCreateFromSave;
  gSendRecords.CreateGame.Argument = static_cast<uint8_t>(slot);
  SendToLocalServer(sCreateGame::kKind, &gSendRecords.CreateGame);
}

void JoinLocalGame() {
  gTransportMode = kTransportLocal;
  // Only Type is reset; Version and Address keep the values of an earlier LAN join.
  gSendRecords.JoinGame.Type = 0;
  SendToLocalServer(sJoinGame::kKind, &gSendRecords.JoinGame);
}

void JoinLanGame(const uint8_t* address16, int32_t value) {
  gTransportMode = kTransportLan;
  sJoinGame& record = gSendRecords.JoinGame;
  record.Type = 0;
  record.Version = value;
  std::memcpy(record.Address, address16, sizeof record.Address);
  SendRecord(sJoinGame::kKind, &record);
}

void SendSeatInfo(int sub, int seat, int kind, int team, const char* name, int character, int colour,
                  int ready) {
  sSeatInfo& record = gSendRecords.SeatInfo;
  record.SubCode = static_cast<uint8_t>(sub);
  record.Seat = static_cast<uint8_t>(seat);
  record.State = static_cast<int8_t>(kind);
  record.Team = static_cast<int8_t>(team);
  // A null name leaves Name as the last write of the shared record left it.
  if (name) CopyNameField(record.Name, sizeof record.Name, name);
  record.Character = static_cast<int8_t>(character);
  record.Colour = static_cast<int8_t>(colour);
  record.Ready = static_cast<uint8_t>(ready);
  SendRecord(sSeatInfo::kKind, &record);
}

void RequestSeatLinkInfo() {
  gSendRecords.RoomSignal.Flag = 0;
  SendRecord(sRoomSignal::kKind, &gSendRecords.RoomSignal);
}

void RequestSeatPing() {
  // The same record RequestSeatLinkInfo sends, told apart only by Flag 1 instead of 0.
  gSendRecords.RoomSignal.Flag = 1;
  SendRecord(sRoomSignal::kKind, &gSendRecords.RoomSignal);
}

void SendRoomChat(int sender, char* text) {
  gSendRecords.RoomChat.Seat = static_cast<uint8_t>(sender);
  CopyChatText(gSendRecords.RoomChat.Text, text);
  SendRecord(sRoomChat::kKind, &gSendRecords.RoomChat);
}

void RequestRoomRules(int seat) {
  gSendRecords.RoomRules.Flag = 0;
  gSendRecords.RoomRules.Seat = static_cast<uint8_t>(seat);
  SendRecord(sRoomRules::kKind, &gSendRecords.RoomRules);
}

void SendRoomRules(const sRuleValues& values) {
  sRoomRules& record = gSendRecords.RoomRules;
  // Flag 1 marks these values as given; RequestRoomRules sends Flag 0. Seat is not written here,
  // so it stays the last requested seat.
  record.Flag = 1;
  record.GameType = static_cast<uint8_t>(values.GameType);
  record.StartCash = values.StartCash;
  record.StartPoints = values.StartPoints;
  record.StartVehicle = static_cast<int8_t>(values.StartVehicle);
  record.TimeLimitIndex = static_cast<uint8_t>(values.TimeLimitIndex);
  record.WinCondition = static_cast<uint8_t>(values.WinCondition);
  // The narrowing casts keep the low byte only: FinishLaps 300 goes out as 44.
  record.FinishLaps = static_cast<int8_t>(values.FinishLaps);
  record.Difficulty = static_cast<uint8_t>(values.Difficulty);
  record.FreezeSeconds = values.FreezeSeconds;
  SendRecord(sRoomRules::kKind, &record);
}

void SendPlayerStatRequest(int code, int seat, int32_t value) {
  sPlayerStat& record = gSendRecords.PlayerStat;
  record.Code = static_cast<uint8_t>(code);
  record.Seat = static_cast<uint8_t>(seat);
  record.Value = value;
  SendRecord(sPlayerStat::kKind, &record);
}

void SendVoiceLine(int seat, int32_t line) {
  if (seat < 0 || seat >= kSeatCount || !gGameWorld) return;
  const uint32_t now = gGameWorld->Now();
  // The first line of a seat always passes, because VoiceLineSent starts at 0. The unsigned
  // subtraction survives clock wrap. For example, a line sent at 10000 blocks one at 12000 (gap
  // 2000), but one at 15000 passes. A blocked line is dropped, not queued.
  if (gGameWorld->VoiceLineSent[seat] && now - gGameWorld->VoiceLineTime[seat] < kVoiceLineGapMs) return;
  gGameWorld->VoiceLineSent[seat] = 1;
  gGameWorld->VoiceLineTime[seat] = now;
  SendPlayerStatRequest(kStatVoiceLine, seat, line);
}

void SendChatLine(char* text, const int32_t* seatFlags) {
  sRelayMessage& record = gSendRecords.RelayMessage;
  record.Tag = kChatLineTag;
  // Without a world the sender counts as seat 0.
  const int local = gGameWorld ? gGameWorld->LocalSeat : 0;
  record.Seat = static_cast<uint8_t>(local);
  uint32_t mask = 0;
  for (int seat = 0; seat < kSeatCount; ++seat) {
    // seatFlags must hold kSeatCount entries. For example, flags at seats 2 and 5 with local seat
    // 0 give mask 37.
    if (seatFlags[seat]) mask |= 1u << seat;
  }
  // The sender's own bit is added, so it always receives its own line.
  if (local >= 0 && local < kSeatCount) mask |= 1u << local;
  record.Mask = mask;
  CopyChatText(record.Text, text);
  SendRecord(sRelayMessage::kKind, &record);
}

void SendLeaveSeat(int seat) {
  SendRoomCommand(kRoomLeave, seat, -1);
}
// No seat is given, so the record carries the seat of the last room command.
void SendCloseRoom() {
  SendRoomCommand(kRoomClose, -1, -1);
}
void SendStartGame() {
  SendRoomCommand(kRoomStart, -1, -1);
}
void SendChooseTeam(int team, int seat) {
  // The team goes into the argument's low byte; a negative team leaves the old byte in place.
  SendRoomCommand(kRoomChooseTeam, seat, team);
}
void SendKickSeat(int seat) {
  SendRoomCommand(kRoomRemovePlayer, seat, -1);
}
void SendSeatNewTeam(int seat) {
  SendRoomCommand(kRoomNewTeam, seat, -1);
}
void SendAddComputerPlayer(int seat) {
  SendRoomCommand(kRoomAddComputer, seat, -1);
}
void SendCloseSeat(int seat) {
  SendRoomCommand(kRoomCloseSeat, seat, -1);
}
void SendOpenSeat(int seat) {
  SendRoomCommand(kRoomOpenSeat, seat, -1);
}
void SendChooseCharacter(int character, int seat) {
  SendRoomCommand(kRoomCharacter, seat, character);
}
void SendChooseColour(int colour, int seat) {
  SendRoomCommand(kRoomChooseColour, seat, colour);
}
void SendToggleReady(int seat) {
  SendRoomCommand(kRoomReady, seat, -1);
}
void RequestDeckSeed(int seat) {
  SendRoomCommand(kRoomDeckSeed, seat, -1);
}
void RequestTeamTable() {
  SendRoomCommand(kRoomTeamTable, -1, -1);
}
void RequestColourTable() {
  SendRoomCommand(kRoomColourTable, -1, -1);
}

void RequestLocalDeckSeed(int seat) {
  // Unlike RequestDeckSeed, this ignores gTransportMode and leaves Argument as it was.
  gSendRecords.RoomCommand.SubCode = kRoomDeckSeed;
  gSendRecords.RoomCommand.Seat = static_cast<uint8_t>(seat);
  SendToLocalServer(sRoomCommand::kKind, &gSendRecords.RoomCommand);
}

}  // namespace client
