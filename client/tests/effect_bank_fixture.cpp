// The generated effect bank and its recorded playing.
#include "effect_bank_fixture.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/core/sound_output.h"
#include "engine/banks/bank_make.h"

namespace client::test {

namespace {
// The bank file is written in the current folder.
constexpr char kBankFile[] = "Sound.qrx";
}  // namespace

// Each entry starts with "RIFF" and is padded to 16 + i bytes of the value i. Entry 2, for
// example, is "RIFF" followed by 14 bytes of 2. No two entries match in length or contents.
void MakeEffectBank(const std::string& path, uint32_t count) {
  engine::cBANKMAKE bank(path.c_str(), engine::kBankMakeEmpty);
  for (uint32_t i = 0; i < count; ++i) {
    std::vector<uint8_t> data = {'R', 'I', 'F', 'F'};
    data.resize(16 + i, static_cast<uint8_t>(i));
    ASSERT_TRUE(bank.SetEntry(i, data.data(), static_cast<uint32_t>(data.size()), engine::kBankKindSound, 0));
  }
  ASSERT_TRUE(bank.Save());
}

// The order matters: the bank file exists before the sound bank reads it, and the audio is open
// before the bank is built on it.
cRecordedEffects::cRecordedEffects(uint32_t count) {
  MakeEffectBank(kBankFile, count);
  audio_ = std::make_unique<cDigitalAudio>(MakeSoundOutput("recording"));
  EXPECT_TRUE(audio_->Open());
  bank_ = std::make_unique<cSoundBank>(audio_.get(), kBankFile);
  gSoundBank = bank_.get();
  ResetPlaySerial();
}

// The global is cleared so that nothing points at the bank once its member is destroyed.
cRecordedEffects::~cRecordedEffects() {
  gSoundBank = nullptr;
}

// Every voice slot of the bank is scanned for the effect's id.
bool cRecordedEffects::Holds(int32_t effectId) const {
  for (int i = 0; i < kVoiceSlots; ++i) {
    if (bank_->Slot(i).EffectId == effectId) return true;
  }
  return false;
}

}  // namespace client::test
