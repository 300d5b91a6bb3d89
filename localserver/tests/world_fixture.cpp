// Sample worlds written with the map document's and the save stream's writers.
#include "world_fixture.h"

#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/files/save_stream.h"
#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/world/board_cells.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/theme.h"

namespace localserver::world_test {

namespace {

namespace fs = std::filesystem;
using mapdoc::sMapDataCell;

void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  // Copies the four bytes of the value in the machine's own byte order, so the caller must already
  // have sized the vector to hold offset + 4 bytes.
  std::memcpy(bytes.data() + offset, &value, 4);
}

// A 2 x 1 picture of 16-bit pixels.
std::vector<uint8_t> SmallPicture(uint16_t fill) {
  // A 32-byte header of words, with the fields at 16, 20 and 28 left zero, then the two pixels at
  // 32 and 34, both set to the fill value. The word at 4 is the picture's whole size, 36.
  std::vector<uint8_t> image(36);
  PutWord(image, 0, 0x43500001);
  PutWord(image, 4, static_cast<uint32_t>(image.size()));
  PutWord(image, 8, 2);
  PutWord(image, 12, 1);
  PutWord(image, 24, 8);
  std::memcpy(&image[32], &fill, 2);
  std::memcpy(&image[34], &fill, 2);
  return image;
}

uint32_t AddPicture(mapdoc::cTHEME& theme, uint16_t fill) {
  // The blob opens with a four-byte mark, so the first picture lands at offset 4 and no picture
  // ever sits at offset 0. Each later picture follows the last, 36 bytes on: 4, 40, 76 and so on.
  if (theme.blob.empty()) {
    theme.blob.resize(4);
    PutWord(theme.blob, 0, mapdoc::kThemeBlobMark);
  }
  const uint32_t offset = static_cast<uint32_t>(theme.blob.size());
  const std::vector<uint8_t> image = SmallPicture(fill);
  theme.blob.insert(theme.blob.end(), image.begin(), image.end());
  return offset;
}

void MakeTheme(mapdoc::cTHEME& theme, const std::string& name) {
  // Release empties any earlier contents first. The name is cut to the header field's size. Face 0
  // gets fill 1, and each way picture gets its exit mask as fill, so all sixteen pictures differ;
  // the blob ends at 4 + 16 * 36 = 580 bytes.
  theme.Release();
  std::snprintf(theme.header.name, sizeof(theme.header.name), "%s", name.c_str());
  theme.header.baseCount = 1;
  std::strcpy(theme.header.baseNames[0], "Grass");
  theme.tables.faceTable[0] = AddPicture(theme, 1);
  for (uint32_t exits = 1; exits < 16; ++exits) {
    // Masks 1 to 15 cover every non-empty set of the four exit bits 12 to 15 that WriteWorldMap
    // gives a road cell.
    const uint32_t key = mapdoc::cTHEME::WayKey(sMapDataCell::kRoadBit | exits << 12);
    theme.tables.wayTable[key] = AddPicture(theme, static_cast<uint16_t>(exits));
  }
}

bool EnsureFolder(const char* folder) {
  // The error_code overload reports failure instead of throwing, and a folder that already exists
  // is no error.
  std::error_code error;
  fs::create_directories(folder, error);
  return !error;
}

// Direction from cell a to its neighbour b.
uint32_t DirectionTo(const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b) {
  // The first direction whose offsets lead from a to b wins. A cell that is not a neighbour also
  // yields 0, so callers pass only ring neighbours.
  for (uint32_t d = 0; d < mapdoc::kDirectionCount; ++d) {
    if (a.first + mapdoc::kDirectionDx[d] == b.first && a.second + mapdoc::kDirectionDy[d] == b.second)
      return d;
  }
  return 0;
}

template <class Record>
void SendRecord(Record record) {
  // The record is a copy of its own, handed to the intake under key 0, the local player, with the
  // kind its type declares.
  DispatchClientRecord(0, Record::kKind, reinterpret_cast<uint8_t*>(&record));
}

}  // namespace

