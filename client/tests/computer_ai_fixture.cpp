/*
 * Builds a test world for computer players in which every record the AI would send to the local
 * server is captured in a static list instead. The constructor clears that list, selects local
 * transport, points the local-server send hook at Keep and zeroes the map's symbol layer. The
 * helpers seat computer players and place roads, lots and special items. TakeSent drains what was
 * captured, and the destructor unhooks the send so nothing is captured after the test.
 */
#include "client/tests/computer_ai_fixture.h"

#include <memory>

#include "client/ai/computer_ai.h"
#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/core/shell_state.h"
#include "client/net/local_server_exports.h"
#include "client/net/transports.h"
#include "client/players/player.h"
#include "mapdoc/map_cells.h"

namespace client::test {

// Static so that Keep, a plain function pointer with no fixture to reach, can append to it.
std::vector<sAiSent> ComputerAiTest::sent_;

namespace {

void Keep(int16_t kind, void* record) {
  const auto* p = static_cast<const uint8_t*>(record);
  // The kind value doubles as the byte count copied from the record.
  ComputerAiTest::sent_.push_back({kind, std::vector<uint8_t>(p, p + kind)});
}

}  // namespace

ComputerAiTest::ComputerAiTest() {
  sent_.clear();
  gTransportMode = kTransportLocal;
  gLocalServerSend = &Keep;
  // One zero entry per grid cell, so no cell holds an object until a test places one.
  world_.Map->MapSym.assign(world_.Map->Grid.CellCount(), 0);
}

ComputerAiTest::~ComputerAiTest() {
  // Unhooked before clearing, so a later send cannot write into this fixture's list.
  gLocalServerSend = nullptr;
  sent_.clear();
}

cPLAYER* ComputerAiTest::Computer(int seat, int32_t x, int32_t y, int32_t team) {
  cPLAYER* player = Seated(seat, x, y);
  player->Block.ComputerFlag = 1;
  player->Block.Team = team;
  player->Block.Cash = 50000;
  player->Block.Deposit = 50000;
  player->Block.StepSlots[0] = 1;
  player->Block.StepSlots[1] = 2;
  player->Block.StepSlots[2] = 3;
  for (int32_t& card : player->Block.CardSlots) card = -1;
  for (int32_t& tool : player->Block.ToolSlots) tool = -1;
  player->CharacterRow = world_.Characters[0];
  player->AiTurn.Reset(world_.Now());
  return player;
}

void ComputerAiTest::StraightRoad(int32_t x, int32_t y, int32_t cells) {
  // Each step adds 1 to both x and y, so StraightRoad(4, 4, 12) covers (4, 4) through (15, 15).
  for (int32_t i = 0; i < cells; ++i) Road(x + i, y + i, 0b1010);
}

cBUILDIN* ComputerAiTest::LotBeside(int32_t rx, int32_t ry, int32_t x, int32_t y, uint32_t level,
                                    int32_t owner, const char* block) {
  cZANDMAP& map = *world_.Map;
  // The new lot takes the next free object slot, and the count is advanced past it.
  const uint32_t index = map.ObjectCount++;
  auto lot = std::make_unique<cBUILDIN>(index, x, y, 0, level * 4, 1000, 100, 500, owner, block, "Tip");
  cBUILDIN* placed = lot.get();
  map.Objects[index] = std::move(lot);
  map.Kinds[index] = mapdoc::kKindBuildin;
  // Packs the kind above bit 11 and the object index below it, since << binds tighter than |.
  map.MapSym[map.Grid.CellIndex(x, y)] = mapdoc::kKindBuildin << 11 | index;
  // The road cell's lot link and the side the lot lies on.
  uint32_t side = 0;
  // For road (6, 6) and lot (7, 5), the matching d is the direction whose step is (+1, -1); side
  // stays 0 when no direction matches.
  for (uint32_t d = 0; d < 4; ++d) {
    if (rx + mapdoc::kDirectionDx[d] == x && ry + mapdoc::kDirectionDy[d] == y) side = d;
  }
  // ORed in, so the road cell's existing bits are kept; the side sits from bit 20 up.
  map.MapData[map.Grid.CellIndex(rx, ry)] |= mapdoc::sMapDataCell::kLotLinkBit | side << 20;
  return placed;
}

void ComputerAiTest::LinkBlocks() {
  LinkLotChains(kSeatCount);
}

cSPEITEM* ComputerAiTest::SpecialItem(int32_t x, int32_t y, uint32_t group) {
  return new cSPEITEM(world_.Map->Grid.CellIndex(x, y), x, y, 0, group, "Item");
}

std::vector<sAiSent> ComputerAiTest::TakeSent() {
  std::vector<sAiSent> taken;
  // Swapping hands back every record without copying and leaves sent_ empty.
  taken.swap(sent_);
  return taken;
}

}  // namespace client::test
