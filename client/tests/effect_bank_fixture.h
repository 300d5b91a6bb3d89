// A sound bank of short generated effects played into the recording output, installed as the game's bank
// for the life of the fixture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/core/digital_audio.h"
#include "client/core/sound_bank.h"

namespace client::test {

// A bank file of count short entries, each a distinct wave-like block.
void MakeEffectBank(const std::string& path, uint32_t count);

class cRecordedEffects {
 public:
  // The bank file is written in the current folder.
  explicit cRecordedEffects(uint32_t count);
  ~cRecordedEffects();
  cRecordedEffects(const cRecordedEffects&) = delete;
  cRecordedEffects& operator=(const cRecordedEffects&) = delete;

  // Whether a voice holds the effect.
  bool Holds(int32_t effectId) const;
  cDigitalAudio& Audio() { return *audio_; }
  cSoundBank& Bank() { return *bank_; }

 private:
  std::unique_ptr<cDigitalAudio> audio_;
  std::unique_ptr<cSoundBank> bank_;
};

}  // namespace client::test
