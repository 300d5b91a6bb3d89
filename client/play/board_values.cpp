// The value of a seat's lots, the team ranking bar and the pick hint.
#include "client/play/board_values.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "client/board/lot.h"
#include "client/core/startup_banks.h"
#include "client/play/board_frames.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "platform/text_encoding.h"

namespace client {

namespace {

// Victory condition codes. HeaderUtf8 and FigureOf treat every code other than 3 and 6 the way
// they treat 7, by finish-flag arrivals.
constexpr uint8_t kVictoryLevel = 3;
constexpr uint8_t kVictoryFraming = 6;
constexpr uint8_t kVictoryFlags = 7;
// Framing-score team sums are clamped to this after each addition, so the later int32_t casts in
// RankTeams keep them in range.
constexpr int64_t kScoreCap = 2000000000;
constexpr int32_t kBarX = 5;
constexpr int32_t kHeaderY = 57;
constexpr int32_t kValueY = 69;
// Picture entries in gScreenPlusBank for the pick hint, with and without the status bar.
constexpr uint32_t kHintEntry = 3;
constexpr uint32_t kHintEntryNoStatusBar = 2;

struct sStandingLayers {
  engine::cLAYER* RankHeader = nullptr;
  engine::cLAYER* RankValue = nullptr;
  engine::cLAYER* Hint = nullptr;
  engine::cLAYER* HintNoStatusBar = nullptr;
  // The header converted to Big5; the header layer is given its c_str, so it is kept here.
  std::string HeaderText;
};
sStandingLayers gLayers;

// The headers by victory condition: "team rank/teams  team level/winning level", "team rank/teams  own
// score/team score", "team rank/teams  team arrivals/winning arrivals".
const char* HeaderUtf8(uint8_t condition) {
  switch (condition) {
    case kVictoryLevel:
      return "本隊排名/總隊伍數 本隊總等級/獲勝等級  ";
    case kVictoryFraming:
      return "本隊排名/總隊伍數   本人得分/本隊總得分";
    default:
      return "本隊排名/總隊伍數 本隊總次數/獲勝次數  ";
  }
}

int64_t FigureOf(const cPLAYER& player, uint8_t condition) {
  switch (condition) {
    case kVictoryLevel:
      return player.Block.Level;
    case kVictoryFraming:
      return player.Block.FramingScore;
    default:
      return player.Block.EventCount;  // finish-flag arrivals
  }
}

// The sum over the lots' levels 9 or 10: the owner's count of them, each k adding k price steps.
int64_t ChainValue(const cBUILDIN& lot, int32_t count, int32_t priceBase, int32_t priceIndex) {
  int64_t value = 0;
  // For example, LandPrice 1000, count 3, priceBase 200 and priceIndex 2 give 1000 + 1400 + 1800 =
  // 4200. A count of 0 or less gives 0.
  for (int32_t k = 0; k < count; ++k) value += int64_t{lot.LandPrice} + int64_t{k} * priceBase * priceIndex;
  return value;
}

void BringToFront(engine::cLAYER* layer) {
  // A layer that is already the task's last one is left alone; otherwise it is placed beside that
  // last layer.
  if (layer && layer->Task->LastLayer != layer) layer->PlaceBeside(layer->Task->LastLayer, 1);
}

}  // namespace

bool RanksTeams(uint8_t victoryCondition) {
  return victoryCondition == kVictoryLevel || victoryCondition == kVictoryFraming ||
         victoryCondition == kVictoryFlags;
}

int64_t GetPlayerLandValue(int32_t seat) {
  const cGameWorld& world = *gGameWorld;
  // Only seats 0 to kSeatCount-1 have an owner. For other seats, lots above kMaxFloors add
  // nothing.
  const cPLAYER* owner =
      seat >= 0 && seat < kSeatCount ? world.SeatPlayers[static_cast<size_t>(seat)] : nullptr;
  int64_t value = 0;
  for (const cBUILDIN* lot = world.Lots.List.Head(); lot; lot = lot->Next()) {
    if (lot->Owner != seat || lot->Level == 0) continue;
    // For example, Level 2, BuildCost 500, LandPrice 1000 and PriceIndex 3 give (1000 + 1000) * 3
    // = 6000.
    if (lot->Level <= cBUILDIN::kMaxFloors) {
      // A 32-bit product, as the game's figures are (intended).
      const uint32_t product =
          (lot->Level * lot->BuildCost + lot->LandPrice) * static_cast<uint32_t>(world.PriceIndex);
      value += static_cast<int32_t>(product);
    } else if (owner && lot->Level == cBUILDIN::kChainStore) {
      value += ChainValue(*lot, owner->Level9Count, world.Level9Price, world.PriceIndex);
    } else if (owner && lot->Level == cBUILDIN::kAmusementPark) {
      value += ChainValue(*lot, owner->Level10Count, world.Level10Price, world.PriceIndex);
    }
  }
  return value;
}

sTeamRanking RankTeams() {
  const cGameWorld& world = *gGameWorld;
  const uint8_t condition = world.Scenario.WinCondition;
  std::array<int64_t, kSeatCount> sums{};
  std::array<bool, kSeatCount> present{};
  for (const cPLAYER* player = world.Players.Head(); player; player = player->Next()) {
    const int32_t team = player->Block.Team;
    // Players whose team lies outside 0 to kSeatCount-1 count toward no team.
    if (team < 0 || team >= kSeatCount) continue;
    sums[static_cast<size_t>(team)] += FigureOf(*player, condition);
    if (condition == kVictoryFraming)
      sums[static_cast<size_t>(team)] = std::min(sums[static_cast<size_t>(team)], kScoreCap);
    present[static_cast<size_t>(team)] = true;
  }
  // Rank 1, no teams yet, Value 0, and the scenario's FinishLaps as the target.
  sTeamRanking ranking{1, 0, 0, static_cast<int32_t>(world.Scenario.FinishLaps)};
  const cPLAYER* local = world.LocalPlayer;
  const int32_t ownTeam = local ? local->Block.Team : -1;
  // Without a local player, or with its team out of range, own is 0.
  const int64_t own = ownTeam >= 0 && ownTeam < kSeatCount ? sums[static_cast<size_t>(ownTeam)] : 0;
  for (size_t team = 0; team < sums.size(); ++team) {
    if (!present[team]) continue;
    ++ranking.Teams;
    // Only strictly greater sums push the rank down, so tied teams share a rank. For example, sums
    // 10, 15 and 10 with own 10 give 2/3.
    if (sums[team] > own) ++ranking.Rank;
  }
  ranking.Value = static_cast<int32_t>(own);
  if (condition == kVictoryFraming) {
    // For framing, the bar shows the local player's own score against the team total, matching
    // that header.
    ranking.Target = static_cast<int32_t>(own);
    ranking.Value = local ? local->Block.FramingScore : 0;
  }
  return ranking;
}

void MakeStandingLayers(engine::cTASK* task) {
  const cGameWorld& world = *gGameWorld;
  // Without gScreenPlusBank, the hint layers are still made, with a null picture.
  void* hint = gScreenPlusBank ? task->GetPicture(gScreenPlusBank, kHintEntry, -1) : nullptr;
  void* hintNoStatusBar =
      gScreenPlusBank ? task->GetPicture(gScreenPlusBank, kHintEntryNoStatusBar, -1) : nullptr;
  // A failed NewLayer leaves the pointer null, and every later use checks for it.
  if ((gLayers.Hint = task->NewLayer())) gLayers.Hint->SetPicture(hint)->Show(false);
  if ((gLayers.HintNoStatusBar = task->NewLayer()))
    gLayers.HintNoStatusBar->SetPicture(hintNoStatusBar)->Show(false);
  const uint8_t condition = world.Scenario.WinCondition;
  if (!RanksTeams(condition)) return;
  // Both ranking layers use the local player's name-tag style, or null without a local player.
  const engine::sTextStyle* style = world.LocalPlayer ? &world.LocalPlayer->NameTagStyle : nullptr;
  // Characters that cannot be converted become "?".
  gLayers.HeaderText = platform::ConvertTextLossy(HeaderUtf8(condition), platform::Encoding::kUtf8,
                                                  platform::Encoding::kBig5, "?");
  if ((gLayers.RankHeader = task->NewLayer())) {
    gLayers.RankHeader->SetText(kBarX, kHeaderY, gLayers.HeaderText.c_str());
    gLayers.RankHeader->NormalStyle = style;
    gLayers.RankHeader->Show(false);
  }
  if ((gLayers.RankValue = task->NewLayer())) {
    gLayers.RankValue->NormalStyle = style;
    gLayers.RankValue->Show(false);
  }
}

void ForgetStandingLayers() {
  gLayers = {};
}

void UpdateTeamRanking() {
  // Only the header and value layers made for ranking conditions let this run.
  if (!gLayers.RankValue || !gLayers.RankHeader) return;
  const sTeamRanking ranking = RankTeams();
  char text[64];
  // The fixed widths line the figures up under the header's columns. Figures over three digits
  // widen their field, and the text is cut at 63 characters.
  std::snprintf(text, sizeof text, "    %3d/%-3d           %3d/%-3d      ", ranking.Rank, ranking.Teams,
                ranking.Value, ranking.Target);
  gLayers.RankValue->SetText(kBarX, kValueY, text);
  BringToFront(gLayers.RankHeader);
  BringToFront(gLayers.RankValue);
}

void ShowRankingBar(bool show) {
  for (engine::cLAYER* layer : {gLayers.RankHeader, gLayers.RankValue}) {
    if (layer) layer->Show(show);
  }
}

void ShowPickHint(int show) {
  if (show != 1) {
    for (engine::cLAYER* layer : {gLayers.Hint, gLayers.HintNoStatusBar}) {
      if (layer) layer->Show(false);
    }
    return;
  }
  // Without the hook, the normal hint is chosen. Showing one hint does not hide the other.
  const bool statusBarHidden = gBoardFrameHooks.StatusBarHidden && gBoardFrameHooks.StatusBarHidden();
  engine::cLAYER* layer = statusBarHidden ? gLayers.HintNoStatusBar : gLayers.Hint;
  if (!layer) return;
  layer->Show(true);
  BringToFront(layer);
}

}  // namespace client
