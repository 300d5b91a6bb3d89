// The connections counted per address, the room kept for newcomers, and connections cut by the server.
#include <algorithm>

#include "net/traxel.h"
#include "tools/lobby_server/lobby_server.h"

namespace lobby_server {

// The oldest connection not logged in gives up its place, whatever its address, so that connections left
// idle from many addresses shut no newcomer out; one whose log-in is being checked goes last.
bool cLobbyServer::MakeRoom() {
  const auto before = [](const cSession& a, const cSession& b) {
    const bool aWorking = a.AccountWork != cSession::eAccountWork::kNone;
    const bool bWorking = b.AccountWork != cSession::eAccountWork::kNone;
    return aWorking != bWorking ? bWorking : a.IdleSince < b.IdleSince;
  };
  cSession* oldest = nullptr;
  for (const auto& [connection, session] : sessions_) {
    if (session->LoggedIn || session->Cut) continue;
    if (!oldest || before(*session, *oldest)) oldest = session.get();
  }
  if (!oldest) return false;
  Cut(*oldest);
  return true;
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
