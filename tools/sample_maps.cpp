// Laying out the sample maps: a ring road in the diamond grid, lots beside it, spots, start flags, scenario.
#include "tools/sample_maps.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/small_map.h"
#include "mapeditor/core/save_check.h"
#include "mapeditor/core/ui_texts.h"
#include "tools/sample_editor_files.h"

namespace tools {

const sSampleMapPlan kSampleMaps[kSampleMapCount] = {
    {"Island", 24, 24, false}, {"Harbour", 40, 32, true}, {"Market", 32, 32, false, true}};

namespace {

using mapdoc::sMapDataCell;
using mapdoc::sMapSymCell;

using mapdoc::kDirectionDx;
using mapdoc::kDirectionDy;

struct sCell {
  int32_t x, y;
  bool operator<(const sCell& other) const { return std::make_pair(y, x) < std::make_pair(other.y, other.x); }
};

// The road: the border of a rectangle in rotated coordinates p = (x + y) / 2, q = (x - y) / 2 around the
// map's middle, walked in order, and optionally a road along q = middle.
struct sRoadPlan {
  std::vector<sCell> ring;
  std::vector<sCell> cross;
};

sRoadPlan PlanRoad(const sSampleMapPlan& plan) {
  int32_t cx = plan.width / 2, cy = plan.height / 2;
  if ((cx + cy) % 2) ++cx;
  const int32_t room = std::min(std::min(cx, cy), std::min(plan.width - 1 - cx, plan.height - 1 - cy)) - 2;
  const int32_t a = (room + 1) / 2, b = room - a;  // half sides along p and q
  const int32_t pc = (cx + cy) / 2, qc = (cx - cy) / 2;
  sRoadPlan road;
  auto add = [&](std::vector<sCell>& cells, int32_t p, int32_t q) { cells.push_back({p + q, p - q}); };
  for (int32_t p = pc - a; p < pc + a; ++p) add(road.ring, p, qc - b);
  for (int32_t q = qc - b; q < qc + b; ++q) add(road.ring, pc + a, q);
  for (int32_t p = pc + a; p > pc - a; --p) add(road.ring, p, qc + b);
  for (int32_t q = qc + b; q > qc - b; --q) add(road.ring, pc - a, q);
  if (plan.crossRoad) {
    for (int32_t p = pc - a + 1; p < pc + a; ++p) add(road.cross, p, qc);
  }
  return road;
}

class cMapBuilder {
 public:
  cMapBuilder(mapdoc::cZANDMAP& map, const sRoadPlan& road) : map_(map), grid_(map.grid) {
    for (const sCell& c : road.ring) roads_.insert(c);
    for (const sCell& c : road.cross) roads_.insert(c);
  }

  void LayRoads() {
    for (const sCell& c : roads_) {
      uint32_t& cell = Data(c);
      cell |= sMapDataCell::kRoadBit;
      for (uint32_t k = 0; k < 4; ++k) {
        if (IsRoad({c.x + kDirectionDx[k], c.y + kDirectionDy[k]})) cell |= 1u << (12 + k);
      }
    }
  }

  // Spots and start-flag places share the ring's cells evenly, the spots spread among the places; lots stand
  // beside the rest. A market begins with its first place and its event spots, spreads the rest after them
  // and puts flags on its seats' places only; the flags are numbered in walking order.
  void PlaceObjects(const std::vector<sCell>& ring, bool market) {
    size_t first = 0;
    uint32_t place = 0;
    const auto placeFlag = [&](size_t at) {
      ++place;
      const bool seat = std::find(std::begin(kSampleMarketFlagPlaces), std::end(kSampleMarketFlagPlaces),
                                  place) != std::end(kSampleMarketFlagPlaces);
      if (!market || seat) PlaceFlag(ring, at, ++flags_);
    };
    if (market) {
      placeFlag(first++);
      for (uint32_t kind : kSampleMarketSpots)
        PlaceSpot(ring[first++], kind, mapdoc::cSPECIAL::kFlagActsOnPass);
    }
    const size_t spots = std::size(kSampleSpotKinds), total = spots + kSampleStartFlagPlaces - place;
    const size_t step = (ring.size() - first) / total;
    size_t spot = 0;
    for (size_t i = 0; i < total; ++i) {
      if ((i * spots + spots / 2) / total != ((i + 1) * spots + spots / 2) / total) {
        const uint32_t kind = kSampleSpotKinds[spot++];
        // The bank serves every passer, so that a player can save up for the stock market.
        PlaceSpot(ring[first + i * step], kind,
                  kind == mapdoc::kSpotBank ? mapdoc::cSPECIAL::kFlagActsOnPass : 0);
      } else {
        placeFlag(first + i * step);
      }
    }
    for (size_t i = 0; i < ring.size(); ++i) {
      if (!map_.ObjectAt(ring[i].x, ring[i].y)) PlaceLot(ring[i], i % 2 == 0);
    }
  }