std::vector<std::pair<int32_t, int32_t>> RingCells(int32_t width, int32_t height) {
  // Half the width rounded down to an even column, so 40 and 41 both give 20. n is the side
  // length, the largest that keeps the ring inside the map: for 40 x 40 it is min(18, 17, 17) =
  // 17, giving 4 * 17 = 68 cells.
  const int32_t x0 = width / 2 & ~1;
  const int32_t y0 = 2;
  int32_t n = x0 - 2;
  if (width - 3 - x0 < n) n = width - 3 - x0;
  if ((height - 5) / 2 < n) n = (height - 5) / 2;
  std::vector<std::pair<int32_t, int32_t>> cells;
  int32_t x = x0;
  int32_t y = y0;
  for (const uint32_t d :
       {mapdoc::kDirDownRight, mapdoc::kDirDownLeft, mapdoc::kDirUpLeft, mapdoc::kDirUpRight}) {
    // Each cell is kept before stepping, so the walk's endpoint is not pushed again. The map
    // writer treats the last and first cells as neighbours. A map too small for n > 0 gives an
    // empty ring.
    for (int32_t step = 0; step < n; ++step) {
      cells.emplace_back(x, y);
      x += mapdoc::kDirectionDx[d];
      y += mapdoc::kDirectionDy[d];
    }
  }
  return cells;
}

std::array<size_t, 4> SpotRingIndexes(size_t ringLength) {
  // One past each odd eighth of the ring: 68 cells give 9, 26, 43 and 60. For 8 cells the last is
  // 8, which callers wrap with % length onto cell 0.
  return {ringLength / 8 + 1, ringLength * 3 / 8 + 1, ringLength * 5 / 8 + 1, ringLength * 7 / 8 + 1};
}

size_t StartFlagRingIndex(size_t ringLength, uint32_t seats, uint32_t k) {
  // k runs from 1 to seats, and flag 1 always stands on ring cell 0: 68 cells and 4 seats give 0,
  // 17, 34 and 51.
  return (k - 1) * ringLength / seats;
}

bool WriteTheme(const std::string& name) {
  if (!EnsureFolder("PicData/Themes")) return false;
  mapdoc::cTHEME theme;
  MakeTheme(theme, name);
  // Save reports success as 1.
  return theme.Save(("PicData/Themes/" + name + ".ytd").c_str()) == 1;
}

