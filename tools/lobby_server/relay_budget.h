// What one account relays into its game, in records and bytes a second: each record costs what the game's
// server sends for it, at most, to the game's members. Past the budget the lobby reads no more of the
// member's connection until it has room again: his records wait in his own socket, none dropped or reordered.
// The budget follows the account, not the connection, so that logging in again does not renew it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "tools/lobby_server/login_guard.h"

namespace lobby_server {

// What a relayed record makes the game's server send.
struct sRelayCost {
  uint32_t Records = 0;
  uint32_t Bytes = 0;
};

// The cost of a game record a member sends to a game of this many members and seats: itself to every
// member, as the game's server echoes most records; a seat record that asks for every seat back, every seat's
// record to every member; a request for the rules, every seat's rules to the sender; a room command, two
// seats' records and the command to every member.
sRelayCost RelayCostOf(const uint8_t* record, size_t size, uint32_t members, uint32_t seats);

class cRelayBudget {
 public:
  cRelayBudget(uint32_t recordsPerSecond, uint32_t bytesPerSecond)
      : recordsPerSecond_(recordsPerSecond), bytesPerSecond_(bytesPerSecond) {}

  // The account relayed a record of this cost; when it may relay again (now while its budget has room). A
  // second's budget may be spent at once; a record that needs more than is left still goes, and the account
  // owes the rest.
  SteadyClock::time_point Charge(const std::string& account, sRelayCost cost, SteadyClock::time_point now);
  // When the account may relay again: now while its budget has room.
  SteadyClock::time_point RoomAt(const std::string& account, SteadyClock::time_point now);
  // The most the account relayed in one second since the last call (zeros if nothing), for the log.
  sRelayCost TakeBusiestSecond(const std::string& account);

  // Accounts held (for the tests: those whose budget is full again and who have told their busiest second
  // go).
  size_t Size() const { return accounts_.size(); }

 private:
  struct sAccount {
    double Records;  // what is left of a second's budget; below zero, owed
    double Bytes;
    SteadyClock::time_point Filled;  // when the budget was last brought up to date
    SteadyClock::time_point SecondStart;
    sRelayCost Second;   // relayed since SecondStart
    sRelayCost Busiest;  // the most in one second since it was last told
  };
  // The account's budget brought up to date (a full one when it had none).
  sAccount& Entry(const std::string& account, SteadyClock::time_point now);
  void Fill(sAccount& budget, SteadyClock::time_point now) const;
  SteadyClock::time_point RoomOf(const sAccount& budget, SteadyClock::time_point now) const;
  void Forget(SteadyClock::time_point now);

  uint32_t recordsPerSecond_;
  uint32_t bytesPerSecond_;
  std::map<std::string, sAccount> accounts_;
  SteadyClock::time_point lastForget_{};
};

}  // namespace lobby_server
