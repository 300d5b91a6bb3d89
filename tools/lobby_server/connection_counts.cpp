// The connections counted per address, the room kept for newcomers, and connections cut by the server.
#include <algorithm>

#include "net/traxel.h"
#include "tools/lobby_server/lobby_server.h"

namespace lobby_server {

// The oldest connection not logged in gives up its place, whatever its address, so that connections left
// idle from many addresses shut no newcomer out; one whose log-in was being checked when its turn came goes
// last. Each connection is looked at once on its way through the queues: the cost does not grow with the
// connections held.
bool cLobbyServer::MakeRoom() {
  while (!idleOrder_.empty()) {
    const sIdleEntry entry = idleOrder_.front();
    idleOrder_.pop_front();
    cSession* session = StillIdle(entry);
    if (!session) continue;
    if (session->AccountWork != cSession::eAccountWork::kNone) {
      checkedOrder_.push_back(entry);
      continue;
    }
    Cut(*session);
    return true;
  }
  while (!checkedOrder_.empty()) {
    const sIdleEntry entry = checkedOrder_.front();
    checkedOrder_.pop_front();
    if (cSession* session = StillIdle(entry)) {
      Cut(*session);
      return true;
    }
  }
  return false;
}

// The session of an entry, while it is still the connection not logged in that it was queued as.
cSession* cLobbyServer::StillIdle(const sIdleEntry& entry) {
  cSession* session = FindSession(entry.second);
  return session && !session->LoggedIn && !session->Cut && session->IdleSince == entry.first ? session
                                                                                                : nullptr;
}

// A connection comes, or logs out: it joins the back of the queue, and the front's stale entries go.
void cLobbyServer::QueueIdle(const cSession& session) {
  idleOrder_.emplace_back(session.IdleSince, session.Connection);
  for (auto* order : {&idleOrder_, &checkedOrder_}) {
    while (!order->empty() && !StillIdle(order->front())) order->pop_front();
  }
}

// Players logged in leave room for others to log in.
bool cLobbyServer::LoggedInFull() const {
  return network_ && loggedIn_ >= settings_.MaxConnections - settings_.MaxConnections / kReservedShare;
}

// Closed at the end of the network object's call; it holds no place from now on.
void cLobbyServer::Cut(cSession& session) {
  if (session.Cut) return;
  Uncount(session);
  session.Cut = true;
  if (network_) network_->Disconnect(session.Connection);
}

void cLobbyServer::Uncount(cSession& session) {
  const auto found = addresses_.find(session.Address);
  if (found != addresses_.end()) {
    if (session.LoggedIn) --found->second.LoggedIn;
    if (--found->second.Open == 0) addresses_.erase(found);
  }
  --open_;
}

// A gone connection's check that has not started is dropped: it costs nothing and counts for nothing.
void cLobbyServer::DropAccountWork(cSession& session) {
  if (session.AccountWork != cSession::eAccountWork::kWorking) return;
  sPasswordJob dropped;
  if (!passwords_->Drop(session.Connection, &dropped)) return;
  guard_->Drop(dropped.Create ? std::string() : dropped.Name, dropped.Address, SteadyClock::now());
  if (dropped.Create) quota_->GiveBack(dropped.Address);
  session.AccountWork = cSession::eAccountWork::kNone;
}

}  // namespace lobby_server
