// The login's server selection: the lobby servers of the server-list service with their player counts and
// measured round trips.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

constexpr int32_t kServerRows = 18;
constexpr uint32_t kServerRowId = 11200;
constexpr uint32_t kServerUpId = 11220;
constexpr uint32_t kServerDownId = 11221;
constexpr uint32_t kServerThumbId = 11222;
constexpr uint32_t kMeasureId = 11240;

// The frame of a round trip's picture: 7 not measured or failed, 10 below 333 ms, 9 to 665 ms, 8 beyond.
uint32_t RoundTripFrame(int32_t milliseconds);
// The scroll maximum of a list of count entries shown in rows rows.
int32_t ScrollMaximum(int32_t count, int32_t rows);

class cInternetLoginSelectServer {
 public:
  static cInternetLoginSelectServer* New(engine::cPICLINK** owner);
  static void Delete();
  static cInternetLoginSelectServer* Current();

  engine::cPICLINK** Owner = nullptr;
  engine::sTextStyle Style{};
  engine::cLAYER* Title = nullptr;
  std::array<engine::cLAYER*, kServerRows> Rows{};
  std::array<engine::cLAYER*, kServerRows> RoundTripPictures{};
  std::vector<std::string> Labels;
  std::vector<std::string> DottedAddresses;
  std::vector<uint16_t> Ports;
  std::vector<uint32_t> Addresses;
  std::vector<int32_t> RoundTrips;
  engine::sScrollRange Range{};
  int32_t Scroll = 0;
  int32_t Chosen = -1;
  int32_t Count = 0;

  // Row r shows frame 6, the others 23; the chosen server becomes scroll + r.
  void Choose(int32_t row);
  // The round trip of every visible server, by the echo probe.
  void MeasureVisible();
};

// The server-list service's address: ZANDOR_SERVER_LIST ("host" or "host:port") or localhost, port 18888.
void ServerListService(std::string* host, uint16_t* port);

}  // namespace client
