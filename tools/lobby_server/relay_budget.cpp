// The relay budget of each account.
#include "tools/lobby_server/relay_budget.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "localserver/protocol/game_records.h"

namespace lobby_server {

namespace {

using Seconds = std::chrono::duration<double>;

sRelayCost Most(sRelayCost a, sRelayCost b) {
  return {std::max(a.Records, b.Records), std::max(a.Bytes, b.Bytes)};
}

}  // namespace

sRelayCost RelayCostOf(const uint8_t* record, size_t size, uint32_t members, uint32_t seats) {
  const auto each = static_cast<uint32_t>(size);
  if (size == sizeof(localserver::sSeatInfo) && record[0] == localserver::kSeatOneAndAll)
    return {seats * members, seats * members * each};
  if (size == sizeof(localserver::sRoomRules) && record[0] == localserver::kRulesRequest)
    return {seats, seats * each};
  if (size == sizeof(localserver::sRoomCommand)) {
    // A seat's change of team that makes another seat its old team's leader tells that seat's record, the
    // team table and the seat's own record.
    constexpr uint32_t kTold = 2 * sizeof(localserver::sSeatInfo) + sizeof(localserver::sRoomCommand);
    return {3 * members, members * kTold};
  }
  return {members, members * each};
}

cRelayBudget::sAccount& cRelayBudget::Entry(const std::string& account, SteadyClock::time_point now) {
  const auto [found, made] = accounts_.try_emplace(account);
  sAccount& budget = found->second;
  if (made) {
    budget = {static_cast<double>(recordsPerSecond_), static_cast<double>(bytesPerSecond_), now, now, {}, {}};
  } else {
    Fill(budget, now);
  }
  return budget;
}

void cRelayBudget::Fill(sAccount& budget, SteadyClock::time_point now) const {
  const double elapsed = Seconds(now - budget.Filled).count();
  budget.Records = std::min<double>(recordsPerSecond_, budget.Records + elapsed * recordsPerSecond_);
  budget.Bytes = std::min<double>(bytesPerSecond_, budget.Bytes + elapsed * bytesPerSecond_);
  budget.Filled = now;
}

SteadyClock::time_point cRelayBudget::Charge(const std::string& account, sRelayCost cost,
                                             SteadyClock::time_point now) {
  sAccount& budget = Entry(account, now);
  budget.Records -= cost.Records;
  budget.Bytes -= cost.Bytes;
  if (now - budget.SecondStart >= std::chrono::seconds(1)) {
    budget.Busiest = Most(budget.Busiest, budget.Second);
    budget.Second = {};
    budget.SecondStart = now;
  }
  budget.Second.Records += cost.Records;
  budget.Second.Bytes += cost.Bytes;
  const SteadyClock::time_point room = RoomOf(budget, now);
  Forget(now);
  return room;
}

SteadyClock::time_point cRelayBudget::RoomAt(const std::string& account, SteadyClock::time_point now) {
  const auto found = accounts_.find(account);
  if (found == accounts_.end()) return now;
  Fill(found->second, now);
  return RoomOf(found->second, now);
}

SteadyClock::time_point cRelayBudget::RoomOf(const sAccount& budget, SteadyClock::time_point now) const {
  // To the microsecond, which the sums of fractions of a second may miss by a hair.
  const auto owed = std::chrono::round<std::chrono::microseconds>(
      Seconds(std::max(-budget.Records / recordsPerSecond_, -budget.Bytes / bytesPerSecond_)));
  return owed.count() <= 0 ? now : now + owed;
}

sRelayCost cRelayBudget::TakeBusiestSecond(const std::string& account) {
  const auto found = accounts_.find(account);
  if (found == accounts_.end()) return {};
  sAccount& budget = found->second;
  const sRelayCost busiest = Most(budget.Busiest, budget.Second);
  budget.Busiest = budget.Second = {};
  return busiest;
}

// Accounts whose budget is full again and who have nothing left to tell are as good as new: they go, looked
// for once a second at most.
void cRelayBudget::Forget(SteadyClock::time_point now) {
  if (now - lastForget_ < std::chrono::seconds(1)) return;
  lastForget_ = now;
  for (auto entry = accounts_.begin(); entry != accounts_.end();) {
    sAccount& budget = entry->second;
    Fill(budget, now);
    const bool asNew = budget.Records >= recordsPerSecond_ && budget.Bytes >= bytesPerSecond_ &&
                       budget.Busiest.Records == 0 && budget.Second.Records == 0;
    entry = asNew ? accounts_.erase(entry) : std::next(entry);
  }
}

}  // namespace lobby_server
