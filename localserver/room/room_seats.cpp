// Seat, team, colour and name bookkeeping of the waiting room.
#include "localserver/room/room_seats.h"

#include <cstdio>
#include <cstring>

#include "engine/base/random.h"
#include "localserver/game/game_state.h"

namespace localserver {

// Team member, team leader and host (states 0 to 2) count as held by a person; open, computer and
// closed seats do not.
bool IsHumanState(int32_t state) {
  return state >= kSeatTeamMember && state <= kSeatHost;
}

// Only teams below SeatCount are searched, so a room with 4 seats offers teams 0 to 3 even though
// the team arrays hold kMaxSeats entries.
int FirstFreeTeam(const cGameState& game) {
  for (int team = 0; team < game.SeatCount; ++team) {
    if (!game.TeamUsed[team]) return team;
  }
  return -1;
}

int FirstFreeColour(const cGameState& game) {
  for (int colour = 0; colour < game.SeatCount; ++colour) {
    if (!game.ColourUsed[colour]) return colour;
  }
  return -1;
}

// The seat's previous team is not touched, so a seat moved without LeaveTeam first stays listed in
// its old team as well.
bool JoinTeam(cGameState* game, int seat, int team) {
  if (team < 0 || team >= kMaxSeats) return false;
  // An empty place holds -1, and the first such place in the team's member array takes the seat.
  for (int8_t& place : game->TeamMembers[team]) {
    if (place == -1) {
      place = static_cast<int8_t>(seat);
      game->TeamUsed[team] = 1;
      ++game->TeamSize[team];
      game->SeatTeam[seat] = team;
      return true;
    }
  }
  return false;
}

bool LeaveTeam(cGameState* game, int seat, bool freeEmpty) {
  // The team comes from SeatTeam, so SeatTeam must still name the old team when this runs;
  // SeatTeam itself is left unchanged here.
  const int team = game->SeatTeam[seat];
  if (team < 0 || team >= kMaxSeats) return false;
  for (int8_t& place : game->TeamMembers[team]) {
    if (place == seat) {
      place = -1;
      // Counted members only, so that a team size never goes below 0.
      if (game->TeamSize[team] > 0) --game->TeamSize[team];
      // With freeEmpty false, an emptied team stays marked used, so FirstFreeTeam will not hand it
      // out.
      if (freeEmpty && game->TeamSize[team] == 0) game->TeamUsed[team] = 0;
      return true;
    }
  }
  return false;
}

// Members are scanned in place order, and only a seat in the member state (0) qualifies, so a host
// or computer seat in the team is passed over.
int PromoteLeader(cGameState* game, int team) {
  if (team < 0 || team >= kMaxSeats) return -1;
  for (int8_t member : game->TeamMembers[team]) {
    if (member >= 0 && member < kMaxSeats && game->SeatState[member] == kSeatTeamMember) {
      game->SeatState[member] = kSeatTeamLeader;
      return member;
    }
  }
  return -1;
}

// Only the used flag is cleared; the seat still holds its colour number until the caller resets
// it.
void FreeColour(cGameState* game, int seat) {
  const int colour = game->SeatColour[seat];
  if (colour >= 0 && colour < kMaxSeats) game->ColourUsed[colour] = 0;
}

void SetSeatName(cGameState* game, int seat, const char* name, int length) {
  auto& field = game->SeatName[seat];
  // The field is zeroed first so that a shorter name leaves no bytes of the previous one; the copy
  // stops at length, kSeatNameKept or the first zero, whichever comes first.
  field.fill(0);
  for (int i = 0; i < length && i < kSeatNameKept && name[i]; ++i) field[i] = name[i];
}

void NameComputerSeat(cGameState* game, int seat, int character) {
  char name[48];
  // snprintf returns the length the text would have had without truncation, and SetSeatName caps
  // it at kSeatNameKept anyway.
  const int length =
      std::snprintf(name, sizeof(name), "%s-%d",
                    RuleText(static_cast<uint32_t>(game->CharacterTable[character].Word[0])), seat + 1);
  SetSeatName(game, seat, name, length);
}

int SlotCharacterRow(const sMapPlayerSlot& slot) {
  // SlotCharacter counts from 1 with 0 meaning no fixed character; for example, slot character 1
  // gives row 0, and any value above kCharacterCount gives -1.
  if (slot.SlotCharacter == 0 || slot.SlotCharacter > kCharacterCount) return -1;
  return static_cast<int>(slot.SlotCharacter) - 1;
}

void SeatComputerPlayer(cGameState* game, int seat, int32_t state, int team, int character) {
  game->SeatState[seat] = state;
  // A full team or a team of -1 falls back to the lowest free team; if that also fails, the seat
  // is left with team -1.
  if (team < 0 || !JoinTeam(game, seat, team)) {
    const int freeTeam = FirstFreeTeam(*game);
    if (freeTeam < 0 || !JoinTeam(game, seat, freeTeam)) game->SeatTeam[seat] = -1;
  }
  // A negative character takes one draw below kCharacterCount, so it may repeat another seat's
  // character.
  if (character < 0) character = static_cast<int>(engine::RandomBelow(kCharacterCount));
  game->SeatCharacter[seat] = character;
  NameComputerSeat(game, seat, character);
  // When all colours are taken, the seat stores colour -1.
  const int colour = FirstFreeColour(*game);
  if (colour >= 0) game->ColourUsed[colour] = 1;
  game->SeatColour[seat] = colour;
  game->SeatTaken[seat] = 1;
}

sSeatInfo SeatRecord(const cGameState& game, int seat) {
  sSeatInfo record{};
  record.SubCode = 0;
  record.Seat = static_cast<uint8_t>(seat);
  record.State = static_cast<int8_t>(game.SeatState[seat]);
  record.Team = static_cast<int8_t>(game.SeatTeam[seat]);
  std::memcpy(record.Name, game.SeatName[seat].data(), sizeof(record.Name));
  // The last name byte is forced to 0, so the record's name is terminated even when the stored
  // field is full.
  record.Name[kSeatNameKept] = 0;
  record.Character = static_cast<int8_t>(game.SeatCharacter[seat]);
  record.Colour = static_cast<int8_t>(game.SeatColour[seat]);
  record.Ready = game.SeatReady[seat];
  return record;
}

}  // namespace localserver
