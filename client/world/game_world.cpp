// The game program's world object.
#include "client/world/game_world.h"

#include "client/core/shell_state.h"
#include "engine/files/save_stream.h"
#include "platform/clock.h"

namespace client {
namespace {

constexpr int32_t kStampWrap = 0xFFFF;  // stamps run 0..0xFFFE
constexpr uint32_t kDayMs = 86400000;
constexpr uint32_t kHourMs = 3600000;
constexpr uint32_t kMinuteMs = 60000;
constexpr uint32_t kGameDayMs = 24000;  // a game day passes in 24 real seconds

}  // namespace

cGameWorld* gGameWorld = nullptr;

uint32_t cGameWorld::Now() const {
  // A paused clock stands at the pause's start, so nothing that reads it meanwhile sees it run on and then
  // step back at the resume.
  return (Paused ? PauseStart : platform::TimeMilliseconds()) - ClockBase;
}

void cGameWorld::PauseClock(int pause) {
  if (!gBoardTask || gTransportMode != kTransportLocal) return;
  // A second pause would drop the time already paused, a resume without a pause would move the clock by a
  // stale start: both ignored.
  if (pause == 1) {
    PauseClockSince(platform::TimeMilliseconds());
  } else if (pause == 0 && Paused) {
    Paused = 0;
    ClockBase += platform::TimeMilliseconds() - PauseStart;
  }
}

void cGameWorld::PauseClockSince(uint32_t since) {
  if (!gBoardTask || gTransportMode != kTransportLocal || Paused) return;
  const uint32_t now = platform::TimeMilliseconds();
  PauseStart = static_cast<int32_t>(now - since) < 0 ? now : since;
  Paused = 1;
}

void cGameWorld::UpdateClockFields() {
  const uint32_t now = Now();
  if (TimeLimitEnd) {
    if (static_cast<int32_t>(now - static_cast<uint32_t>(TimeLimitEnd)) >= 0) {
      TimeLeft[0] = 0;
      return;
    }
    // The extra second shows a second begun as a whole one (intended).
    const uint32_t c = static_cast<uint32_t>(TimeLimitEnd) - now + 1000;
    TimeLeft[3] = static_cast<int32_t>(c / kDayMs);
    TimeLeft[2] = static_cast<int32_t>(c % kDayMs / kHourMs);
    const uint32_t rest = c % kDayMs % kHourMs;
    TimeLeft[1] = static_cast<int32_t>(rest / kMinuteMs);
    TimeLeft[0] = static_cast<int32_t>(rest % kMinuteMs / 1000);
    TimeLeft[4] = static_cast<int32_t>(c / kGameDayMs % 7);
  }
  const uint32_t a = now - static_cast<uint32_t>(GameStartTime);
  GameHours = static_cast<int32_t>(a / 1000);
  HourOfDay = static_cast<int32_t>(a / 1000 % 24);
  Weekday = static_cast<int32_t>(a / kGameDayMs % 7);
}

void cGameWorld::LoadStaticTables() {
  Characters = localserver::kCharacterTable;
  GodTable = localserver::kGodTable;
  Skills = localserver::kSkillTable;
  Cards = localserver::kCardTable;
  Tools = localserver::kToolTable;
  MoveCards = localserver::kStepCardTable;
  FateOutcomes = localserver::kFateTable;
}

void cGameWorld::ClearKickVoteColumn(int32_t seat) {
  if (seat < 0 || seat >= localserver::kKickVoteColumns) return;
  for (localserver::sKickVote& vote : KickVotes)
    vote.Votes[static_cast<size_t>(seat)] = localserver::sKickVote::kNoVote;
}

void cGameWorld::AdvanceEventStamp() {
  EventStamp = (EventStamp + 1) % kStampWrap;
}

void cGameWorld::AdvancePlayStep() {
  PlayStep = (PlayStep + 1) % kStampWrap;
}

int cGameWorld::OpenFile(const char* name, int mode) {
  return engine::SaveLoadOpen(name, mode);
}

int cGameWorld::CloseFile() {
  return engine::SaveLoadClose();
}

void cGameWorld::TransferInt(int32_t* value) {
  engine::SaveLoadInt(value);
}

void cGameWorld::TransferString(char* text, uint32_t capacity) {
  engine::SaveLoadString(text, capacity);
}

void cGameWorld::TransferBlock(void* data, uint32_t size) {
  engine::SaveLoadBlock(data, size);
}

}  // namespace client
