// The resume section of a client save slot.
#include "client/saves/resume_section.h"

#include "client/ai/computer_ai.h"
#include "client/board/board_item.h"
#include "client/net/local_client_listener.h"
#include "client/net/send_records.h"
#include "client/play/board_frames.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "engine/base/random.h"
#include "engine/base/sys_event.h"
#include "engine/input/keyboard.h"
#include "localserver/save/slot_stream.h"
#include "platform/clock.h"

namespace client {

namespace {

// Any other word read here refuses the slot.
constexpr int32_t kResumeMark = 0x4D534552;  // "RESM"
// More items than a board holds: a count above it cannot come from a saved game.
constexpr int32_t kMaxItemPlays = 20000;

// The clock words of the two send blocks, made relative (saving) or turned back.
void ShiftSendTimes(sResumeImage* image, uint32_t now, bool saving) {
  // Saving subtracts now and loading adds it back, in unsigned arithmetic so wrap-around cancels.
  // Time 9000 saved at now 8000 is stored as 1000, and it becomes 1000 + now at the load.
  const auto shift = [&](int32_t word) {
    return static_cast<int32_t>(saving ? static_cast<uint32_t>(word) - now
                                       : static_cast<uint32_t>(word) + now);
  };
  sSendBlocks& sends = image->Sends;
  sends.Command.ArrivalTime = shift(sends.Command.ArrivalTime);
  sends.Command.Time = shift(sends.Command.Time);
  sends.Action.Time = shift(sends.Action.Time);
}

// Null without a keyboard object; capture and apply then skip the poll.
engine::cEVENT* KeyPoll() {
  return engine::gKeyboardObj ? engine::gKeyboardObj->EventObj : nullptr;
}

void TransferItemPlays(localserver::cSlotStream& stream, sResumeImage* image) {
  const int32_t count = stream.Count(static_cast<int32_t>(image->ItemPlays.size()), kMaxItemPlays);
  if (!stream.Saving()) image->ItemPlays.assign(static_cast<size_t>(count), {});
  for (sItemPlay& item : image->ItemPlays) {
    stream.Word(&item.ItemId);
    stream.Word(&item.Play.Frame);
    stream.Word(&item.Play.State);
    stream.Int(&item.Play.NextIn);
  }
  // Set from the stream's state after the last word, so a list cut short is marked absent and
  // ApplyResume skips it.
  image->ItemPlaysPresent = stream.Good();
}

}  // namespace

void CaptureResume(sResumeImage* image, uint32_t now) {
  image->Present = true;
  image->RandomSeed = SeedBeforePumps(now);
  if (const cLocalClientListener* link = gLocalClientListener) {
    // The next beat due is ScheduleStart plus Interval times Count. With start 1000, interval 50
    // and count 4 it is due at 1200, saved as 1200 - now.
    const uint32_t due =
        link->ScheduleStart + static_cast<uint32_t>(link->Interval) * static_cast<uint32_t>(link->Count);
    image->NextBeat = static_cast<int32_t>(due - now);
  }
  if (gGameWorld) {
    image->Sends.Command = gGameWorld->Messages.PlayerCommand;
    image->Sends.Action = gGameWorld->Messages.PlayerAction;
  }
  ShiftSendTimes(image, now, true);
  if (const engine::cEVENT* poll = KeyPoll()) {
    image->KeyPollPresent = true;
    image->KeyPollLast = static_cast<int32_t>(poll->lastRun - now);
    image->KeyPollInterval = poll->interval;
  }
  image->ActionSendPresent = true;
  image->ActionSend.Record = gSendRecords.GameAction;
  if (gGameWorld) image->HourFraction = GameHourFraction();
  image->StagedCardsPresent = true;
  image->StagedCards = gComputerAi.Command.Arguments;
  image->ItemPlaysPresent = true;
  if (!gGameWorld) return;
  // Item plays use the platform clock, not the game's now, as ApplyResume does when it resumes
  // them.
  const uint32_t clock = platform::TimeMilliseconds();
  for (const cITEM* item = gGameWorld->Items.List.Head(); item; item = item->Next()) {
    if (const engine::cPICLINK* list = item->Picture.List())
      image->ItemPlays.push_back({item->Id, list->SavePlay(clock)});
  }
}

void TransferResume(localserver::cSlotStream& stream, sResumeImage* image) {
  // A slot ending before this section has none, so Present stays false and ApplyResume does
  // nothing.
  if (stream.AtEnd()) return;
  int32_t mark = kResumeMark;
  stream.Int(&mark);
  if (mark != kResumeMark) {
    stream.Refuse();
    return;
  }
  stream.Word(&image->RandomSeed);
  stream.Int(&image->NextBeat);
  stream.Block(&image->Sends, sizeof image->Sends);
  image->Present = stream.Good();
  // Loading stops after the first part if it failed or the stream ends there. The later parts then
  // keep their defaults and absent flags, which ApplyResume skips.
  if (!stream.Saving() && (!image->Present || stream.AtEnd())) return;
  int32_t present = image->KeyPollPresent ? 1 : 0;
  stream.Int(&present);
  stream.Int(&image->KeyPollLast);
  stream.Word(&image->KeyPollInterval);
  stream.Block(&image->ActionSend, sizeof image->ActionSend);
  stream.Word(&image->HourFraction);
  if (!stream.Good()) return;
  // The presence word must be 0 or 1 and the fraction below 1000; anything else refuses the slot.
  if ((present != 0 && present != 1) || image->HourFraction >= 1000) {
    stream.Refuse();
    return;
  }
  image->KeyPollPresent = present == 1;
  // The action block and the hour fraction come in together, so this one flag governs both in
  // ApplyResume.
  image->ActionSendPresent = true;
  if (!stream.Saving() && stream.AtEnd()) return;
  TransferItemPlays(stream, image);
  if (!stream.Good() || (!stream.Saving() && stream.AtEnd())) return;
  // The three bytes in one word, the stream's unit.
  uint32_t cards = 0;
  // Packed first byte highest: cards {1,2,3} become 0x010203. The read loop unpacks from the
  // lowest byte into the last index.
  for (uint8_t card : image->StagedCards) cards = cards << 8 | card;
  stream.Word(&cards);
  if (!stream.Good()) return;
  for (size_t i = image->StagedCards.size(); i-- > 0; cards >>= 8)
    image->StagedCards[i] = static_cast<uint8_t>(cards);
  image->StagedCardsPresent = true;
}

// Non-const because ShiftSendTimes turns the image's send times back in place.
void ApplyResume(sResumeImage& image, uint32_t now) {
  if (!image.Present) return;
  engine::gRandomSeed = image.RandomSeed;
  // The beats keep the saved game's phase against the clock, so the server's ticks fall as they would have.
  if (cLocalClientListener* link = gLocalClientListener) {
    // With Count reset to 0 the next beat falls at ScheduleStart: NextBeat 200 at now 50000 gives
    // the next beat at 50200.
    link->ScheduleStart = now + static_cast<uint32_t>(image.NextBeat);
    link->Count = 0;
  }
  ShiftSendTimes(&image, now, false);
  if (gGameWorld) {
    gGameWorld->Messages.PlayerCommand = image.Sends.Command;
    gGameWorld->Messages.PlayerAction = image.Sends.Action;
  }
  engine::cEVENT* poll = KeyPoll();
  // A saved interval outside the poll's own minimum..maximum is ignored, and the poll keeps
  // running as it is.
  if (image.KeyPollPresent && poll && image.KeyPollInterval >= poll->minimum &&
      image.KeyPollInterval <= poll->maximum) {
    poll->lastRun = now + static_cast<uint32_t>(image.KeyPollLast);
    poll->interval = image.KeyPollInterval;
  }
  if (image.ActionSendPresent) gSendRecords.GameAction = image.ActionSend.Record;
  if (image.ActionSendPresent && gGameWorld) ResumeGameHourFraction(image.HourFraction);
  if (image.StagedCardsPresent) gComputerAi.Command.Arguments = image.StagedCards;
  if (!image.ItemPlaysPresent) return;
  const uint32_t clock = platform::TimeMilliseconds();
  for (const sItemPlay& saved : image.ItemPlays) {
    // Each saved play is matched to a live item by id; an id with no item is passed over.
    const cITEM* item = FindItem(saved.ItemId);
    // A frame the list made by the load does not hold leaves it as it is.
    if (engine::cPICLINK* list = item ? item->Picture.List() : nullptr) list->ResumePlay(saved.Play, clock);
  }
}

}  // namespace client