bool WriteWorldMap(const std::string& name, const WorldLayout& layout) {
  if (!EnsureFolder("MapData")) return false;
  // The theme is declared before the document, so the map that points at it is destroyed first.
  mapdoc::cTHEME theme;
  MakeTheme(theme, layout.theme);
  auto document = std::make_unique<mapdoc::cZANDMAP>();
  mapdoc::cZANDMAP& map = *document;
  map.SetTheme(&theme);
  if (!map.NewMap(name.c_str(), layout.width, layout.height)) return false;
  // Every cell starts empty, so only the ring below is road.
  for (uint32_t& cell : map.mapData) cell = 0;
  const auto ring = RingCells(layout.width, layout.height);
  const size_t length = ring.size();
  if (length < 8) return false;
  // A road cell's exit bits, from bit 12, name the directions of the previous and next ring cells,
  // so the road closes through cell 0.
  for (size_t i = 0; i < length; ++i) {
    const uint32_t ahead = DirectionTo(ring[i], ring[(i + 1) % length]);
    const uint32_t behind = DirectionTo(ring[i], ring[(i + length - 1) % length]);
    map.mapData[map.grid.CellIndex(ring[i].first, ring[i].second)] =
        sMapDataCell::kRoadBit | ((1u << ahead) | (1u << behind)) << 12;
  }
  // Lots beside every second ring cell, on the side away from the road.
  for (size_t i = 0; i < length; i += kLotSpacing) {
    const auto [x, y] = ring[i];
    // The first direction whose neighbour exists, is not road and holds no object takes the lot.
    // The ring cell then records the lot-link bit and that direction from bit 20. A cell with no
    // free neighbour gets no lot.
    for (uint32_t d = 0; d < mapdoc::kDirectionCount; ++d) {
      int32_t lx = 0;
      int32_t ly = 0;
      if (!map.grid.Neighbour(x, y, d, &lx, &ly)) continue;
      if (sMapDataCell{map.mapData[map.grid.CellIndex(lx, ly)]}.IsRoad() || map.ObjectAt(lx, ly)) continue;
      // i * 4 / length is the quarter, 0 to 3: ring cell 34 of 68 gives "Lot 2".
      const std::string lotName = "Lot " + std::to_string(i * 4 / length);
      map.PlaceObject(std::make_unique<mapdoc::cBUILDIN>(0, lx, ly, 0, 0, 1000 + static_cast<int32_t>(i), 100,
                                                         500, -1, lotName.c_str(), "tip"));
      map.mapData[map.grid.CellIndex(x, y)] |= sMapDataCell::kLotLinkBit | d << 20;
      break;
    }
  }
  const auto spots = SpotRingIndexes(length);
  // Kinds in the same order as SpotRingIndexes returns the positions.
  const uint32_t kinds[4] = {13, 14, 8, 9};
  for (size_t s = 0; s < spots.size(); ++s) {
    const auto [x, y] = ring[spots[s] % length];
    map.PlaceObject(std::make_unique<mapdoc::cSPECIAL>(0, x, y, 0, 0, kinds[s], "spot"));
  }
  // Extra spots come after the four fixed ones, with their flags passed through and their index
  // wrapped onto the ring.
  for (const SpotSlot& spot : layout.spots) {
    const auto [x, y] = ring[spot.ringIndex % length];
    map.PlaceObject(std::make_unique<mapdoc::cSPECIAL>(0, x, y, 0, spot.flags, spot.kind, "spot"));
  }
  for (uint32_t k = 1; k <= layout.seats; ++k) {
    const size_t index = StartFlagRingIndex(length, layout.seats, k);
    const auto [x, y] = ring[index];
    const uint32_t facing = DirectionTo(ring[index], ring[(index + 1) % length]);
    // Flag number above bit 4 and the facing in the low bits. The facing points to the next ring
    // cell, so each piece starts facing along the walking order.
    new mapdoc::cSPEITEM(map.grid.CellIndex(x, y), x, y, k << 4 | facing, 4, "start");
  }
  if (layout.extras) {
    const auto [ix, iy] = ring[3];
    new mapdoc::cITEM(map.grid.CellIndex(ix, iy), ix, iy, 0, 8, "mine");
    const auto [tx, ty] = ring[4];
    new mapdoc::cSPEITEM(map.grid.CellIndex(tx, ty), tx, ty, 3 << 4 | mapdoc::cSPEITEM::kFlagHidden, 0,
                         "box");
  }

  sMapScenario& scenario = map.scenario;
  scenario.StartFlagCount = layout.seats;
  scenario.FinishLaps = layout.finishLaps;
  scenario.WinCondition = layout.winCondition;
  scenario.GameType = layout.gameType;
  scenario.GameTimeIndex = layout.timeIndex;
  scenario.MapSettingsUsable = layout.usable;
  scenario.LandFreezeTime = layout.freezeMilliseconds;
  scenario.DisabledCards = layout.disabledCards;
  scenario.DisabledTools = layout.disabledTools;
  scenario.DisabledSkills = layout.disabledSkills;
  std::snprintf(scenario.NewsDatabase, sizeof(scenario.NewsDatabase), "%s", layout.news.c_str());
  for (uint32_t k = 0; k < kScenarioGodCount; ++k) {
    // Bit k of godsEnabled switches god k on. The timings differ for each god: god 2 appears at
    // 30000, with interval 20002 and 5 days.
    scenario.GodEnabled[k] = (layout.godsEnabled >> k) & 1;
    scenario.GodAppearTime[k] = 10000 * (k + 1);
    scenario.GodInterval[k] = 20000 + k;
    scenario.GodPossessDays[k] = 3 + k;
  }
  for (uint32_t i = 0; i < kScenarioSlotCount; ++i) {
    const SeatSlot& seat = layout.slots[i];
    sMapPlayerSlot& slot = scenario.PlayerSlots[i];
    slot.SlotType = seat.type;
    slot.SlotCharacter = seat.character;
    slot.SlotTeam = seat.team;
    slot.SlotLevel = seat.level;
    // Start flag 0 falls back to the slot's own flag, i + 1.
    slot.SlotStartFlag = seat.startFlag ? seat.startFlag : i + 1;
    slot.SlotCash = seat.cash;
    slot.SlotDeposit = seat.deposit;
    slot.SlotPoints = seat.points;
  }
  return map.SaveAs(("MapData/" + name + ".ymd").c_str()) == 1;
}

int32_t CompanyWord(int i, int w) {
  // Never zero for i, w >= 0: company 2, word 5 gives 206. News 1, word 3 gives 1003 below.
  return 100 * i + w + 1;
}

int32_t NewsWord(int i, int w) {
  return 1000 * i + w;
}

namespace {

bool WriteDatabase(const std::string& file, const std::vector<CompanyWords>& companies,
                   const std::vector<NewsWords>& news) {
  if (!EnsureFolder("News")) return false;
  // The stream keeps the name until it is closed.
  const std::string path = "News/" + file;
  // Laid out as the company count, then each company's name and 19 words; then the news count,
  // then each item's first word 7 * i, title, 21 words, effect and line. Values pass through
  // addressable locals because each SaveLoad call takes a pointer.
  if (!engine::SaveLoadOpen(path.c_str(), 1)) return false;
  int32_t count = static_cast<int32_t>(companies.size());
  engine::SaveLoadInt(&count);
  for (size_t i = 0; i < companies.size(); ++i) {
    std::string name = "Company " + std::to_string(i);
    engine::SaveLoadString(name.data(), 0);
    for (int32_t word : companies[i]) engine::SaveLoadInt(&word);
  }
  count = static_cast<int32_t>(news.size());
  engine::SaveLoadInt(&count);
  for (int i = 0; i < count; ++i) {
    int32_t first = 7 * i;
    engine::SaveLoadInt(&first);
    std::string title = "News " + std::to_string(i);
    engine::SaveLoadString(title.data(), 0);
    for (int32_t word : news[static_cast<size_t>(i)]) engine::SaveLoadInt(&word);
    std::string effect = "effect " + std::to_string(i);
    std::string line = "line " + std::to_string(i);
    engine::SaveLoadString(effect.data(), 0);
    engine::SaveLoadString(line.data(), 0);
  }
  // A database is written only when close reports 1.
  return engine::SaveLoadClose() == 1;
}

}  // namespace

