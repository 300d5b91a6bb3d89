// The resume section of a server save slot.
#include "localserver/save/resume_section.h"

#include <initializer_list>

#include "engine/base/random.h"
#include "localserver/game/game_state.h"
#include "localserver/world/step_deck.h"

namespace localserver {

namespace {

constexpr int32_t kResumeMark = 0x53455231;  // "1RES"

// Counts read back as they were; a negative count is refused.
void Counters(cSlotStream* stream, std::initializer_list<int32_t*> counts) {
  for (int32_t* count : counts) {
    int32_t value = *count;
    stream->Int(&value);
    if (value < 0) stream->Refuse();
    if (stream->Good()) *count = value;
  }
}

}  // namespace

void SaveResumeState(cSlotStream* stream) {
  if (stream->AtEnd()) return;
  int32_t mark = kResumeMark;
  stream->Int(&mark);
  if (mark != kResumeMark) {
    stream->Refuse();
    return;
  }
  // The engine generator of the library: share trades, the market, news and shop picks draw from it.
  uint32_t seed = engine::gRandomSeed;
  stream->Word(&seed);
  if (stream->Good()) engine::gRandomSeed = seed;
  // The start of the game clock, which the calendar and the economy's hours count from, with the hours
  // counted when it started, and the next tick's time.
  cGameState* game = gGameState;
  stream->Rel(&game->ClockStart);
  stream->Rel(&game->StartTimeCopy);
  stream->Word(&game->HourBase);
  stream->Rel(&game->NextPoll);
  // The step deck's generator, which the skills draw from too, and the gods' generator.
  stream->Word(&gDeckRandomState);
  stream->Word(&game->GodSeed);
  uint8_t seeded = game->GodSeeded ? 1 : 0;
  stream->Byte(&seeded);
  game->GodSeeded = seeded != 0;
  // The shops' stock and use counts, and the step cards played.
  for (sCardInfo& row : game->CardTable) Counters(stream, {&row.ShopStock, &row.UseCount});
  for (sToolInfo& row : game->ToolTable) Counters(stream, {&row.ShopStock, &row.UseCount});
  for (sStepCardInfo& row : game->StepCardTable) Counters(stream, {&row.StrategyPlayed, &row.FunPlayed});
  // Set by news and told to the clients.
  stream->Int(&game->MarketSettingA);
  stream->Int(&game->MarketSettingB);
  // A god's effect sends the values that the last kind-20 order left in its block.
  stream->Block(&game->Order20, sizeof(game->Order20));
}

}  // namespace localserver
