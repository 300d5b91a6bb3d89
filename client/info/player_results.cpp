// The players' results, the team list and the rankings.
#include "client/info/player_results.h"

#include <algorithm>
#include <cstring>

#include "client/board/lot.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"

namespace client {

std::deque<sPlayerResult> gPlayerResults;
std::vector<sTeamResult> gTeamResults;
std::array<const sPlayerResult*, kRankedResults> gRanking{};

namespace {

// The mode whose calls share one exit time. gSharedExitHours keeps that time until
// ClearPlayerResults resets it.
constexpr int32_t kLeavingMode = 1;
// The game hours of the game's first mode-1 result, or -1 before it.
int32_t gSharedExitHours = -1;
// Set by RankResultTeams so the team list is built only once. Results added afterwards do not
// enter it until ClearPlayerResults clears this flag.
bool gTeamsRanked = false;

// Negative figures become 0, and the result is then converted to 32 bits.
int32_t AtLeastZero(int64_t value) {
  return static_cast<int32_t>(std::max<int64_t>(value, 0));
}

// The low 32 bits of a 64-bit figure, as signed.
int32_t Low32(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// The player's lots whose name chain holds another of its lots.
int32_t ChainCountOf(const cPLAYER& player) {
  // For each of the player's lots, walks the chain from its first lot (or from the lot itself when
  // it has no chain head). The lot counts once, at the first other lot of the same seat, so a
  // chain of three own lots adds 3, one per member.
  int32_t count = 0;
  for (const cBUILDIN* lot = gGameWorld->Lots.List.Head(); lot; lot = lot->Next()) {
    if (lot->Owner != player.Seat) continue;
    for (const cBUILDIN* other = lot->ChainFirst ? lot->ChainFirst : lot; other; other = other->ChainNext) {
      if (other != lot && other->Owner == player.Seat) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// A linear search by seat. AddMissingResults uses it so that a player who already left keeps its
// early result.
bool HasResult(const cPLAYER& player) {
  return std::any_of(gPlayerResults.begin(), gPlayerResults.end(),
                     [&player](const sPlayerResult& r) { return r.Seat == player.Seat; });
}

// An OwnTeam of -1 means no separate own team, so the block's Team is used.
uint8_t OwnTeamOf(const cPLAYER& player) {
  return static_cast<uint8_t>(player.Block.OwnTeam != -1 ? player.Block.OwnTeam : player.Block.Team);
}

// Without a world this gives 0, which VictoryFigure treats as total assets.
int32_t VictoryCondition() {
  return gGameWorld ? gGameWorld->Scenario.WinCondition : 0;
}

// Inserts at the first entry that is not above the figure, so that the later of equal figures stands higher.
template <typename Figure>
void Rank(Figure figure) {
  // Each result is compared from the top. The first entry it is not below, or the first empty
  // slot, takes it, and the entries from there shift down one, with the twelfth falling off.
  // Example: figures 5, 9, 5 in that order rank 9, then the second 5, then the first 5.
  gRanking.fill(nullptr);
  for (const sPlayerResult& result : gPlayerResults) {
    const int64_t value = figure(result);
    for (int r = 0; r < kRankedResults; ++r) {
      if (gRanking[r] && value < figure(*gRanking[r])) continue;
      std::copy_backward(gRanking.begin() + r, gRanking.end() - 1, gRanking.end());
      gRanking[r] = &result;
      break;
    }
  }
}

}  // namespace

sPlayerResult::sPlayerResult(const cPLAYER& player, int32_t leftEarly, int32_t time)
    : Seat(player.Seat),
      LeftEarly(leftEarly),
      Team(OwnTeamOf(player)),
      Colour(static_cast<uint8_t>(player.Block.Colour)),
      Character(static_cast<uint8_t>(player.Block.CharacterIndex)),
      FramingScore(player.Block.FramingScore),
      Touchdowns(player.Block.EventCount),
      Time(time),
      Level(player.Block.Level),
      TotalAssets(std::max<int64_t>(player.GetTotalAssets(), 0)),
      Cash(AtLeastZero(player.Block.Cash)),
      Deposit(AtLeastZero(player.Block.Deposit)),
      MarketValue(std::max(Low32(player.StockValue), 0)),
      TotalCost(AtLeastZero(player.Block.StockCost)),
      Performance(AtLeastZero(player.StockPerformance)),
      LandValue(static_cast<int64_t>(std::min<uint64_t>(player.GetLandValue(), INT64_MAX))),
      RoadIncome(static_cast<int64_t>(std::min<uint64_t>(player.RoadIncome, INT64_MAX))),
      HouseFloors(player.HouseFloors + player.Level9Count + player.Level10Count),
      ChainCount(ChainCountOf(player)) {
  // Copies at most sizeof(Name)-1 bytes and always zeroes the last byte, so the stored name ends
  // even when the player's name fills its field.
  std::memcpy(Name, player.Name, std::min(sizeof(Name) - 1, sizeof(player.Name)));
  Name[sizeof(Name) - 1] = 0;
}

// Conditions 4, 5 and any other value not listed rank by total assets.
int64_t VictoryFigure(const sPlayerResult& result, int32_t victoryCondition) {
  switch (victoryCondition) {
    case 1:
      return result.HouseFloors;
    case 2:
      return result.Performance;
    case 3:
      return result.Level;
    case 6:
      return result.FramingScore;
    case 7:
      return result.Touchdowns;
    default:
      return result.TotalAssets;
  }
}

void AddPlayerResult(cPLAYER* player, int32_t mode) {
  if (!player || !gGameWorld) return;
  // The hours of the games this one was loaded from count too.
  int32_t hours = CarriedGameHours();
  // The first mode-1 call fixes the hours and later mode-1 calls reuse them. Example: players
  // leaving at hour 12 and hour 13 both get 12.
  if (mode == kLeavingMode) {
    if (gSharedExitHours < 0) gSharedExitHours = hours;
    hours = gSharedExitHours;
  }
  // Every result made here has LeftEarly set to 1, whatever the mode.
  gPlayerResults.push_back(sPlayerResult(*player, 1, hours));
}

void AddMissingResults() {
  if (!gGameWorld) return;
  for (const cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) {
    if (!HasResult(*p)) gPlayerResults.push_back(sPlayerResult(*p, 0, 0));
  }
}

void RankResultTeams() {
  if (gTeamsRanked) return;
  gTeamsRanked = true;
  gTeamResults.clear();
  const int32_t condition = VictoryCondition();
  for (const sPlayerResult& result : gPlayerResults) {
    auto node = std::find_if(gTeamResults.begin(), gTeamResults.end(),
                             [&result](const sTeamResult& t) { return t.Team == result.Team; });
    // A team not seen yet gets a node with empty best slots, appended so that teams keep the order
    // of their first results.
    if (node == gTeamResults.end()) {
      gTeamResults.push_back({});
      node = gTeamResults.end() - 1;
      node->Team = result.Team;
    }
    // Total assets enter a team's value as their low 32 bits.
    const int32_t value = Low32(VictoryFigure(result, condition));
    // place becomes the first of the three slots that is empty or whose value is not above this
    // one, so an equal value puts the newer result first. Example: slots 50, 30 and empty with
    // value 40 give place 1, and the slots become 50, 40, 30.
    int place = 0;
    while (place < 3 && node->Best[place] && value < node->Values[place]) ++place;
    // A result below the team's third is not one of its best three.
    if (place == 3) continue;
    // Moves the slots from place downward one step, which drops the third.
    for (int k = 2; k > place; --k) {
      node->Best[k] = node->Best[k - 1];
      node->Values[k] = node->Values[k - 1];
    }
    node->Best[place] = &result;
    node->Values[place] = value;
  }
  for (sTeamResult& team : gTeamResults) {
    // Summed in 64 bits so three large 32-bit values cannot overflow. Empty slots add their 0.
    team.Sum = int64_t{team.Values[0]} + team.Values[1] + team.Values[2];
  }
}

bool HasWinningResult(const cPLAYER* player) {
  if (!player) return false;
  AddMissingResults();
  RankResultTeams();
  const sTeamResult* best = nullptr;
  for (const sTeamResult& team : gTeamResults) {
    if (!best || team.Sum > best->Sum) best = &team;
  }
  // With no teams at all, best stays null and the answer is false.
  return best && best->Team == OwnTeamOf(*player);
}

const sTeamResult* WinningTeam(int32_t victoryCondition) {
  const sTeamResult* best = nullptr;
  for (const sTeamResult& team : gTeamResults) {
    // Under victory condition 5 a team wins only by results of players who stayed to the end.
    if (victoryCondition == 5 &&
        ((team.Best[0] && team.Best[0]->LeftEarly) || (team.Best[1] && team.Best[1]->LeftEarly)))
      continue;
    if (!best || team.Sum > best->Sum) best = &team;
  }
  return best;
}

void RankByVictory() {
  const int32_t condition = VictoryCondition();
  // The condition is read once and captured, so the whole ranking uses one figure.
  Rank([condition](const sPlayerResult& r) { return VictoryFigure(r, condition); });
}
void RankByTotalAssets() {
  Rank([](const sPlayerResult& r) { return r.TotalAssets; });
}
void RankByCash() {
  Rank([](const sPlayerResult& r) { return int64_t{r.Cash}; });
}
void RankByDeposit() {
  Rank([](const sPlayerResult& r) { return int64_t{r.Deposit}; });
}
void RankByMarketValue() {
  Rank([](const sPlayerResult& r) { return int64_t{r.MarketValue}; });
}
void RankByTotalCost() {
  Rank([](const sPlayerResult& r) { return int64_t{r.TotalCost}; });
}
void RankByPerformance() {
  Rank([](const sPlayerResult& r) { return int64_t{r.Performance}; });
}
void RankByLandValue() {
  Rank([](const sPlayerResult& r) { return r.LandValue; });
}
void RankByRoadIncome() {
  Rank([](const sPlayerResult& r) { return r.RoadIncome; });
}
void RankByHouseFloors() {
  Rank([](const sPlayerResult& r) { return int64_t{r.HouseFloors}; });
}
void RankByChainCount() {
  Rank([](const sPlayerResult& r) { return int64_t{r.ChainCount}; });
}

// Example: 1000 becomes 250 after one step, giving scale 4. 2000 becomes 500, then 125, giving
// scale 16. Anything up to 360 stays at scale 1.
int32_t ChartScale(int32_t largest) {
  int32_t scale = 1;
  while (largest > 360) {
    largest /= 4;
    scale *= 4;
  }
  return scale;
}

// The pointers into the results are cleared before the results themselves. Resetting gTeamsRanked
// and gSharedExitHours lets the next game build its teams and its shared exit time afresh.
void ClearPlayerResults() {
  gRanking.fill(nullptr);
  gTeamResults.clear();
  gTeamsRanked = false;
  gPlayerResults.clear();
  gSharedExitHours = -1;
}

}  // namespace client
