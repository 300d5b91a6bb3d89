// The LAN tests' client and loopback server.
#include "lanserver/tests/lan_fixture.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "localserver/tests/world_fixture.h"

namespace lan_test {

using namespace localserver;

// The record's length doubles as its kind, so the frame header written here carries the record's
// length and the record's bytes follow unchanged.
void cLanClient::SendRecord(const Record& record) {
  Record bytes(net::kFrameHeaderSize);
  net::WriteFrameHeader(bytes.data(), static_cast<uint16_t>(record.size()));
  bytes.insert(bytes.end(), record.begin(), record.end());
  SendRaw(bytes);
}

// The decoder hands over each whole record with its length as kind; the copy keeps that many
// bytes, and every record is accepted.
bool cLanClient::Collect(void* context, uint16_t kind, uint8_t* record) {
  static_cast<cLanClient*>(context)->received.emplace_back(record, record + kind);
  return true;
}

// Reads until Receive returns 0; a negative result marks the client closed, and it still counts as
// movement so that Settle keeps turning.
bool cLanClient::Poll() {
  bool moved = false;
  uint8_t buffer[4096];
  while (socket_.Connected()) {
    const ssize_t got = socket_.Receive(buffer, sizeof(buffer));
    if (got == 0) break;
    moved = true;
    if (got < 0) {
      closed_ = true;
      break;
    }
    decoder_.Feed(buffer, static_cast<size_t>(got), &cLanClient::Collect, this);
  }
  return moved;
}

// Kinds are matched by record size, and the received order is kept.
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

// The world must be written before the server exists; port 0 makes the server pick an ephemeral
// port, read back through ListeningPort.
cLanTable::cLanTable() {
  world_test::WorldLayout layout;
  layout.seats = 4;
  world_test::WriteWorld("lanmap", layout);
  server = std::make_unique<lanserver::cLanServer>(0);
}

cLanTable::~cLanTable() {
  // Clients close first so that the last Settle lets the server see every disconnect before it is
  // destroyed.
  clients.clear();
  if (server) Settle();
  server.reset();
}

cLanClient& cLanTable::Connect() {
  clients.push_back(std::make_unique<cLanClient>(server->ListeningPort()));
  Settle();
  return *clients.back();
}

// Ends after 10 quiet rounds in a row or 5000 rounds; the zero timeval keeps Turn from blocking.
void cLanTable::Settle() {
  const timeval zero{};
  int quiet = 0;
  for (int round = 0; round < 5000 && quiet < 10; ++round) {
    server->Manager().Turn(&zero);
    bool read = false;
    // Poll is called before the `||` so that every client is read even after one has moved.
    for (auto& client : clients) read = client->Poll() || read;
    quiet = read ? 0 : quiet + 1;
    if (!read) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void cLanTable::Advance(uint32_t milliseconds) {
  // Steps of 100 ms: Advance(250) moves the clock 100, 100, then 50, with a Settle after each
  // step.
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
    // A joiner whose last join answer is missing or whose first byte is not 1 sends no seat setup.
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
