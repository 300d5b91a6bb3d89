// The whole-game client's link to the LAN server on loopback: a connection per human seat (seat 0 the host),
// each computer seat played through the connection that the latest ranking deals it to. Every record sent is
// followed by clock records whose echoes show that all the server sent for it has arrived everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lanserver/tests/lan_fixture.h"
#include "localserver/tests/whole_game_fixture.h"

namespace lan_test {

using localserver::library_test::Received;
using localserver::whole_game::Heard;

class cLanLink final : public localserver::whole_game::ServerLink {
 public:
  explicit cLanLink(cLanTable* table) : table_(table) {}

  // A room on the map with this many human seats and computers on the others, the rules with the time-limit
  // index, every seat ready, the start and its handshake. False when the game did not start.
  bool StartGame(const std::string& map, size_t humans, uint8_t timeIndex);

  std::vector<Heard> Send(uint8_t seat, localserver::room_test::Bytes record) override;
  // The server's turn at the clock's time runs its heartbeat.
  std::vector<Heard> Beat() override;

  size_t Connections() const { return clients_.size(); }
  // The seats played through a connection (bit n for seat n).
  uint32_t Seats(size_t connection) const { return seats_[connection]; }
  // Whether the connection's seat is still in the server's game.
  bool InGame(size_t connection) const;
  // Whether the connection's player was put out while the game went on.
  bool LeftEarly(size_t connection) const { return left_[connection]; }
  // Every record each connection got since the start, in order (the link's clock records left out).
  const std::vector<std::vector<Received>>& Streams() const { return streams_; }
  // The first fault of the link, empty while none.
  const std::string& Failure() const { return failure_; }

 private:
  size_t ConnectionOf(uint8_t seat) const;
  // Deals the computer seats by a ranking record; false when one is dealt to no human seat.
  bool Deal(const localserver::sComputerHosts& ranking);
  // While the game goes on, every computer seat is dealt to a connection still in it.
  void CheckDeal();
  // Each of the connections still in the game sends a clock record; the server turns until every echo is
  // back or its connection has left the game.
  void Sync(const std::vector<size_t>& connections);
  // What each connection heard since the last call, the first one's first.
  std::vector<Heard> Collect(size_t first);
  void Fail(const std::string& what);

  cLanTable* table_;
  std::vector<cLanClient*> clients_;
  std::vector<uint32_t> seats_;
  std::vector<bool> left_;
  size_t humans_ = 0;
  std::vector<std::vector<Received>> streams_;
  int32_t tag_ = 0;
  std::string failure_;
};

}  // namespace lan_test
