// The table of who may send which record.
#include "lanserver/sender_checks.h"

#include <cstring>
#include <optional>

#include "localserver/game/game_state.h"
#include "localserver/protocol/game_action_codes.h"
#include "localserver/protocol/game_action_record.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/player_stat_codes.h"
#include "localserver/room/waiting_room.h"

namespace lanserver {

namespace {

using namespace localserver;

// Who may send a record.
enum class Sender {
  kAnybody,
  kSeated,
  kHost,
  kSeatOwner,
  kSeatOwnerOrHost,
  kSeatOwnerOrTeamLeader,
  kSeatOwnerOrComputerHost
};

// A seat number that names no seat, so that a record naming it is refused.
constexpr int kNoSeat = 255;

template <class Record>
Record View(const uint8_t* bytes) {
  Record record;
  std::memcpy(&record, bytes, sizeof(record));
  return record;
}

Sender RoomCommandSender(uint8_t subCode) {
  switch (subCode) {
    case kRoomClose:
    case kRoomStart:
    case kRoomRemovePlayer:
    case kRoomAddComputer:
    case kRoomCloseSeat:
    case kRoomOpenSeat:
      return Sender::kHost;
    case kRoomLeave:
      return Sender::kSeatOwner;
    case kRoomChooseTeam:
    case kRoomCharacter:
    case kRoomChooseColour:
    case kRoomReady:
      return Sender::kSeatOwnerOrHost;
    case kRoomNewTeam:
      return Sender::kSeatOwnerOrTeamLeader;
    default:
      return Sender::kSeated;  // the tables and the deck seed
  }
}

// The seat a game action acts for, none for a question that acts for nobody.
std::optional<int64_t> GameActionSeat(const sGameAction& action) {
  // The packed record's words copied out before they are read.
  int32_t args[4];
  std::memcpy(args, action.B.Args, sizeof args);
  switch (action.Code) {
    case kLotteryTicket:
    case kPointsRoll:
    case kBailOut:
    case kDischarge:
      return args[1];
    case kSendToJail:
    case kSendToHospital:
      return args[0];
    case kLengthenJail:
    case kLengthenHospital:
    case kInsurance:
    case kMagicHouse:
      return args[2];
    case kUseSkill:
      return action.Skill.CasterSeat;
    case kUseCard:
    case kUseTool:
      return action.A.UserSeat;
    default:
      return std::nullopt;
  }
}

// A seat in a byte or a word, or kNoSeat when it is none.
int SeatValue(int64_t value) {
  return value >= 0 && value < kMaxSeats ? static_cast<int>(value) : kNoSeat;
}

// Whether a statistic is a value of the game rather than of the seat it names.
bool IsGameStat(uint8_t code) {
  switch (code) {
    case kStatLotPlain:
    case kStatPrizePool:
    case kStatPriceIndex:
    case kStatFreeItems:
    case kStatTimeLimitEnd:
      return true;
    default:
      return false;
  }
}

// Who may send the record, and the seat it names (-1 for none).
Sender RecordSender(uint16_t kind, const uint8_t* record, int* seat) {
  *seat = -1;
  switch (kind) {
    case sCreateGame::kKind:
    case sJoinGame::kKind:
      return Sender::kAnybody;
    case sReadyMark::kKind:
      *seat = View<sReadyMark>(record).Value;
      return Sender::kSeatOwner;
    case sRoomCommand::kKind: {
      const sRoomCommand command = View<sRoomCommand>(record);
      *seat = command.Seat;
      return RoomCommandSender(command.SubCode);
    }
    case sRoomRules::kKind:
      return View<sRoomRules>(record).Flag == 1 ? Sender::kHost : Sender::kSeated;
    case sSeatInfo::kKind:
      *seat = View<sSeatInfo>(record).Seat;
      return Sender::kSeatOwnerOrHost;
    case sRoomChat::kKind:
      *seat = View<sRoomChat>(record).Seat;
      return Sender::kSeatOwner;
    case sGameAction::kKind: {
      const sGameAction action = View<sGameAction>(record);
      if (action.Code == kQuitGame) {
        *seat = action.SeatEvent.Seat;
        return Sender::kSeatOwner;
      }
      const std::optional<int64_t> acting = GameActionSeat(action);
      if (!acting) return Sender::kSeated;
      *seat = SeatValue(*acting);
      return Sender::kSeatOwnerOrComputerHost;
    }
    // The records of a running game act for the seat they name.
    case sPlayerStat::kKind: {
      const sPlayerStat stat = View<sPlayerStat>(record);
      if (IsGameStat(stat.Code)) return Sender::kSeated;
      *seat = SeatValue(stat.Seat);
      return Sender::kSeatOwnerOrComputerHost;
    }
    case sCheckedRequest7::kKind:
      *seat = SeatValue(View<sCheckedRequest7>(record).DeckPositionAndSeat >> 24);
      return Sender::kSeatOwnerOrComputerHost;
    case sTransaction::kKind:
      *seat = SeatValue(View<sTransaction>(record).Seat);
      return Sender::kSeatOwnerOrComputerHost;
    case sCheckedRequest19::kKind:
      *seat = SeatValue(int64_t{View<sCheckedRequest19>(record).SeatPlus10} - 10);
      return Sender::kSeatOwnerOrComputerHost;
    case sRelayMessage::kKind:
      *seat = SeatValue(View<sRelayMessage>(record).Seat);
      return Sender::kSeatOwnerOrComputerHost;
    default:
      return Sender::kSeated;
  }
}

bool IsComputerSeat(const cGameState& game, int seat) {
  return game.SeatState[seat] == kSeatRoomComputer || game.SeatState[seat] == kSeatScenarioComputer;
}

bool IsHost(const cGameState& game, int own) {
  return own == 0 && game.SeatState[0] == kSeatHost;
}

// The computer seats of a running game are run by the human seat the server chose for each.
bool HostsComputer(const cGameState& game, int own, int seat) {
  return game.ComputerHost[seat] == own;
}

bool LeadsTeamOf(const cGameState& game, int own, int seat) {
  return game.SeatState[own] == kSeatTeamLeader && game.SeatTeam[own] >= 0 &&
         game.SeatTeam[own] == game.SeatTeam[seat];
}

}  // namespace

int SeatOfPlayer(const cGameState& game, uint32_t player) {
  for (int seat = 0; seat < kMaxSeats; ++seat) {
    if (game.SeatConnected[seat] == 1 && game.SeatKey[seat] == static_cast<int32_t>(player)) return seat;
  }
  return -1;
}

bool MaySend(const cGameState& game, uint32_t player, uint16_t kind, const uint8_t* record) {
  int seat = -1;
  const Sender sender = RecordSender(kind, record, &seat);
  if (sender == Sender::kAnybody) return true;
  const int own = SeatOfPlayer(game, player);
  if (own < 0) return false;
  const bool named = seat >= 0 && seat < kMaxSeats;
  switch (sender) {
    case Sender::kSeated:
      return true;
    case Sender::kHost:
      return IsHost(game, own);
    case Sender::kSeatOwner:
      return seat == own;
    case Sender::kSeatOwnerOrHost:
      return seat == own || (named && IsHost(game, own) && IsComputerSeat(game, seat));
    case Sender::kSeatOwnerOrTeamLeader:
      return seat == own || (named && LeadsTeamOf(game, own, seat));
    case Sender::kSeatOwnerOrComputerHost:
      return seat == own || (named && HostsComputer(game, own, seat));
    default:
      return false;
  }
}

}  // namespace lanserver
