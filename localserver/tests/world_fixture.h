// Sample worlds for the server's tests and benchmarks: a theme, a map with a ring road, lots, jail and
// hospital spots and start flags, and a news database, written with the map document's and the save
// stream's writers into the working directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace localserver {

class cPLAYER;

namespace world_test {

// One seat of the map's scenario; start flag 0 means the seat's own flag (seat + 1).
struct SeatSlot {
  uint32_t type = 0;  // 0 empty, 1 human, 2 computer
  uint32_t character = 0;
  uint32_t team = 0;
  uint32_t level = 0;
  uint32_t startFlag = 0;
  uint32_t cash = 0;
  uint32_t deposit = 0;
  uint32_t points = 0;
};

// A special spot placed on a ring cell (which must hold no other spot).
struct SpotSlot {
  size_t ringIndex = 0;
  uint32_t kind = 0;
  uint32_t flags = 0;  // bit 2: acts on passers
};

struct WorldLayout {
  int32_t width = 40;
  int32_t height = 40;
  uint32_t seats = 4;  // start flags 1 to seats; also the seats the map offers
  uint32_t usable = 0;
  uint8_t gameType = 0;
  uint8_t winCondition = 0;
  uint32_t finishLaps = 10;
  uint8_t timeIndex = 3;
  uint32_t freezeMilliseconds = 0;
  uint32_t disabledCards = 0;
  uint32_t disabledTools = 0;
  uint64_t disabledSkills = 0;
  uint32_t godsEnabled = 0x3FF;  // bit k: god k appears
  std::string theme = "Normal";  // the theme named in the scenario
  std::string news{};            // the news database named in the scenario
  std::array<SeatSlot, 12> slots{};
  // Also a map item of picture base 8 on ring cell 3 and a hidden treasure box number 3 on ring cell 4.
  bool extras = false;
  std::vector<SpotSlot> spots{};
};

// The ring road of a map of this size: its cells in walking order, each as (x, y).
std::vector<std::pair<int32_t, int32_t>> RingCells(int32_t width, int32_t height);
// Ring positions of the special spots: jail (13), hospital (14), jail (8), hospital (9), in this order.
std::array<size_t, 4> SpotRingIndexes(size_t ringLength);
// The ring position of start flag k (1-based) among `seats`.
size_t StartFlagRingIndex(size_t ringLength, uint32_t seats, uint32_t k);
// Lots stand beside every second ring cell, named by the quarter of the ring they lie in.
constexpr size_t kLotSpacing = 2;

// PicData/Themes/<name>.ytd: one face and a way picture for every road of that face.
bool WriteTheme(const std::string& name);
// MapData/<name>.ymd.
bool WriteWorldMap(const std::string& name, const WorldLayout& layout);
// News/<file>: company i has name "Company i" and word w (0-18 from offset 32) = CompanyWord(i, w); news item
// i has title "News i", words NewsWord(i, w) (w 0-20 from offset 36) and first word 7 * i.
bool WriteNewsDatabase(const std::string& file, int companies, int news);
int32_t CompanyWord(int i, int w);
// News/<file> holding the given companies (their 19 words from offset 32, named "Company i") and no news.
using CompanyWords = std::array<int32_t, 19>;
bool WriteCompanyDatabase(const std::string& file, const std::vector<CompanyWords>& companies);
int32_t NewsWord(int i, int w);
// News/<file> holding the given companies and news items (their 21 words from offset 36, news item i named
// "News i").
using NewsWords = std::array<int32_t, 21>;
bool WriteNewsItems(const std::string& file, const std::vector<CompanyWords>& companies,
                    const std::vector<NewsWords>& news);
// The map <name>, the theme "Normal" and the news database "news.ndb".
bool WriteWorld(const std::string& name, const WorldLayout& layout);

// Through the rules' record intake (the local player's key 0) and heartbeats: a room on the map, joined by
// the local player, with computer players on seats 1 to `computers`, the time-limit index, started and run
// up to the first game tick's time. True when the game is running.
bool StartRoomGame(const std::string& map, int computers, uint8_t timeIndex);

// What an accepted move command does: a forward walk of `steps` cells starts, arriving 500 ms a step from
// now, and the player leaves his cell's count.
void StartWalk(cPLAYER& player, int32_t steps);
// What an accepted resume command does for a walk held on a spot: the steps left go on from now, the first
// of them choosing its direction.
void ResumeWalk(cPLAYER& player);

}  // namespace world_test

}  // namespace localserver
