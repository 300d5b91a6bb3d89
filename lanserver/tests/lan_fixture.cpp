// The LAN tests' client and loopback server.
#include "lanserver/tests/lan_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "localserver/tests/world_fixture.h"

namespace lan_test {

using namespace localserver;

cLanClient::cLanClient(uint16_t port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    Close();
    closed_ = true;
    return;
  }
  // Small records go out at once, as the server's do.
  const int on = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

cLanClient::~cLanClient() {
  Close();
}

void cLanClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void cLanClient::SendRecord(const Record& record) {
  Record bytes(net::kFrameHeaderSize);
  net::WriteFrameHeader(bytes.data(), static_cast<uint16_t>(record.size()));
  bytes.insert(bytes.end(), record.begin(), record.end());
  SendRaw(bytes);
}

void cLanClient::SendRaw(const Record& bytes) {
  size_t done = 0;
  while (fd_ >= 0 && done < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait{fd_, POLLOUT, 0};
      ::poll(&wait, 1, 100);
    } else {
      return;
    }
  }
}

bool cLanClient::Collect(void* context, uint16_t kind, uint8_t* record) {
  static_cast<cLanClient*>(context)->received.emplace_back(record, record + kind);
  return true;
}

bool cLanClient::Poll() {
  bool moved = false;
  uint8_t buffer[4096];
  while (fd_ >= 0) {
    const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
    if (n > 0) {
      decoder_.Feed(buffer, static_cast<size_t>(n), &cLanClient::Collect, this);
      moved = true;
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      closed_ = true;
      moved = true;
      Close();
    }
    break;
  }
  return moved;
}

std::vector<Record> cLanClient::OfKind(uint16_t kind) const {
  std::vector<Record> out;
  for (const Record& record : received) {
    if (record.size() == kind) out.push_back(record);
  }
  return out;
}

std::vector<Record> cLanClient::Take(uint16_t kind) {
  std::vector<Record> out = OfKind(kind);
  std::erase_if(received, [kind](const Record& record) { return record.size() == kind; });
  return out;
}

cLanTable::cLanTable() {
  world_test::WorldLayout layout;
  layout.seats = 4;
  world_test::WriteWorld("lanmap", layout);
  server = std::make_unique<lanserver::cLanServer>(0);
}

cLanTable::~cLanTable() {
  clients.clear();
  if (server) Settle();
  server.reset();
}

cLanClient& cLanTable::Connect() {
  clients.push_back(std::make_unique<cLanClient>(server->ListeningPort()));
  Settle();
  return *clients.back();
}

void cLanTable::Settle() {
  const timeval zero{};
  int quiet = 0;
  for (int round = 0; round < 5000 && quiet < 10; ++round) {
    server->Manager().Turn(&zero);
    bool read = false;
    for (auto& client : clients) read = client->Poll() || read;
    quiet = read ? 0 : quiet + 1;
    if (!read) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void cLanTable::Advance(uint32_t milliseconds) {
  for (uint32_t step = 0; step < milliseconds; step += 100) {
    clock.Advance(std::min<uint32_t>(100, milliseconds - step));
    Settle();
  }
}

void cLanTable::ClearAll() {
  for (auto& client : clients) client->received.clear();
}

sCreateGame cLanTable::Create(const std::string& map, int32_t version, uint8_t type) {
  sCreateGame create{};
  create.Type = type;
  create.Version = version;
  std::snprintf(create.MapName, sizeof(create.MapName), "%s", map.c_str());
  return create;
}

sJoinGame cLanTable::Join(int32_t version) {
  sJoinGame join{};
  join.Version = version;
  return join;
}

sRoomCommand cLanTable::Command(uint8_t subCode, uint8_t seat, int32_t argument) {
  sRoomCommand command{};
  command.SubCode = subCode;
  command.Seat = seat;
  command.Argument = argument;
  return command;
}

void cLanTable::OpenRoom(const std::vector<cLanClient*>& joiners) {
  joiners.front()->Send(Create());
  Settle();
  JoinRoom(joiners);
}

void cLanTable::JoinRoom(const std::vector<cLanClient*>& joiners) {
  for (cLanClient* client : joiners) {
    client->Send(Join());
    Settle();
    const std::vector<Record> answers = client->OfKind(sJoinGame::kKind);
    if (answers.empty() || answers.back()[0] != 1) continue;
    // The joiner's own setup, as the waiting room sends it.
    const sJoinGame joined = As<sJoinGame>(answers.back());
    sSeatInfo seat{};
    seat.SubCode = 1;
    seat.Seat = joined.Seat;
    seat.State = static_cast<int8_t>(joined.SeatState);
    seat.Team = static_cast<int8_t>(joined.Team);
    std::snprintf(seat.Name, sizeof(seat.Name), "player%d", joined.Seat);
    seat.Character = static_cast<int8_t>(joined.Seat);
    seat.Colour = static_cast<int8_t>(joined.Colour);
    client->Send(seat);
    Settle();
  }
}

}  // namespace lan_test
