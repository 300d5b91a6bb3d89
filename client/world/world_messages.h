// The world's message blocks: the records the world sends (ready mark, game start, dice, player action,
// player command) and the last record of each world kind received, with the computer-host assignment.
#pragma once

#include <cstdint>

#include "localserver/protocol/game_records.h"

namespace client {

// The twelve host seats of the last computer-host record, with the event stamp it was given.
struct sHostAssignment {
  uint8_t Host[12];
  int32_t Received;
  int32_t Stamp;
};

struct sWorldMessages {
  localserver::sReadyMark ReadyMark;
  localserver::sGameStart GameStartRecord;
  localserver::sCheckedRequest7 Dice;
  localserver::sTransaction PlayerAction;
  localserver::sCheckedRequest19 PlayerCommand;
  localserver::sBoardOrder2 Order2;
  localserver::sBoardOrder8 Order8;
  localserver::sBoardOrder9 Order9;
  localserver::sClockSync ClockSync;
  localserver::sMarketNews MarketNews;
  localserver::sBoardOrder15 Order15;
  localserver::sTransaction ReceivedAction;
  localserver::sCheckedRequest19 ReceivedCommand;
  int32_t ReceivedCommandFlag;
  localserver::sBoardOrder20 Order20;
  sHostAssignment Hosts;
};

}  // namespace client
