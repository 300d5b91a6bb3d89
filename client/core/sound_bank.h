// The sound effects (gSoundBank): the effects of the sound bank in 48 voice slots, loaded effects kept in
// their owner slots and shared by repeats, a voice stolen by rule when every slot is taken; and the calls
// that play an effect, also at a board position.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class cBANKREAD;
}

namespace client {

class cDigitalAudio;

constexpr int kVoiceSlots = 48;
constexpr uint8_t kSlotReleaseWhenDone = 0x1;

struct sVoiceSlot {
  uint32_t Age = 0;
  int32_t Sharers = 0;
  int32_t LoopCount = -1;
  int32_t EffectId = -1;
  int32_t Serial = -1;
  int32_t Volume = 0;
  int32_t Pan = 0;
  uint8_t Flags = 0;
  std::unique_ptr<std::vector<uint8_t>> OwnData;
  const std::vector<uint8_t>* SharedData = nullptr;  // another slot's OwnData

  bool HoldsData() const { return OwnData || SharedData; }
  const std::vector<uint8_t>* Data() const { return OwnData ? OwnData.get() : SharedData; }
};

class cSoundBank {
 public:
  cSoundBank(cDigitalAudio* audio, const char* bankFile);
  ~cSoundBank();
  cSoundBank(const cSoundBank&) = delete;
  cSoundBank& operator=(const cSoundBank&) = delete;

  // The play serial, or 0 when the output is not open or the effect cannot be loaded. volume -1: full.
  int32_t Play(int32_t effectId, int32_t loopCount, uint8_t release, int32_t volume, int32_t panOffset);
  void SetMasterVolume(int volume);

  const sVoiceSlot& Slot(int index) const { return slots_[static_cast<size_t>(index)]; }
  engine::cBANKREAD* Bank() const { return bank_.get(); }

 private:
  bool IsDone(const sVoiceSlot& slot) const;
  void Release(sVoiceSlot& slot);
  int StealVoice(int except);

  cDigitalAudio* audio_;
  std::unique_ptr<engine::cBANKREAD> bank_;
  std::array<sVoiceSlot, kVoiceSlots> slots_;
};

extern cSoundBank* gSoundBank;

// The play serial runs from 1 and starts again at 1 after 2,000,000,000.
int32_t NextPlaySerial();
void ResetPlaySerial();

// Where the listener is: the local player's pixel position and the board's size in cells.
struct sListenerPlace {
  int32_t PlayerX = 0;
  int32_t PlayerY = 0;
  int32_t BoardWidth = 0;
  int32_t BoardHeight = 0;
};
extern sListenerPlace gListenerPlace;

// 0 off the board or far away, -1 (full) near, else falling from 127 at 400 pixels to 0 at 1200.
int32_t VolumeForPosition(int32_t x, int32_t y);
// The horizontal distance from the listener x 5 / 48, negative to the left.
int32_t PanForX(int32_t x);

int32_t PlaySound(int32_t effectId);
int32_t PlaySoundAt(int32_t effectId, int32_t x, int32_t y);

}  // namespace client