  void PlaceScenery() {
    const sCell corners[] = {
        {0, 0}, {grid_.width - 2, 0}, {0, grid_.height - 2}, {grid_.width - 2, grid_.height - 2}};
    uint32_t kind = 0;
    for (const sCell& c : corners) {
      if (!grid_.Contains(c.x, c.y) || map_.ObjectAt(c.x, c.y) || IsRoad(c)) continue;
      auto tree =
          std::make_unique<mapdoc::cSCENERY>(0, c.x, c.y, 0, 4 * (kind % 2), kind % 2 ? "Bush" : "Tree");
      tree->SetDirection(kind % 4);
      map_.PlaceObject(std::move(tree));
      ++kind;
    }
  }

  uint32_t RoadCells() const { return static_cast<uint32_t>(roads_.size()); }
  uint32_t Lots() const { return lots_; }
  uint32_t StartFlags() const { return flags_; }

 private:
  bool IsRoad(const sCell& c) const { return roads_.count(c) != 0; }
  uint32_t& Data(const sCell& c) { return map_.mapData[grid_.CellIndex(c.x, c.y)]; }
  uint32_t& Sym(const sCell& c) { return map_.mapSym[grid_.CellIndex(c.x, c.y)]; }

  void PlaceSpot(const sCell& c, uint32_t kind, uint32_t flags = 0) {
    static const char* const kNames[] = {"Airport",  "Insurance", "Bank",     "Go",   "Shop",
                                         "Magic",    "",          "Lottery",  "Jail", "Hospital",
                                         "Points10", "Points30",  "Points50", "Jail", "Hospital"};
    map_.PlaceObject(std::make_unique<mapdoc::cSPECIAL>(0, c.x, c.y, 0, flags, kind, kNames[kind]));
  }

  void PlaceFlag(const std::vector<sCell>& ring, size_t at, uint32_t number) {
    const sCell c = ring[at], next = ring[(at + 1) % ring.size()];
    char name[16];
    std::snprintf(name, sizeof name, "Start %u", number);
    auto* flag =
        new mapdoc::cSPEITEM(grid_.CellIndex(c.x, c.y), c.x, c.y, 0, mapdoc::kSpeItemStartFlag, name);
    flag->SetNumber(number);
    // Facing along the ring.
    for (uint32_t k = 0; k < 4; ++k) {
      if (c.x + kDirectionDx[k] == next.x && c.y + kDirectionDy[k] == next.y) flag->SetDirection(k);
    }
    Sym(c) += sMapSymCell::kSpeItemUnit;
  }

  // A lot beside a road cell, outside the ring or inside it; the road cell links to it.
  void PlaceLot(const sCell& road, bool outside) {
    for (uint32_t attempt = 0; attempt < 2; ++attempt, outside = !outside) {
      for (uint32_t k = 0; k < 4; ++k) {
        const sCell lot{road.x + kDirectionDx[k], road.y + kDirectionDy[k]};
        if (!grid_.Contains(lot.x, lot.y) || IsRoad(lot) || map_.ObjectAt(lot.x, lot.y)) continue;
        if (IsOutside(lot) != outside) continue;
        ++lots_;
        // Prices of 1000-5000 against the seats' 50000 in cash; a fine grows with the square of the level,
        // so its base is a twentieth of the price (a full house costs a passer 3.2 times the price).
        const int32_t price = 1000 + 500 * static_cast<int32_t>((lot.x * 7 + lot.y * 3) % 9);
        char name[24], tooltip[16];
        std::snprintf(name, sizeof name, "Lot %u", lots_);
        std::snprintf(tooltip, sizeof tooltip, "Price %d", price);
        auto building = std::make_unique<mapdoc::cBUILDIN>(0, lot.x, lot.y, 0, 0, price, price / 20,
                                                           price / 2, -1, name, tooltip);
        building->SetDirection(mapdoc::OppositeDirection(k));
        map_.PlaceObject(std::move(building));
        Data(road) |= sMapDataCell::kLotLinkBit | k << 20;
        return;
      }
    }
  }

  // Outside the ring: beyond the ring's rotated rectangle.
  bool IsOutside(const sCell& c) const {
    const int32_t p = (c.x + c.y) / 2, q = (c.x - c.y) / 2;
    int32_t minP = INT32_MAX, maxP = INT32_MIN, minQ = INT32_MAX, maxQ = INT32_MIN;
    for (const sCell& r : roads_) {
      const int32_t rp = (r.x + r.y) / 2, rq = (r.x - r.y) / 2;
      minP = std::min(minP, rp), maxP = std::max(maxP, rp), minQ = std::min(minQ, rq),
      maxQ = std::max(maxQ, rq);
    }
    return p < minP || p > maxP || q < minQ || q > maxQ;
  }

