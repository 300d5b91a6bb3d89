// A game server program for the lobby's tests that ends at a chosen step, as a game process that dies or
// hangs there: the lobby starts it in place of the LAN server (--game-server). It listens where the lobby
// tells it (ZANDOR_LAN_PORT on loopback, 0: a free port told as the LAN server tells it) and ends, without an
// answer, at the step that ZANDOR_TEST_GAME_STEP names:
//   create   the room's create arrives
//   created  the room is made (its answer sent)
//   link     a second member links to it (a joiner's link)
//   seat     a seat is asked for
//   hang     a seat is asked for: it answers nothing for three seconds, then ends
//   guest    a second seat is asked for (a joiner's)
// Seats asked for before the step are granted in order, the first as the host's, so that the host is in its
// room when the game hangs at a joiner's link or seat.
// With ZANDOR_TEST_GAME_HANGS=1 it hangs at the step instead, keeping its links and answering nothing until
// it is ended. With ZANDOR_TEST_GAME_CUTS_JOINERS=1 it closes every link after the host's as it comes, as a
// game process lets go of a link that took no seat in time. Each step it reaches is written to its standard
// error ("stepped game server: <step>"). Until then it refuses each create of another version to its sender, as
// the game server does.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "localserver/protocol/game_records.h"
#include "net/lobby_protocol.h"
#include "net/port_announcement.h"
#include "net/record_framing.h"

namespace {

struct sMember {
  int Fd = -1;
  net::cFrameDecoder Decoder{4096};
};

constexpr uint8_t kSeatCount = 12;

std::string gStep;
bool gHangs = false;
bool gCutsJoiners = false;
int gSeats = 0;  // seats granted

void Reached(const char* step) {
  std::fprintf(stderr, "stepped game server: %s\n", step);
  if (gStep != step) return;
  while (gHangs) ::pause();
  if (gStep == "hang") std::this_thread::sleep_for(std::chrono::seconds(3));
  std::exit(1);
}

void Send(int fd, const void* record, uint16_t kind) {
  std::vector<uint8_t> bytes(net::kFrameHeaderSize + kind);
  net::WriteFrameHeader(bytes.data(), kind);
  std::memcpy(bytes.data() + net::kFrameHeaderSize, record, kind);
  [[maybe_unused]] const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

bool OnRecord(void* context, uint16_t kind, uint8_t* record) {
  const int fd = *static_cast<int*>(context);
  if (kind == sizeof(localserver::sCreateGame)) {
    localserver::sCreateGame create;
    std::memcpy(&create, record, sizeof create);
    if (create.Version != net::lobby::kGameVersion) {
      create.Type = localserver::kCreateFailed;
      Send(fd, &create, sizeof create);
      return true;
    }
    Reached("create");
    localserver::sCreateGame answer{};
    answer.Type = localserver::kCreated;
    Send(fd, &answer, sizeof answer);
    Reached("created");
  } else if (kind == sizeof(localserver::sJoinGame)) {
    Reached("seat");
    Reached("hang");
    if (gSeats == 1) Reached("guest");
    localserver::sJoinGame answer{};
    answer.Type = localserver::kJoined;
    answer.Seat = static_cast<uint8_t>(gSeats);
    answer.IsFirstSeat = gSeats == 0 ? 1 : 0;
    answer.SeatCount = kSeatCount;
    answer.Team = static_cast<uint8_t>(gSeats);
    answer.Colour = static_cast<uint8_t>(gSeats);
    ++gSeats;
    Send(fd, &answer, sizeof answer);
  }
  return true;
}

}  // namespace

int main() {
  const char* step = std::getenv("ZANDOR_TEST_GAME_STEP");
  const char* port = std::getenv("ZANDOR_LAN_PORT");
  if (!step || !port) return 2;
  gStep = step;
  const char* hangs = std::getenv("ZANDOR_TEST_GAME_HANGS");
  gHangs = hangs && std::strcmp(hangs, "1") == 0;
  const char* cuts = std::getenv("ZANDOR_TEST_GAME_CUTS_JOINERS");
  gCutsJoiners = cuts && std::strcmp(cuts, "1") == 0;
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(std::atoi(port)));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 8) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return 3;
  net::AnnounceListeningPort(ntohs(address.sin_port));
  std::vector<sMember> members;
  for (;;) {
    std::vector<pollfd> watched{{listener, POLLIN, 0}};
    for (const sMember& member : members) watched.push_back({member.Fd, POLLIN, 0});
    if (::poll(watched.data(), watched.size(), -1) < 0) return 4;
    if (watched[0].revents & POLLIN) {
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0 && gCutsJoiners && !members.empty()) {
        ::close(fd);
      } else if (fd >= 0) {
        members.emplace_back().Fd = fd;
        if (members.size() == 2) Reached("link");
      }
    }
    for (size_t k = 1; k < watched.size(); ++k) {
      if (!(watched[k].revents & (POLLIN | POLLHUP))) continue;
      sMember& member = members[k - 1];
      uint8_t bytes[4096];
      const ssize_t got = ::recv(member.Fd, bytes, sizeof bytes, 0);
      if (got <= 0) return 0;  // the lobby let go: the game is over
      int fd = member.Fd;
      member.Decoder.Feed(bytes, static_cast<size_t>(got), &OnRecord, &fd);
    }
  }
}
