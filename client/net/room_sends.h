// The sends of the game's start and of the waiting room: create, join, seats, rules, chat, statistics and the
// room commands (record 18).
#pragma once

#include <cstdint>

namespace client {

// The longest chat text sent; a longer one is cut in the caller's buffer (which must hold 45 bytes then).
constexpr int kChatTextMax = 44;
// The least game clock between two voice lines of one player.
constexpr uint32_t kVoiceLineGapMs = 5000;

void CreateLocalGame(const char* name);
void CreateLanGame(const char* name, const uint8_t* address16, int32_t value);
void SendCreateGameFromSave(int slot);
void JoinLocalGame();
void JoinLanGame(const uint8_t* address16, int32_t value);

// Bytes 2, 3 and 25 to 27 in record order: the seat's kind and team, then character, colour and ready.
void SendSeatInfo(int sub, int seat, int kind, int team, const char* name, int character, int colour,
                  int ready);
void RequestSeatLinkInfo();
void RequestSeatPing();
void SendRoomChat(int sender, char* text);
void RequestRoomRules(int seat);
// The nine rule values in the order the room's panel gives them.
struct sRuleValues {
  int32_t GameType, StartCash, StartPoints, StartVehicle, TimeLimitIndex, WinCondition, FinishLaps,
      Difficulty, FreezeSeconds;
};
void SendRoomRules(const sRuleValues& values);
void SendPlayerStatRequest(int code, int seat, int32_t value);
void SendVoiceLine(int seat, int32_t line);
// seatFlags: twelve flags, non-zero for each recipient.
void SendChatLine(char* text, const int32_t* seatFlags);

void SendLeaveSeat(int seat);
void SendCloseRoom();
void SendStartGame();
void SendChooseTeam(int team, int seat);
void SendKickSeat(int seat);
void SendSeatNewTeam(int seat);
void SendAddComputerPlayer(int seat);
void SendCloseSeat(int seat);
void SendOpenSeat(int seat);
void SendChooseCharacter(int character, int seat);
void SendChooseColour(int colour, int seat);
void SendToggleReady(int seat);
void RequestDeckSeed(int seat);
// The room's team table (record 18, sub-code 10).
void RequestTeamTable();
// The room's colour table (record 18, sub-code 40).
void RequestColourTable();
// The deck-seed request straight to the local server, whatever the mode.
void RequestLocalDeckSeed(int seat);

// Copies a name into a field of capacity bytes: at most capacity - 1 bytes, the rest zeros.
void CopyNameField(char* field, int capacity, const char* name);

}  // namespace client
