// The play-state block. Fillers are words whose content is ignored on load; the overlapping words of a
// vote and of an event are written as the block's layout has them (intended) and read back by their
// meaningful bytes.
#include "client/play/play_state_save.h"

#include <vector>

#include "client/play/announced_lots.h"
#include "client/play/play_ui_state.h"
#include "client/play/stock_phase.h"
#include "client/players/character_events.h"
#include "client/world/game_world.h"
#include "engine/files/save_stream.h"

namespace client {

namespace {

constexpr int32_t kMarketEventKind = 110;
constexpr int32_t kConditionEvent = 47;
constexpr int32_t kMaxStamp = 0xFFFE;
constexpr int32_t kMaxEvents = 0xFFFF;

struct sSavedEvent {
  int32_t Step, Seat, Kind, Sub, Value, Second;
};

// The play interface's words as one record, so that a load can be checked before it is kept.
struct sSavedPlay {
  int32_t HourOffset = 0, HourMark = 0, Phase = 0, PhaseHold = 0;
  sPlayUiState Ui;
  std::vector<localserver::sKickVote> Votes;
  std::vector<sSavedEvent> Events;
};

// Each item is one word in the stream's direction.
class cBlock {
 public:
  void Word(int32_t* value) { gGameWorld->TransferInt(value); }
  void Filler() {
    int32_t filler = 0;
    Word(&filler);
  }
  template <size_t N>
  void Words(std::array<int32_t, N>& words) {
    for (int32_t& word : words) Word(&word);
  }
};

// A condition's end time, on the local clock in the stream.
bool HoldsServerTime(const sSavedEvent& e) {
  return e.Kind == kConditionEvent && (e.Sub == 5 || e.Sub == 6 || e.Sub == 7 || e.Sub == 9);
}

// False when a count read is out of range (the rest is not read).
bool Transfer(cBlock& block, sSavedPlay& play, bool saving) {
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
  auto votes = static_cast<int32_t>(play.Votes.size());
  block.Word(&votes);
  if (!saving) {
    if (votes < 0 || votes > kSeatCount) return false;
    play.Votes.resize(static_cast<size_t>(votes));
  }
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

  // The result records are not carried: none are written, and a block that holds any is refused.
  int32_t results = 0;
  block.Word(&results);
  if (!saving && results != 0) return false;

  block.Filler();
  block.Filler();
  auto events = static_cast<int32_t>(play.Events.size());
  block.Word(&events);
  if (!saving) {
    if (events < 0 || events > kMaxEvents) return false;
    play.Events.resize(static_cast<size_t>(events));
  }
  const uint32_t clockOffset = gGameWorld->ClockOffset;
  for (sSavedEvent& e : play.Events) {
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
      e.Value =
          HoldsServerTime(e) ? static_cast<int32_t>(static_cast<uint32_t>(stored) - clockOffset) : stored;
    }
  }

  block.Filler();
  block.Words(play.Ui.StockWindowWords);
  block.Filler();
  return true;
}

bool Valid(const sSavedPlay& play) {
  if (play.Phase < 0 || play.Phase > 7 || (play.PhaseHold != 0 && play.PhaseHold != 1)) return false;
  for (const sSavedEvent& e : play.Events) {
    if (e.Step < 0 || e.Step > kMaxStamp) return false;
  }
  return true;
}

bool ReadPlayState(sSavedPlay& play) {
  cBlock block;
  return Transfer(block, play, false) && engine::SaveLoadGood() && Valid(play);
}

}  // namespace

void SavePlayState() {
  sSavedPlay play{gGameHourOffset, gStockHourMark, gStockPhase, gStockPhaseHold, gPlayUiState, {}, {}};
  cGameWorld& world = *gGameWorld;
  play.Votes = world.KickVotes;
  for (const sCharacterEvent* node = world.GameEvents.ActiveHead(); node && !node->IsFree();
       node = node->Next)
    play.Events.push_back(
        {node->Step, node->Seat, node->KindCopy, static_cast<int8_t>(node->F2), node->A, node->B});
  cBlock block;
  Transfer(block, play, true);
}

bool CheckPlayState() {
  sSavedPlay play;
  return ReadPlayState(play);
}

bool LoadPlayState() {
  sSavedPlay play;
  if (!ReadPlayState(play)) return false;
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
  world.GameEvents.Clear();
  ResetAnnouncedLots();
  for (const sSavedEvent& e : play.Events) {
    const auto kind = static_cast<uint8_t>(e.Kind == kMarketEventKind ? kMarketEventKind : 7);
    sCharacterEvent* node = world.GameEvents.Take(kind);
    if (!node) return false;
    node->Step = e.Step;
    node->Seat = static_cast<uint8_t>(e.Seat);
    node->KindCopy = static_cast<uint8_t>(e.Kind);
    node->F2 = static_cast<uint8_t>(e.Sub);
    node->A = e.Value;
    node->B = e.Second;
  }
  return true;
}

}  // namespace client
