// The sound output over the engine's mixer: each sample handle owns its decoded PCM and one mixer voice.
#include <algorithm>
#include <memory>
#include <vector>

#include "client/core/mp3_decode.h"
#include "client/core/sound_output.h"
#include "engine/sound/wave_file.h"
#include "platform/audio_device.h"

namespace client {

namespace {

// Handles are indexes into samples_ and are never reused. A release resets the entry in place, so
// the other handles stay valid.
class cMixerSoundOutput : public cSoundOutput {
 public:
  // The mixer renders 16-bit stereo at its own rate whatever format is asked for; the device is the one the
  // CD music shares.
  bool Open(bool, uint32_t, uint32_t, uint32_t, std::string* error) override {
    // The requested format and device are ignored; every open takes the one shared device.
    device_ = platform::AudioDevice::Shared();
    if (!device_) {
      *error = "no audio device";
      return false;
    }
    return true;
  }
  void Close() override {
    // Clearing drops every voice before the device is let go. Handles from before the Close then
    // name no sample until AllocateSample hands the same indexes out again.
    samples_.clear();
    device_.reset();
  }
  std::string Description() const override { return "SDL audio through our mixer"; }
  int MixerChannels() const override { return 24; }
  int AllocateSample(std::string* error) override {
    if (!device_) {
      *error = "the output is not open";
      return -1;
    }
    samples_.push_back(std::make_unique<sSample>());
    // The handle is the new index: the first allocation gets 0, the next 1.
    return static_cast<int>(samples_.size() - 1);
  }
  void ReleaseSample(int handle) override {
    // A fresh sSample drops the voice and the PCM and clears started, so the status reads free
    // again.
    if (sSample* sample = At(handle)) *sample = sSample{};
  }
  bool SetSampleData(int handle, const uint8_t* data, uint32_t size, std::string* error) override {
    sSample* sample = At(handle);
    if (!sample || !device_) {
      *error = "no such sample";
      return false;
    }
    // The voice reads from pcm, so it is dropped before pcm is cleared.
    sample->voice.reset();
    sample->pcm.clear();
    platform::PcmFormat format;
    engine::sWaveLayout layout{};
    // A RIFF header selects the wave parser; any other data goes to the MP3 decoder.
    if (size >= 4 && std::equal(data, data + 4, "RIFF")) {
      if (engine::ParseWaveImage(data, size, &layout) != engine::kWaveOk) {
        *error = "a damaged wave image";
        return false;
      }
      engine::sWaveFormat wave{};
      engine::ReadWaveFormat(data, layout, &wave);
      format = {wave.samplesPerSecond, wave.channels, wave.bitsPerSample};
      if (wave.formatTag != engine::kWaveFormatPcm || !format.Supported()) {
        *error = "a wave format the mixer does not play";
        return false;
      }
      // Only the data chunk is copied; the format comes from the wave header read above.
      sample->pcm.assign(data + layout.dataOffset, data + layout.dataOffset + layout.dataSize);
    } else if (!DecodeMp3(data, size, &sample->pcm, &format, error)) {
      return false;
    }
    // The voice plays straight from sample->pcm, so pcm must not change while this voice lives.
    sample->voice =
        device_->Mixer().NewVoice({{format, sample->pcm.data(), static_cast<uint32_t>(sample->pcm.size())}},
                                  platform::AudioLine::kWave);
    if (!sample->voice) {
      *error = "a format the mixer does not play";
      return false;
    }
    return true;
  }
  void StartSample(int handle, int volume, int pan, int loops) override {
    sSample* sample = At(handle);
    if (!sample || !sample->voice) return;
    sample->volume = volume;
    sample->pan = pan;
    ApplyGains(*sample);
    // Rewinding makes each start play from the beginning, even when the sample is still playing.
    sample->voice->SetPosition(0);
    sample->voice->Play(static_cast<uint32_t>(loops));
    sample->started = true;
  }
  void EndSample(int handle) override {
    if (sSample* sample = At(handle); sample && sample->voice) sample->voice->Stop();
  }
  int SampleStatus(int handle) const override {
    const sSample* sample = handle >= 0 && static_cast<size_t>(handle) < samples_.size()
                                ? samples_[static_cast<size_t>(handle)].get()
                                : nullptr;
    // A sample that was never started reads as free even when it has data; after a start it reads
    // playing until its voice stops, then done.
    if (!sample || !sample->started) return kSampleFree;
    return sample->voice && sample->voice->IsPlaying() ? kSamplePlaying : kSampleDone;
  }
  void SetMasterVolume(int volume) override {
    // Changing the master applies the gains again to every voice, with each sample's own volume
    // and pan.
    master_ = volume;
    for (auto& sample : samples_) {
      if (sample->voice) ApplyGains(*sample);
    }
  }

 private:
  struct sSample {
    std::vector<uint8_t> pcm;
    std::unique_ptr<platform::AudioVoice> voice;
    int volume = 127;
    int pan = 64;
    bool started = false;
  };
  sSample* At(int handle) {
    return handle >= 0 && static_cast<size_t>(handle) < samples_.size()
               ? samples_[static_cast<size_t>(handle)].get()
               : nullptr;
  }
  // Volume and master as linear shares of 127; pan moves the balance, 64 the centre.
  void ApplyGains(sSample& sample) const {
    // For example, volume 127 and master 64 give a level of about 0.504.
    const float level = static_cast<float>(sample.volume) / 127.0f * static_cast<float>(master_) / 127.0f;
    const float right = static_cast<float>(sample.pan) / 127.0f;
    // Pan 64 gives a left gain of min(1, 0.992) and a right gain of min(1, 1.008), so both sides
    // play nearly full. Pan 0 gives full left and silent right; pan 127 gives the reverse.
    sample.voice->SetGains(level * std::min(1.0f, 2.0f * (1.0f - right)),
                           level * std::min(1.0f, 2.0f * right));
  }

  std::shared_ptr<platform::AudioDevice> device_;
  std::vector<std::unique_ptr<sSample>> samples_;
  int master_ = 127;
};

}  // namespace

std::unique_ptr<cSoundOutput> MakeSoundOutput(const std::string& name) {
  // An empty name selects the mixer too.
  if (name.empty() || name == "mixer") return std::make_unique<cMixerSoundOutput>();
  if (name == "recording") return MakeRecordingSoundOutput(false);
  if (name == "failing") return MakeRecordingSoundOutput(true);
  return nullptr;
}

}  // namespace client
