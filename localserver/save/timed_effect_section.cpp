// The timed-effect section of a server save slot, run in the stream's direction.
#include "localserver/save/timed_effect_section.h"

#include <algorithm>

#include "localserver/game/game_state.h"

namespace localserver {

namespace {

// More effects or marks than this are not made by any game.
constexpr int32_t kMaxSavedTimers = 4096;

#pragma pack(push, 1)
struct sSavedLottery {
  int32_t WinningNumber;
  uint8_t Sold[kLotteryNumbers];
};
#pragma pack(pop)
// Packing leaves no padding, so the 40 bytes are the 4-byte winning number followed by the sold
// bytes.
static_assert(sizeof(sSavedLottery) == 40);

// Saving: the time left, 0 when already due. Reading: now + time left.
void TimeLeft(cSlotStream* stream, uint32_t* time) {
  // The subtraction wraps in unsigned arithmetic, and the signed cast shows a time already past:
  // for a time of 100 at now 150, left is -50 and is saved as 0. On loading, the starting value is
  // overwritten by the read.
  uint32_t left = *time - stream->Now();
  if (stream->Saving() && static_cast<int32_t>(left) < 0) left = 0;
  stream->Word(&left);
  if (!stream->Saving()) *time = left + stream->Now();
}

}  // namespace

// The lottery block is filled from the game before the call, so saving writes the live values; on
// loading the call overwrites it and the values are copied back into the game.
void SaveTimedEffects(cSlotStream* stream) {
  cGameState* game = gGameState;
  sSavedLottery lottery{};
  lottery.WinningNumber = game->Lottery.WinningNumber;
  std::copy(game->Lottery.Sold.begin(), game->Lottery.Sold.end(), lottery.Sold);
  stream->Block(&lottery, sizeof(lottery));
  if (!stream->Saving()) {
    game->Lottery.WinningNumber = lottery.WinningNumber;
    std::copy(lottery.Sold, lottery.Sold + kLotteryNumbers, game->Lottery.Sold.begin());
  }

  // Saving passes the vector's size. Loading gets the read count, or 0 if it is above 4096, and
  // assign sizes the vector so that the loop reads that many entries.
  const int32_t effects = stream->Count(static_cast<int32_t>(game->TimedEffects.size()), kMaxSavedTimers);
  if (!stream->Saving()) game->TimedEffects.assign(static_cast<size_t>(effects), sTimedEffect{});
  for (sTimedEffect& effect : game->TimedEffects) {
    // The block carries the time left in place of the fire time.
    sTimedEffect stored = effect;
    const uint32_t left = effect.FireTime - stream->Now();
    if (stream->Saving()) stored.FireTime = static_cast<int32_t>(left) < 0 ? 0 : left;
    stream->Block(&stored, sizeof(stored));
    if (stream->Saving()) continue;
    // The block held the time left, so the fire time is rebuilt against the current clock.
    effect = stored;
    effect.FireTime = stored.FireTime + stream->Now();
    const bool knownKind =
        effect.EffectKind == sTimedEffect::kRaiseGroup || effect.EffectKind == sTimedEffect::kWreckGroup ||
        effect.EffectKind == sTimedEffect::kDemolish || effect.EffectKind == sTimedEffect::kNuclear;
    // An entry of unknown kind, or with a seat outside 0 to PlayerCount - 1, stays in the vector,
    // but the refusal makes the stream not good.
    if (!knownKind || effect.UserSeat < 0 || effect.UserSeat >= game->PlayerCount) stream->Refuse();
  }
  stream->Int(&game->Mode);
  // A slot is accepted only from a running game.
  if (!stream->Saving() && game->Mode != kModeRunning) stream->Refuse();

  // Every seat up to kMaxSeats is carried, whatever the player count, and no count is stored.
  for (int seat = 0; seat < kMaxSeats; ++seat) {
    stream->Int(&game->SeatKey[static_cast<size_t>(seat)]);
    stream->Int(&game->SeatConnected[static_cast<size_t>(seat)]);
  }

  const int32_t marks = stream->Count(static_cast<int32_t>(game->LotMarks.size()), kMaxSavedTimers);
  if (!stream->Saving()) game->LotMarks.assign(static_cast<size_t>(marks), sLotMark{});
  for (sLotMark& mark : game->LotMarks) {
    stream->Int(&mark.Lot);
    TimeLeft(stream, &mark.EndTime);
    stream->Int(&mark.Kind);
  }
  stream->Int(&game->FreeItems);
}

}  // namespace localserver