bool WriteNewsDatabase(const std::string& file, int companies, int news) {
  // Every company gets its 19 CompanyWord values and every news item its 21 NewsWord values, so a
  // reader's output can be checked word by word.
  std::vector<CompanyWords> rows(static_cast<size_t>(companies));
  for (int i = 0; i < companies; ++i) {
    for (int w = 0; w < 19; ++w) rows[static_cast<size_t>(i)][static_cast<size_t>(w)] = CompanyWord(i, w);
  }
  std::vector<NewsWords> items(static_cast<size_t>(news));
  for (int i = 0; i < news; ++i) {
    for (int w = 0; w < 21; ++w) items[static_cast<size_t>(i)][static_cast<size_t>(w)] = NewsWord(i, w);
  }
  return WriteDatabase(file, rows, items);
}

bool WriteCompanyDatabase(const std::string& file, const std::vector<CompanyWords>& companies) {
  return WriteDatabase(file, companies, {});
}

bool WriteNewsItems(const std::string& file, const std::vector<CompanyWords>& companies,
                    const std::vector<NewsWords>& news) {
  return WriteDatabase(file, companies, news);
}

bool WriteWorld(const std::string& name, const WorldLayout& layout) {
  // Stops at the first writer that fails. The theme file is always "Normal", while the map's own
  // embedded theme takes layout.theme. The news holds 4 companies and 3 items.
  return WriteTheme("Normal") && WriteWorldMap(name, layout) && WriteNewsDatabase("news.ndb", 4, 3);
}

bool StartRoomGame(const std::string& map, int computers, uint8_t timeIndex) {
  sCreateGame create{};
  create.Version = 1100;
  std::snprintf(create.MapName, sizeof(create.MapName), "%s", map.c_str());
  SendRecord(create);
  SendRecord(sJoinGame{});
  sRoomCommand command{};
  // Sub-code 26 is sent once for each seat from 1 to computers, before the rules. Sub-code 3 then
  // starts the room.
  command.SubCode = 26;
  for (int seat = 1; seat <= computers; ++seat) {
    command.Seat = static_cast<uint8_t>(seat);
    SendRecord(command);
  }
  sRoomRules rules{};
  rules.Flag = 1;
  rules.TimeLimitIndex = timeIndex;
  rules.StartCash = 200000;
  SendRecord(rules);
  command = sRoomCommand{};
  command.SubCode = 3;
  SendRecord(command);
  // The clock is not advanced here. The loop stops early once the mode is running, and gives up
  // after four beats or once the game state is gone.
  for (int beat = 0; beat < 4 && gGameState && gGameState->Mode != kModeRunning; ++beat) {
    ServerHeartBeat();
    if (gGameState) SendRecord(sReadyMark{});
  }
  return gGameState && gGameState->Mode == kModeRunning;
}

void StartWalk(cPLAYER& player, int32_t steps) {
  player.Walking = 1;
  player.Moved = 1;
  player.StepsLeft = steps;
  player.FirstStep = 1;
  player.WalkFlags = 0;
  // The arrival lies 500 ms a step ahead: 3 steps give now + 1500.
  player.NextActionTime = gGameState->Now() + 500u * static_cast<uint32_t>(steps);
  CountOnCell(player.CellX, player.CellY, mapdoc::sMapSymCell::kPlayerUnit, -1);
}

void ResumeWalk(cPLAYER& player) {
  player.WalkHold = 0;
  player.FirstStep = 1;
  // The arrival is counted from the steps left, not from the walk's first start, and the piece
  // leaves its cell's count just as a fresh walk does.
  player.NextActionTime = gGameState->Now() + 500u * static_cast<uint32_t>(player.StepsLeft);
  CountOnCell(player.CellX, player.CellY, mapdoc::sMapSymCell::kPlayerUnit, -1);
}

}  // namespace localserver::world_test
