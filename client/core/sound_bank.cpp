// The sound effects in their voice slots.
#include "client/core/sound_bank.h"

#include <cmath>
#include <cstdlib>

#include "client/core/digital_audio.h"
#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"

namespace client {
namespace {

constexpr int32_t kSerialWrap = 2000000000;
constexpr int32_t kCellWidth = 80;
constexpr int32_t kCellHeight = 41;

int32_t gPlaySerial = 0;

}  // namespace

cSoundBank* gSoundBank = nullptr;
sListenerPlace gListenerPlace;

int32_t NextPlaySerial() {
  gPlaySerial = gPlaySerial >= kSerialWrap ? 1 : gPlaySerial + 1;
  return gPlaySerial;
}

void ResetPlaySerial() {
  gPlaySerial = 0;
}

cSoundBank::cSoundBank(cDigitalAudio* audio, const char* bankFile)
    : audio_(audio), bank_(std::make_unique<engine::cBANKREAD>(bankFile)) {}

cSoundBank::~cSoundBank() {
  for (sVoiceSlot& slot : slots_) {
    if (slot.HoldsData() && audio_) audio_->StopSample(slot.Serial);
  }
}

bool cSoundBank::IsDone(const sVoiceSlot& slot) const {
  return !audio_ || audio_->IsSampleDone(slot.Serial);
}

// Frees own data or gives shared data back to its owners, and empties the slot.
void cSoundBank::Release(sVoiceSlot& slot) {
  if (!slot.OwnData && slot.SharedData) {
    for (sVoiceSlot& owner : slots_) {
      if (owner.OwnData && owner.EffectId == slot.EffectId) --owner.Sharers;
    }
  }
  slot = sVoiceSlot{};
}

// Takes the owner slot with the most sharers (ties: the older); when others share its data, one of those
// instead: the first of the effect, or a later one as old as the owner that loops. except: a slot not to take
// while it has no sharers (-1 none).
int cSoundBank::StealVoice(int except) {
  int chosen = -1;
  for (int i = 0; i < kVoiceSlots; ++i) {
    const sVoiceSlot& slot = slots_[static_cast<size_t>(i)];
    if (!slot.OwnData) continue;
    if (i == except && slot.Sharers <= 1) continue;
    const sVoiceSlot* best = chosen < 0 ? nullptr : &slots_[static_cast<size_t>(chosen)];
    if (!best || slot.Sharers > best->Sharers || (slot.Sharers == best->Sharers && slot.Age > best->Age))
      chosen = i;
  }
  // Every shared slot has its owner, so an owner is always found; the guard keeps the index valid.
  if (chosen < 0) chosen = except == 0 ? 1 : 0;
  const sVoiceSlot& owner = slots_[static_cast<size_t>(chosen)];
  if (owner.OwnData && owner.Sharers > 1) {
    int sharer = -1;
    for (int i = 0; i < kVoiceSlots; ++i) {
      const sVoiceSlot& slot = slots_[static_cast<size_t>(i)];
      if (i == chosen || slot.OwnData || !slot.SharedData || slot.EffectId != owner.EffectId) continue;
      if (sharer < 0 || (slot.Age >= owner.Age && slot.LoopCount > 0)) sharer = i;
    }
    if (sharer >= 0) chosen = sharer;
  }
  sVoiceSlot& slot = slots_[static_cast<size_t>(chosen)];
  if (!IsDone(slot)) audio_->StopSample(slot.Serial);
  Release(slot);
  return chosen;
}

int32_t cSoundBank::Play(int32_t effectId, int32_t loopCount, uint8_t release, int32_t volume,
                         int32_t panOffset) {
  if (!audio_ || !audio_->IsOpen()) return 0;
  for (sVoiceSlot& slot : slots_) {
    if (!slot.HoldsData()) continue;
    if (!IsDone(slot)) {
      if (slot.Age < UINT32_MAX) ++slot.Age;
      continue;
    }
    if (slot.OwnData && slot.Age < UINT32_MAX) ++slot.Age;
    if (slot.Flags & kSlotReleaseWhenDone) Release(slot);
  }
  int owner = -1;
  int empty = -1;
  for (int i = 0; i < kVoiceSlots; ++i) {
    const sVoiceSlot& slot = slots_[static_cast<size_t>(i)];
    if (slot.OwnData && slot.EffectId == effectId) owner = i;
    if (empty < 0 && !slot.HoldsData()) empty = i;
  }
  int target = empty;
  if (owner < 0) {
    // An entry the bank does not hold plays nothing and takes no slot.
    void* entry = bank_->GetEntry(static_cast<uint32_t>(effectId), engine::kBankUnpack);
    if (!entry) return 0;
    auto data = std::make_unique<std::vector<uint8_t>>(
        static_cast<uint8_t*>(entry), static_cast<uint8_t*>(entry) + engine::BlockSize(entry));
    engine::BlockFree(entry);
    if (target < 0) target = StealVoice(-1);
    sVoiceSlot& slot = slots_[static_cast<size_t>(target)];
    slot.OwnData = std::move(data);
    ++slot.Sharers;
  } else if (IsDone(slots_[static_cast<size_t>(owner)])) {
    target = owner;  // the owner plays again
  } else {
    if (target < 0) target = StealVoice(owner);
    slots_[static_cast<size_t>(target)].SharedData = slots_[static_cast<size_t>(owner)].OwnData.get();
    ++slots_[static_cast<size_t>(owner)].Sharers;
  }
  sVoiceSlot& slot = slots_[static_cast<size_t>(target)];
  slot.Serial = NextPlaySerial();
  slot.LoopCount = loopCount;
  slot.EffectId = effectId;
  slot.Age = 0;
  slot.Pan = 64 + panOffset * 16 / 25;
  slot.Flags = slot.OwnData ? 0 : release;  // loaded effects stay cached in their owner slots
  slot.Volume = volume == -1 ? 127 : volume;
  if (!slot.OwnData) {
    for (sVoiceSlot& own : slots_) {
      if (own.OwnData.get() == slot.SharedData && own.Age < UINT32_MAX) ++own.Age;
    }
  }
  const std::vector<uint8_t>& data = *slot.Data();
  audio_->PlaySample(data.data(), slot.Serial, slot.Volume, slot.Pan, slot.LoopCount,
                     static_cast<uint32_t>(data.size()));
  return slot.Serial;
}

void cSoundBank::SetMasterVolume(int volume) {
  if (audio_ && audio_->IsOpen() && audio_->Output()) audio_->Output()->SetMasterVolume(volume);
}

int32_t VolumeForPosition(int32_t x, int32_t y) {
  const sListenerPlace& place = gListenerPlace;
  if (x < 0 || y < 0 || x > place.BoardWidth * kCellWidth - kCellWidth ||
      y > place.BoardHeight * kCellHeight - kCellHeight) {
    return 0;
  }
  const int32_t dx = std::abs(x - place.PlayerX);
  const int32_t dy = std::abs(y - place.PlayerY);
  if (dx > 960 || dy > 720) return 0;
  if (dx <= 400 && dy <= 400) return -1;
  const auto distance =
      static_cast<int32_t>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  return (400 - distance) * 127 / 800 + 127;
}

int32_t PanForX(int32_t x) {
  return (x - gListenerPlace.PlayerX) * 5 / 48;
}

int32_t PlaySound(int32_t effectId) {
  return gSoundBank ? gSoundBank->Play(effectId, 1, kSlotReleaseWhenDone, 127, 0) : 0;
}

int32_t PlaySoundAt(int32_t effectId, int32_t x, int32_t y) {
  return gSoundBank ? gSoundBank->Play(effectId, 1, kSlotReleaseWhenDone, VolumeForPosition(x, y), PanForX(x))
                    : 0;
}

}  // namespace client
