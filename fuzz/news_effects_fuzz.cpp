// Random news items applied to a running game: effect fields mostly drawn near their codes, sometimes
// anything at all (a damaged database), applied directly or through the news cycle's pick, with heartbeats
// between them; after every step the game must hold together, and the prices, lots and players stay sound.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "game_invariants.h"
#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/news/effect_engine.h"
#include "localserver/news/news_pick.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"
#include "server_fuzz_session.h"
#include "world_fixture.h"

using namespace localserver;
using fuzz_support::NextByte;

namespace {

// The cycle's database grows up to this many items.
constexpr size_t kMostItems = 40;

void Receive(uint32_t, const void*) {}

int32_t NextWord() {
  uint32_t word = 0;
  for (int i = 0; i < 4; ++i) word = word << 8 | NextByte();
  return static_cast<int32_t>(word);
}

// A field: a small value from `low` on, or (when `any`) any word.
int32_t Field(bool any, int32_t range, int32_t low = 0) {
  return any ? NextWord() : low + NextByte() % range;
}

sNewsItem NextItem() {
  static constexpr int32_t kOperations[] = {2, 7, 8, 10, 0};
  const uint8_t shape = NextByte();
  sNewsItem item{};
  item.Usable = 1;
  item.SelectorKind = Field(shape & 1, 58, -1);
  item.SelectorMode = Field(shape & 2, 8);
  item.SelectorParam = Field(shape & 4, 12, -1);
  item.Subject = Field(shape & 8, 76);
  item.Operation = (shape & 16) ? NextWord() : kOperations[NextByte() % std::size(kOperations)];
  item.Amount = (shape & 32) ? NextWord() : (NextByte() & 1) ? 999 : Field(false, 60, -10);
  item.Amount2 = Field(shape & 64, 30, -1);
  item.ChainKind = NextByte() % 3;
  item.ChainGroup = NextByte() % 2;
  item.ChainSequence = Field(shape & 128, 30);
  return item;
}

#define CHECK_NEWS(condition)                                                  \
  do {                                                                         \
    if (!(condition)) {                                                        \
      std::fprintf(stderr, "news_effects: line %d does not hold\n", __LINE__); \
      std::abort();                                                            \
    }                                                                          \
  } while (0)

// Beyond the game's rules: what the effects keep within their ranges.
void CheckNews() {
  const cGameState* game = gGameState;
  if (!game || game->Mode != kModeRunning) return;
  // Effects may grow the pool past the money cap, never below 0.
  CheckGameInvariants("news_effects", INT64_MAX);
  CHECK_NEWS(game->PriceIndex >= 1);
  CHECK_NEWS(game->Level9Price >= 1 && game->Level9Fine >= 1);
  CHECK_NEWS(game->Level10Price >= 1 && game->Level10Fine >= 1);
  CHECK_NEWS(game->CurrentNews >= -1 && game->CurrentNews < game->NewsCount);
  for (const cBUILDIN* lot = game->LotList.Head(); lot; lot = lot->Next()) {
    CHECK_NEWS(lot->Level >= 0 && lot->Level <= cBUILDIN::kMaxLevel);
    CHECK_NEWS(lot->BasePrice >= 1 && lot->BaseFine >= 1 && lot->BuildCost >= 1);
  }
  for (const cSPEITEM* item = game->SpeItemList.Head(); item; item = item->Next())
    CHECK_NEWS(item->Open == 0 || item->Open == 1);
  for (const cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
    const sPlayerBlock& block = player->PlayerBlock;
    CHECK_NEWS(block.Condition >= -1 && block.Condition <= 11);
    CHECK_NEWS(block.God >= -1 && block.God < kGodSlots);
  }
}

void PlayNext() {
  const uint8_t choice = NextByte();
  if (choice >= 0xF0) {
    ServerHeartBeat();
    return;
  }
  const sNewsItem item = NextItem();
  if (choice & 1) {
    ApplyNewsEffect(item, NextWord(), choice);
    return;
  }
  // Into the database, then the cycle picks and applies what it can.
  std::vector<sNewsItem>& items = gGameState->NewsItems;
  if (items.size() < kMostItems) items.push_back(item);
  gGameState->NewsCount = static_cast<int32_t>(items.size());
  PickNews();
  if (gGameState && gGameState->CurrentNews >= 0) {
    const int32_t news = gGameState->CurrentNews;
    ApplyNewsEffect(items[static_cast<size_t>(news)], NextByte() * 8, news);
  }
}

void WriteRing() {
  world_test::WriteWorld("ring", {.seats = 4, .extras = true});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz_support::cScratchWorld world("news_effects", &WriteRing);
  fuzz_support::cServerRun run(world, &Receive);
  if (!world_test::StartRoomGame("ring", 3, 3)) return 0;
  gGameState->Map->Scenario.StockMarketEnabled = 1;
  // Every player owns a lot at another level, holds a card and a tool, and the first is insured.
  int seat = 0;
  for (cBUILDIN* lot = gGameState->LotList.Head(); lot && seat < gGameState->PlayerCount; lot = lot->Next()) {
    if (cPLAYER* player = gGameState->Players[static_cast<size_t>(seat)]) {
      lot->Owner = seat;
      lot->SetLevel(seat * 3 % (cBUILDIN::kMaxLevel + 1));
      player->CountLot(*lot, 1);
      player->PlayerBlock.CardSlots[0] = seat;
      player->PlayerBlock.ToolSlots[0] = seat;
    }
    ++seat;
  }
  gGameState->Players[0]->PlayerBlock.InsuranceEnd = static_cast<int32_t>(gGameState->Now() + 100000);
  fuzz_support::SetInput(data, size);
  while (fuzz_support::InputLeft() > 0 && gGameState) {
    PlayNext();
    CheckNews();
    fuzz_support::FuzzClock().Advance(NextByte() * 8u);
  }
  return 0;
}
