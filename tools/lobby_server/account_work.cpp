// Accounts and log-ins off the event loop: the guard decides when a request's try may start, the password
// workers do its slow half, and the answer goes out on the lobby's thread. Meanwhile the connection's later
// records wait, and a connection that does not log in in time is closed.
#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "net/traxel.h"
#include "tools/lobby_server/lobby_server.h"

namespace lobby_server {

using namespace net::lobby;
using eAccountWork = cSession::eAccountWork;

namespace {

std::string AddressText(uint32_t address) {
  char text[INET_ADDRSTRLEN] = "?";
  const in_addr in{address};
  inet_ntop(AF_INET, &in, text, sizeof text);
  return text;
}

uint8_t AnswerCode(const sPasswordJob& job) {
  return job.Create ? kNewPlayerAnswer : kLoginAnswer;
}

}  // namespace

cSession* cLobbyServer::FindSession(uint32_t connection) {
  const auto found = sessions_.find(connection);
  return found == sessions_.end() ? nullptr : found->second.get();
}

void cLobbyServer::OnAccount(cSession& session, const uint8_t* record) {
  const auto request = View<sAccountRequest>(record);
  const bool create = request.Code == kNewPlayer;
  const uint8_t answerCode = create ? kNewPlayerAnswer : kLoginAnswer;
  if (session.LoggedIn) {
    Answer(session, answerCode, kRefusedLoggedIn);
    return;
  }
  if (LoggedInFull()) {
    Answer(session, answerCode, kRefusedServerBusy);
    return;
  }
  if (!AccountTextValid(request.Name) || !AccountTextValid(request.Password)) {
    Answer(session, answerCode, create ? kRefusedBadName : kRefusedWrongPassword);
    return;
  }
  session.Account = sPasswordJob{};
  session.Account.Connection = session.Connection;
  session.Account.Address = session.Address;
  session.Account.Create = create;
  session.Account.Name = request.Name;
  session.Account.Password = request.Password;
  session.LockWaitEnd.reset();
  session.AccountWork = eAccountWork::kWaiting;
  StartAccountWork(session, SteadyClock::now());
}

// A new account counts against its address alone: its name is nobody's yet.
void cLobbyServer::StartAccountWork(cSession& session, SteadyClock::time_point now) {
  sPasswordJob& job = session.Account;
  if (job.Create && !quota_->Allows(job.Address, now)) {
    session.AccountWork = eAccountWork::kNone;
    Answer(session, kNewPlayerAnswer, kRefusedTooManyAccounts);
    job = sPasswordJob{};
    return;
  }
  const std::string account = job.Create ? std::string() : job.Name;
  // Log-ins that succeed have their budget too: past it a log-in waits for its place.
  if (!job.Create) {
    const SteadyClock::time_point next = std::max(logInsByAccount_->NextStart(AccountKey(account), now),
                                                  logInsByAddress_->NextStart(job.Address, now));
    if (next > now) {
      session.WaitUntil = next;
      return;
    }
  }
  SteadyClock::time_point at;
  switch (guard_->Check(account, job.Address, now, &at)) {
    case cLoginGuard::eVerdict::kTimedOut:
      // Refused without a look at the password, whether the account exists or not: the player is told to
      // wait, not that the password is wrong.
      session.AccountWork = eAccountWork::kNone;
      Answer(session, AnswerCode(job), kRefusedLockedOut);
      job = sPasswordJob{};
      return;
    case cLoginGuard::eVerdict::kWait:
      session.WaitUntil = at > now ? at : SteadyClock::time_point::max();
      return;
    case cLoginGuard::eVerdict::kStart:
      break;
  }
  // Nothing is charged to the request until it is posted: one that waits is checked again in full.
  if (!StoreServes(session, now)) return;
  job.Urgent = guard_->Owners(account, job.Address, now);
  // An address with no try lately waits behind no address's turn.
  job.Newcomer = !job.Urgent && guard_->Clean(std::string(), job.Address, now) &&
                 !logInsByAddress_->Holds(job.Address, now);
  guard_->Start(account, job.Address, now);
  if (job.Create) quota_->Start(job.Address, now);
  session.AccountWork = eAccountWork::kWorking;
  passwords_->Post(std::exchange(job, sPasswordJob{}));
}

// The store's part before the slow half: a log-in's stored hash, or for a new account that the store can be
// written. One that meets another program's lock (a new account: one that refuses writes; a log-in: one that
// refuses reads too) waits for the store's next try, without holding the lobby's thread, for
// kLockWaitWhileServed at most from when it first met it; then, or on any other failure, it is refused as the
// lobby being busy. A store that cannot be read checks no password and counts no failed try:
// the player is told that the lobby cannot serve him, not that his password is wrong. False while the request
// waits or once it is refused.
bool cLobbyServer::StoreServes(cSession& session, SteadyClock::time_point now) {
  sPasswordJob& job = session.Account;
  const auto lockedBefore = accounts_->LockedSince();
  bool served = true;
  if (job.Create) {
    served = accounts_->Serves();
  } else {
    job.Hash = accounts_->HashOf(job.Name, &job.Known);
    served = !job.Hash.empty();
  }
  LogStoreSpell(lockedBefore);
  if (served) return true;
  // The lock's refusals are told by the spell's lines, not one by one.
  if (job.Create || accounts_->ReadsRefused()) {
    if (!session.LockWaitEnd) session.LockWaitEnd = now + kLockWaitWhileServed;
    if (now < *session.LockWaitEnd) {
      session.WaitUntil = std::min(accounts_->NextTry(), *session.LockWaitEnd);
      return false;
    }
  } else {
    std::fprintf(stderr, "lobby: cannot read the account of %s: %s\n", job.Name.c_str(),
                 accounts_->Failure().c_str());
  }
  session.AccountWork = eAccountWork::kNone;
  Answer(session, AnswerCode(job), kRefusedServerBusy);
  job = sPasswordJob{};
  return false;
}

// Once as the store's lock spell begins and once as it ends, whichever request meets or ends it.
void cLobbyServer::LogStoreSpell(std::optional<SteadyClock::time_point> lockedBefore) {
  const std::optional<SteadyClock::time_point> locked = accounts_->LockedSince();
  if (locked && !lockedBefore) {
    std::fprintf(
        stderr,
        "lobby: the account store is locked by another program (%s): new accounts, and log-ins while "
        "it keeps them from reading, wait or are refused as busy until it is let go\n",
        accounts_->Failure().c_str());
  } else if (lockedBefore && !locked) {
    std::fprintf(stderr, "lobby: the account store is served again after %.1f s\n",
                 std::chrono::duration<double>(SteadyClock::now() - *lockedBefore).count());
  }
}

void cLobbyServer::OnPasswordResults() {
  for (sPasswordJob& job : passwords_->Take()) {
    ++stats_.Checks;
    eAccountResult result = job.Done ? eAccountResult::kOk : eAccountResult::kFailed;
    // Tried once, without waiting: an account is answered as made only once it is written.
    if (job.Create && job.Done) {
      const auto lockedBefore = accounts_->LockedSince();
      result = accounts_->Add(job.Name, job.Hash);
      LogStoreSpell(lockedBefore);
      if (result == eAccountResult::kFailed && !accounts_->LockedSince())
        std::fprintf(stderr, "lobby: cannot add the account %s: %s\n", job.Name.c_str(),
                     accounts_->Failure().c_str());
    }
    if (job.Create && result != eAccountResult::kOk) quota_->GiveBack(job.Address);
    if (job.Create && result == eAccountResult::kOk) guard_->Proved(job.Name, job.Address);
    if (!job.Create && result == eAccountResult::kOk) {
      logInsByAccount_->Start(AccountKey(job.Name), SteadyClock::now());
      logInsByAddress_->Start(job.Address, SteadyClock::now());
    }
    const std::string account = job.Create ? std::string() : job.Name;
    // A new account fails by its name alone: one the lobby could not hash or write is no failed try.
    const bool failed = job.Create ? result == eAccountResult::kNameTaken : result != eAccountResult::kOk;
    if (guard_->End(account, job.Address, failed, SteadyClock::now())) {
      std::fprintf(stderr, "lobby: tries from %s%s%s refused for a while after failures\n",
                   AddressText(job.Address).c_str(), account.empty() ? "" : " or for ", account.c_str());
    }
    cSession* session = FindSession(job.Connection);
    if (!session || session->Cut) continue;  // gone or going meanwhile
    session->AccountWork = eAccountWork::kNone;
    AnswerAccount(*session, job, result);
    HandleHeld(*session);
  }
}

void cLobbyServer::AnswerAccount(cSession& session, const sPasswordJob& job, eAccountResult result) {
  if (result != eAccountResult::kOk) {
    const uint16_t refusal = !job.Create                            ? kRefusedWrongPassword
                             : result == eAccountResult::kNameTaken ? kRefusedNameTaken
                                                                    : kRefusedServerBusy;
    Answer(session, AnswerCode(job), refusal);
    return;
  }
  const std::string key = AccountKey(job.Name);
  const bool inUse = std::any_of(sessions_.begin(), sessions_.end(), [&](const auto& entry) {
    return entry.second->LoggedIn && AccountKey(entry.second->Name) == key;
  });
  if (inUse) {
    Answer(session, kLoginAnswer, kRefusedLoggedIn);
    return;
  }
  if (LoggedInFull()) {
    Answer(session, AnswerCode(job), kRefusedServerBusy);
    return;
  }
  if (job.Create) Answer(session, kNewPlayerAnswer, kRefusedNone);
  LogIn(session, job.Name);
}

void cLobbyServer::ResumeWaitingAccounts(SteadyClock::time_point now) {
  for (const auto& [connection, session] : sessions_) {
    if (session->AccountWork != eAccountWork::kWaiting || session->Cut) continue;
    StartAccountWork(*session, now);
    HandleHeld(*session);
  }
}

void cLobbyServer::HoldRequest(cSession& session, const uint8_t* record, size_t size) {
  if (session.Held.size() >= kHeldRecordsMax || session.HeldBytes + size > kHeldBytesMax) {
    Cut(session);
    return;
  }
  session.Held.emplace_back(record, record + size);
  session.HeldBytes += size;
}

// Until one of them is an account request that must wait in its turn.
void cLobbyServer::HandleHeld(cSession& session) {
  while (!session.Held.empty() && session.AccountWork == eAccountWork::kNone) {
    const std::vector<uint8_t> record = std::move(session.Held.front());
    session.Held.pop_front();
    session.HeldBytes -= record.size();
    HandleRequest(session, record.data(), record.size());
  }
}

// A connection that has not logged in is closed once its time is up, unless its log-in is being worked on.
void cLobbyServer::CloseUnloggedSessions(SteadyClock::time_point now) {
  size_t closed = 0;
  for (const auto& [connection, session] : sessions_) {
    if (session->LoggedIn || session->AccountWork != eAccountWork::kNone ||
        now - session->IdleSince < settings_.LoginTimeout || session->Cut)
      continue;
    Cut(*session);
    ++closed;
  }
  if (closed > 0) std::fprintf(stderr, "lobby: closed %zu connections that did not log in\n", closed);
}

// The soonest time a waiting try may start, a connection's time is up, a game's process must answer or a held
// connection's budget has room again.
SteadyClock::time_point cLobbyServer::NextDue(SteadyClock::time_point now) const {
  SteadyClock::time_point due = NextGameDue();
  for (const auto& [connection, room] : relayHeld_) due = std::min(due, room);
  for (const auto& [connection, session] : sessions_) {
    if (session->AccountWork == eAccountWork::kWaiting) due = std::min(due, session->WaitUntil);
    if (!session->LoggedIn && session->AccountWork == eAccountWork::kNone && !session->Cut)
      due = std::min(due, session->IdleSince + settings_.LoginTimeout);
  }
  return std::max(due, now);
}

}  // namespace lobby_server
