// The server's game events (kind 23, built in the one ActionBuffer), statistics it sends itself, and the
// cell collection around a point.
#pragma once

#include <cstdint>
#include <vector>

#include "localserver/protocol/game_records.h"
#include "localserver/protocol/player_stat_codes.h"

namespace localserver {

class cPLAYER;

// kUseSkill. The target seat, byte and short are left as the buffer holds them when given as -1.
void SendSkillResult(uint8_t kind, uint8_t user, int32_t value11, int32_t value15, int32_t value19,
                     int32_t showTime);
// kUseCard: a card's result, shown at showTime.
void SendCardResult(uint8_t slot, uint8_t kind, uint8_t user, uint8_t target, int32_t value11,
                    int32_t value15, int32_t value19, int32_t showTime);
// kSkillRefused: the skill, the user and the reason.
void SendSkillFailed(uint8_t skill, uint8_t user, int32_t reason);
// kCardRefused: the kind, the user and the reason.
void SendCardFailed(uint8_t kind, uint8_t user, int32_t reason);
// kUseTool.
void SendToolResult(uint8_t slot, uint8_t toolKind, uint8_t user, uint8_t target, int32_t cell,
                    int32_t victims, int32_t recoverTime, int32_t showTime);
// kLotStateEnds: a lot mark ran out.
void SendMarkExpired(int32_t lot, int32_t kind, int32_t endTime);
// kPlacePlayer: the player stands on his cell again, idle, before his state or place changes.
void SendPlayerState(int seat);
// Kind 6: a statistic by its code (ePlayerStatCode).
void SendPlayerStat(uint8_t code, uint8_t seat, int32_t value);
// Raises a player's framing points and score together (never past the top of their words).
void AddFraming(cPLAYER* player, int32_t amount);
// The framing scores of a seat as statistics 12 and 13.
void SendFramingStats(int seat);

struct sCellPoint {
  int32_t X;
  int32_t Y;
};
// The centre, then the rings 1 .. rings - 1 around it, cells off the board left out.
std::vector<sCellPoint> CollectCellsAround(int32_t x, int32_t y, int32_t rings);

}  // namespace localserver
