// The effects section of a client save slot.
#include "client/saves/effects_section.h"

#include "client/hud/command_panel.h"
#include "localserver/save/slot_stream.h"

namespace client {

namespace {

// Upper bounds for counts read from a slot: queued messages, entries of each effect list, and each
// effect's player and lot lists. A larger count is refused by the stream.
constexpr int32_t kMaxQueued = 100000;
constexpr int32_t kMaxEffects = 4096;
constexpr int32_t kMaxEntries = 256;

// Each record goes as one raw block. The assertion keeps its size a whole number of words, the
// unit the stream carries.
template <class T>
void Record(localserver::cSlotStream& stream, T* record) {
  static_assert(sizeof(T) % 4 == 0);
  stream.Block(record, sizeof(T));
}

// Saving writes the vector's own size and its records as they are. Loading replaces the vector
// with the read count of value-initialised records and reads each one over them.
template <class T>
void Records(localserver::cSlotStream& stream, std::vector<T>* records, int32_t limit) {
  const int32_t count = stream.Count(static_cast<int32_t>(records->size()), limit);
  if (!stream.Saving()) records->assign(static_cast<size_t>(count), T{});
  for (T& record : *records) Record(stream, &record);
}

// Each effect: its record, its animation's copy and its two lists.
template <class Saved>
void Effects(localserver::cSlotStream& stream, std::vector<Saved>* effects) {
  // The four parts of an effect follow one another in this fixed order. Reading must meet them in
  // the same order that saving wrote them.
  const int32_t count = stream.Count(static_cast<int32_t>(effects->size()), kMaxEffects);
  if (!stream.Saving()) effects->resize(static_cast<size_t>(count));
  for (Saved& effect : *effects) {
    Record(stream, &effect.Effect);
    Record(stream, &effect.Look);
    Records(stream, &effect.Players, kMaxEntries);
    Records(stream, &effect.Lots, kMaxEntries);
  }
}

// Fixed arrays carry no count; N fixes their length on both sides.
template <size_t N>
void Words(localserver::cSlotStream& stream, std::array<int32_t, N>& words) {
  for (int32_t& word : words) stream.Int(&word);
}

}  // namespace

// Captures into the image; now is the game clock at the save, and timed values are stored relative
// to it.
void CaptureEffects(sEffectsImage* image, uint32_t now) {
  const cGameWorld& world = *gGameWorld;
  if (gMoveIndicator && gCommandPanel) {
    image->HasPanels = 1;
    const cMoveIndicator& dice = *gMoveIndicator;
    // LastBlink is kept as an offset from now; a blink at 10500 with now 10000 is kept as 500. A
    // blink in the past gives a negative offset through the signed cast.
    image->Indicator = {dice.State, dice.Waiting, static_cast<int32_t>(dice.LastBlink - now), dice.Blinks};
    image->PanelSlots = gCommandPanel->Values;
    image->PanelState = {gCommandPanel->SelectedCount, gCommandPanel->MostSelectable,
                         gCommandPanel->LastSelected, gCommandPanel->Mode};
  }
  image->Lottery = world.Lottery;
  image->Messages.assign(gMessageQueue.begin(), gMessageQueue.end());
  // Every effect copies itself against the same now, so all timings share one reference.
  for (const auto& effect : gBoardEffects.Skills) image->Skills.push_back(effect->SaveCopy(now));
  for (const auto& effect : gBoardEffects.Cards) image->Cards.push_back(effect->SaveCopy(now));
  for (const auto& effect : gBoardEffects.Tools) image->Tools.push_back(effect->SaveCopy(now));
  image->EventFlags = world.EventFlags;
  image->GameKind = world.GameKind;
}

// The same call order writes and reads, so this order is the section's layout.
void TransferEffects(localserver::cSlotStream& stream, sEffectsImage* image) {
  stream.Int(&image->HasPanels);
  // HasPanels decides whether the three arrays follow. Any value other than 0 or 1 fits neither
  // layout, so the slot is refused.
  if (image->HasPanels != 0 && image->HasPanels != 1) stream.Refuse();
  if (image->HasPanels == 1) {
    Words(stream, image->Indicator);
    Words(stream, image->PanelSlots);
    Words(stream, image->PanelState);
  }
  // The lottery goes raw, so its size is pinned to the layout's 44 bytes.
  static_assert(sizeof(sLottery) == 44);
  Record(stream, &image->Lottery);
  Records(stream, &image->Messages, kMaxQueued);
  // Each length must be 1..kQueuedRecordMax, because ApplyEffects hands Length and Record straight
  // to QueueServerMessage.
  for (const sQueuedMessage& message : image->Messages) {
    if (message.Length <= 0 || message.Length > kQueuedRecordMax) stream.Refuse();
  }
  Effects(stream, &image->Skills);
  Effects(stream, &image->Cards);
  Effects(stream, &image->Tools);
  stream.Int(&image->EventFlags);
  stream.Int(&image->GameKind);
}

void ApplyEffects(const sEffectsImage& image, uint32_t now) {
  cGameWorld& world = *gGameWorld;
  // Panels are restored only when the image holds them and the running indicator and panel both
  // exist. Otherwise the running ones stay as they are.
  if (image.HasPanels && gMoveIndicator && gCommandPanel) {
    cMoveIndicator& dice = *gMoveIndicator;
    dice.State = image.Indicator[0];
    dice.Waiting = image.Indicator[1];
    // Unsigned addition turns a negative saved offset back into a time before now: -300 with now
    // 20000 gives 19700.
    dice.LastBlink = static_cast<uint32_t>(image.Indicator[2]) + now;
    dice.Blinks = image.Indicator[3];
    gCommandPanel->SelectedCount = image.PanelState[0];
    gCommandPanel->MostSelectable = image.PanelState[1];
    gCommandPanel->LastSelected = image.PanelState[2];
    gCommandPanel->Mode = image.PanelState[3];
    gCommandPanel->SetCards(image.PanelSlots[0], image.PanelSlots[1], image.PanelSlots[2]);
  }
  world.Lottery = image.Lottery;
  // The queue and the board effects are cleared first, so the saved entries replace the running
  // ones instead of adding to them.
  ClearMessageQueue();
  for (const sQueuedMessage& message : image.Messages)
    QueueServerMessage(message.Stamp, message.Length, message.Record, 1);
  ClearBoardEffects();
  // Each effect is rebuilt against the load's now, which undoes the capture's relative timing.
  for (const auto& saved : image.Skills)
    gBoardEffects.Skills.push_back(cSkillEffect::RestoreCopy(saved, now));
  for (const auto& saved : image.Cards) gBoardEffects.Cards.push_back(cCardEffect::RestoreCopy(saved, now));
  for (const auto& saved : image.Tools) gBoardEffects.Tools.push_back(cToolEffect::RestoreCopy(saved, now));
  world.EventFlags = image.EventFlags;
  world.GameKind = image.GameKind;
}

}  // namespace client