  mapdoc::cZANDMAP& map_;
  const mapdoc::sMapGrid& grid_;
  std::set<sCell> roads_;
  uint32_t lots_ = 0;
  uint32_t flags_ = 0;
};

// The market fixes its seats, one at each of its start flags: the human at flag 1 with less money, a few
// cards and tools and points for the shop; three computers at the other flags.
void FixMarketSeats(sMapScenario& s) {
  s.MapSettingsUsable = 1;
  for (uint32_t i = 0; i < std::size(kSampleMarketFlags); ++i)
    s.PlayerSlots[i].SlotStartFlag = kSampleMarketFlags[i];
  sMapPlayerSlot& human = s.PlayerSlots[0];
  human.SlotCash = kSampleMarketCash;
  human.SlotDeposit = kSampleMarketDeposit;
  human.SlotLevel = kSampleMarketLevel;
  human.SlotPoints = kSampleMarketPoints;
  // A slot holds a kind + 1.
  for (size_t i = 0; i < std::size(kSampleMarketCards); ++i) human.SlotCards[i] = kSampleMarketCards[i] + 1;
  for (size_t i = 0; i < std::size(kSampleMarketTools); ++i) human.SlotTools[i] = kSampleMarketTools[i] + 1;
}

// The counts as the editor writes them: the start flags are the seats the map offers.
void FillScenario(mapdoc::cZANDMAP& map, uint32_t roadCells, uint32_t lots, uint32_t startFlags) {
  sMapScenario& s = map.scenario;
  s.MapWidth = static_cast<uint32_t>(map.grid.width);
  s.MapHeight = static_cast<uint32_t>(map.grid.height);
  s.StartFlagCount = startFlags;
  s.FinishLaps = 1;
  s.RoadCells = roadCells;
  s.WinCondition = 0;
  s.GameType = 0;
  s.CheatsAllowed = 0;
  s.Difficulty = 1;
  s.GameTimeIndex = 7;
  // The version the editor reads from the sample message file, so that it opens the map without its question.
  mapeditor::WriteEditorVersion(s, mapeditor::EditorVersionText(kSampleEditorVersion));
  s.LotsPlaced = lots;
  s.MapSettingsUsable = 0;
  s.StockMarketEnabled = 1;
  s.LandFreezeTime = 0;
  std::strcpy(s.NewsDatabase, kSampleNewsFile);
  std::snprintf(s.Description, sizeof s.Description, "%s: a %dx%d sample map, a ring road with %u lots.",
                map.name, map.grid.width, map.grid.height, lots);
  s.MapValid = 1;
  uint32_t inUse = 0;
  for (uint32_t i = 0; i < kScenarioSlotCount; ++i) {
    sMapPlayerSlot& slot = s.PlayerSlots[i];
    slot.SlotType = i == 0 ? 1 : i < 4 ? 2 : 0;
    slot.SlotCash = slot.SlotType ? 50000 : 0;
    slot.SlotDeposit = slot.SlotType ? 50000 : 0;
    inUse += slot.SlotType != 0;
  }
  s.SlotsInUse = inUse;
  std::memcpy(s.CellCopy, map.mapData.data(), map.mapData.size() * 4);
  for (uint32_t k = 0; k < kScenarioGodCount; ++k) {
    s.GodEnabled[k] = 1;
    s.GodAppearTime[k] = 10 + 5 * k;
    s.GodInterval[k] = 30;
    s.GodPossessDays[k] = 5;
  }
}

}  // namespace

bool WriteSampleMap(const sSampleMapPlan& plan, mapdoc::cTHEME& theme, const std::string& programFolder) {
  return WriteSampleMapAs(plan, theme, programFolder + "/MapData/" + plan.name + ".YMD", nullptr);
}

bool WriteSampleMapAs(const sSampleMapPlan& plan, mapdoc::cTHEME& theme, const std::string& path,
                      void (*adjust)(sMapScenario&)) {
  mapdoc::cZANDMAP map;
  // Writing the map draws its small map.
  mapdoc::cSmallMap smallMap(map);
  map.SetTheme(&theme);
  if (!map.NewMap(plan.name, plan.width, plan.height)) return false;
  const sRoadPlan road = PlanRoad(plan);
  cMapBuilder builder(map, road);
  builder.LayRoads();
  builder.PlaceObjects(road.ring, plan.market);
  builder.PlaceScenery();
  map.ResolveCells();
  FillScenario(map, builder.RoadCells(), builder.Lots(), builder.StartFlags());
  if (plan.market) FixMarketSeats(map.scenario);
  if (adjust) adjust(map.scenario);
  return map.SaveAs(path.c_str()) != 0;
}

}  // namespace tools
