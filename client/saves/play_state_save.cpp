// The play-state block. Fillers are words whose content is ignored on load; the overlapping words of a
// vote and of an event are written as the block's layout has them (intended) and read back by their
// meaningful bytes.
#include "client/saves/play_state_save.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "client/dialogs/play_ui_state.h"
#include "client/stock/announced_lots.h"
#include "client/world/character_events.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "engine/files/save_stream.h"

namespace client {

namespace {

constexpr int32_t kConditionEvent = 47;
constexpr int32_t kMaxStamp = 0xFFFE;
constexpr int32_t kMaxEvents = 0xFFFF;
// Far more results than a game makes (one per player leaving play and one per player at the end).
constexpr int32_t kMaxResults = 1024;
constexpr int32_t kCharacters = 18;

using sEvent = sPlayStateImage::sEvent;

// Each item is one word in the stream's direction.
class cBlock {
 public:
  void Word(int32_t* value) { engine::SaveLoadInt(value); }
  void Filler() {
    int32_t filler = 0;
    Word(&filler);
  }
  template <size_t N>
  void Words(std::array<int32_t, N>& words) {
    for (int32_t& word : words) Word(&word);
  }
  // A 64-bit value: its high word, then its low word.
  void Wide(int64_t* value) {
    auto high = static_cast<int32_t>(static_cast<uint64_t>(*value) >> 32);
    auto low = static_cast<int32_t>(static_cast<uint64_t>(*value) & 0xFFFFFFFFu);
    Word(&high);
    Word(&low);
    *value = static_cast<int64_t>(uint64_t{static_cast<uint32_t>(high)} << 32 | static_cast<uint32_t>(low));
  }
};

// A condition's end time, on the local clock in the stream.
bool HoldsServerTime(const sEvent& e) {
  return e.Kind == kConditionEvent && (e.Sub == 5 || e.Sub == 6 || e.Sub == 7 || e.Sub == 9);
}

// A count in the stream; reading refuses one outside 0..limit.
template <class T>
bool Count(cBlock& block, std::vector<T>* list, int32_t limit, bool saving) {
  auto count = static_cast<int32_t>(list->size());
  block.Word(&count);
  if (saving) return true;
  if (count < 0 || count > limit || !engine::SaveLoadGood()) return false;
  list->resize(static_cast<size_t>(count));
  return true;
}

// The result's fields in groups: seat and standing, the looks and name, the counts, the money, the land.
void TransferResult(cBlock& block, sPlayerResult& r) {
  block.Filler();
  block.Word(&r.Seat);
  block.Word(&r.LeftEarly);
  // Team, colour, character and the name: 24 bytes.
  uint8_t bytes[24] = {r.Team, r.Colour, r.Character};
  std::memcpy(bytes + 3, r.Name, sizeof r.Name);
  for (size_t at = 0; at < sizeof bytes; at += 4) {
    int32_t word;
    std::memcpy(&word, bytes + at, 4);
    block.Word(&word);
    std::memcpy(bytes + at, &word, 4);
  }
  r.Team = bytes[0];
  r.Colour = bytes[1];
  r.Character = bytes[2];
  std::memcpy(r.Name, bytes + 3, sizeof r.Name);
  block.Filler();
  block.Word(&r.FramingScore);
  block.Word(&r.Touchdowns);
  block.Word(&r.Time);
  block.Word(&r.Level);
  block.Filler();
  block.Wide(&r.TotalAssets);
  block.Word(&r.Cash);
  block.Word(&r.Deposit);
  block.Word(&r.MarketValue);
  block.Word(&r.TotalCost);
  block.Word(&r.Performance);
  block.Filler();
  block.Wide(&r.LandValue);
  block.Wide(&r.RoadIncome);
  block.Word(&r.HouseFloors);
  block.Word(&r.ChainCount);
}

bool ResultSound(const sPlayerResult& r) {
  return r.Seat >= 0 && r.Seat < kSeatCount && (r.LeftEarly == 0 || r.LeftEarly == 1) &&
         r.Colour < kSeatCount && r.Character < kCharacters && r.Time >= 0 &&
         std::memchr(r.Name, 0, sizeof r.Name) != nullptr;
}

void TransferEvent(cBlock& block, sEvent& e, bool saving) {
  // A slot checked before any game is made from it has no clock to take the times to.
  const uint32_t clockOffset = gGameWorld ? gGameWorld->ClockOffset : 0;
  block.Filler();
  block.Word(&e.Step);
  const uint32_t seat = static_cast<uint8_t>(e.Seat), kind = static_cast<uint8_t>(e.Kind);
  const uint32_t sub = static_cast<uint8_t>(e.Sub), value = static_cast<uint32_t>(e.Value);
  int32_t first = static_cast<int32_t>(seat | kind << 8 | sub << 16);
  int32_t second = static_cast<int32_t>(kind | sub << 8 | (value & 0xFF) << 24);
  int32_t third = static_cast<int32_t>(sub | (value & 0xFFFF) << 16);
  block.Word(&first);
  block.Word(&second);
  block.Word(&third);
  block.Filler();
  int32_t stored = HoldsServerTime(e) ? static_cast<int32_t>(clockOffset + value) : e.Value;
  block.Word(&stored);
  block.Word(&e.Second);
  if (!saving) {
    e.Seat = first & 0xFF;
    e.Kind = second & 0xFF;
    e.Sub = static_cast<int8_t>(third & 0xFF);
    e.Value = HoldsServerTime(e) ? static_cast<int32_t>(static_cast<uint32_t>(stored) - clockOffset) : stored;
  }
}

// False when a count read is out of range (the rest is not read).
bool Transfer(cBlock& block, sPlayStateImage& play, bool saving) {
  block.Filler();
  block.Word(&play.HourOffset);
  block.Word(&play.HourMark);
  block.Word(&play.Phase);
  block.Word(&play.PhaseHold);
  block.Filler();
  block.Word(&play.Ui.AuctionListOpen);
  block.Word(&play.Ui.AuctionListX);
  block.Word(&play.Ui.AuctionListY);
  block.Word(&play.Ui.AuctionListRow);
  block.Filler();
  block.Words(play.Ui.Selections);
  block.Filler();
  block.Words(play.Ui.CardPages);

  block.Filler();
  if (!Count(block, &play.Votes, kSeatCount, saving)) return false;
  for (localserver::sKickVote& vote : play.Votes) {
    block.Filler();
    block.Word(&vote.Target);
    block.Word(&vote.TimeLeft);
    for (size_t seat = 0; seat < vote.Votes.size(); ++seat) {
      block.Filler();
      // The word from the seat's vote byte on; the votes after it are written again by the next words.
      uint32_t word = 0;
      for (size_t byte = 0; byte < 4 && seat + byte < vote.Votes.size(); ++byte)
        word |= uint32_t{vote.Votes[seat + byte]} << (8 * byte);
      auto value = static_cast<int32_t>(word);
      block.Word(&value);
      if (!saving) vote.Votes[seat] = static_cast<uint8_t>(value);
    }
  }

  if (!Count(block, &play.Results, kMaxResults, saving)) return false;
  for (sPlayerResult& result : play.Results) TransferResult(block, result);

  block.Filler();
  block.Filler();
  if (!Count(block, &play.Events, kMaxEvents, saving)) return false;
  for (sEvent& e : play.Events) TransferEvent(block, e, saving);

  block.Filler();
  block.Words(play.Ui.StockWindowWords);
  block.Filler();
  return true;
}

bool Valid(const sPlayStateImage& play) {
  if (play.Phase < 0 || play.Phase > 7 || (play.PhaseHold != 0 && play.PhaseHold != 1)) return false;
  if (play.HourOffset < 0) return false;
  for (const sEvent& e : play.Events) {
    if (e.Step < 0 || e.Step > kMaxStamp) return false;
  }
  return std::all_of(play.Results.begin(), play.Results.end(), ResultSound);
}

}  // namespace

void CapturePlayState(sPlayStateImage* image) {
  cGameWorld& world = *gGameWorld;
  // The hours at the save's clock reading, where its hour's fraction is taken: not the last heartbeat's or
  // the last frame's, which may not have counted the hour just begun yet.
  image->HourOffset = CarriedGameHoursNow();
  image->HourMark = gStockHourMark;
  image->Phase = gStockPhase;
  image->PhaseHold = gStockPhaseHold;
  image->Ui = gPlayUiState;
  image->Votes = world.KickVotes;
  image->Results.assign(gPlayerResults.begin(), gPlayerResults.end());
  for (const sCharacterEvent* node = world.GameEvents.ActiveHead(); node && !node->IsFree();
       node = node->Next)
    image->Events.push_back(
        {node->Step, node->Seat, node->KindCopy, static_cast<int8_t>(node->F2), node->A, node->B});
}

bool TransferPlayState(sPlayStateImage* image, bool saving) {
  cBlock block;
  if (!Transfer(block, *image, saving)) return false;
  return saving || (engine::SaveLoadGood() && Valid(*image));
}

void ApplyPlayState(const sPlayStateImage& play) {
  cGameWorld& world = *gGameWorld;
  gGameHourOffset = play.HourOffset;
  gStockHourMark = play.HourMark;
  gCountdownHourMark = play.HourMark;
  gStockPhase = static_cast<uint8_t>(play.Phase);
  gStockPhaseHold = play.PhaseHold;
  const uint8_t windowByte = gPlayUiState.StockWindowByte;
  const auto table = gPlayUiState.StockTable;
  gPlayUiState = play.Ui;
  gPlayUiState.StockWindowByte = windowByte;
  gPlayUiState.StockTable = table;
  world.KickVotes = play.Votes;
  ClearPlayerResults();
  gPlayerResults.assign(play.Results.begin(), play.Results.end());
  world.GameEvents.Clear();
  ResetAnnouncedLots();
  for (const sEvent& e : play.Events) {
    const auto kind = static_cast<uint8_t>(e.Kind == kMarketEventKind ? kMarketEventKind : 7);
    sCharacterEvent* node = world.GameEvents.Take(kind);
    if (!node) return;
    node->Step = e.Step;
    node->Seat = static_cast<uint8_t>(e.Seat);
    node->KindCopy = static_cast<uint8_t>(e.Kind);
    node->F2 = static_cast<uint8_t>(e.Sub);
    node->A = e.Value;
    node->B = e.Second;
  }
}

}  // namespace client
