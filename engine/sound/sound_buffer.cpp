// A sound buffer: a voice of the device's mixer made from a wave file or a sound block.
#include "engine/sound/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/display/error_box.h"
#include "engine/base/heap_block.h"
#include "engine/sound/sound_block.h"

namespace engine {
namespace {

constexpr int32_t kSilentLevel = -4000;  // hundredths of a decibel
constexpr int32_t kPanLimit = 10000;
constexpr int32_t kLowestFrequency = 100;
constexpr int32_t kHighestFrequency = 100000;

float Attenuation(int32_t hundredthsOfDecibel) {
  return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

}  // namespace

cSOUNDBUF::cSOUNDBUF(cSOUNDDEV* deviceIn, const char* fileName, uint32_t flagsIn) {
  Link(deviceIn, flagsIn);
  sWaveFormat* format = nullptr;
  uint8_t* samples = nullptr;
  if (ReadWaveFile(fileName, &dataSize, &format, &samples) != kWaveOk) return;
  ownedBlock = samples;
  data = samples;
  // A 2-second streaming buffer filled with the whole data would overrun it; the owned data is played in
  // place instead, whatever its length.
  Make(*format, flags & kSoundBufStream);
  BlockFree(format);
}

cSOUNDBUF::cSOUNDBUF(cSOUNDDEV* deviceIn, void* soundBlock, uint32_t flagsIn) {
  Link(deviceIn, flagsIn & ~kSoundBufStream);
  if (flags & kSoundBufOwnsBlock) ownedBlock = soundBlock;
  // An owned block is a heap block that knows its size; any other is bounded by its own total size.
  uint64_t size = 0;
  if (flags & kSoundBufOwnsBlock) {
    size = BlockSize(soundBlock);
  } else if (soundBlock) {
    size = static_cast<const sSoundBlockHeader*>(soundBlock)->totalSize;
  }
  sSoundBlockParts parts{};
  if (!GetSoundBlockParts(soundBlock, size, &parts)) return;
  data = parts.data;
  dataSize = parts.dataSize;
  Make(*parts.format, false);
}

cSOUNDBUF::~cSOUNDBUF() {
  (previous ? previous->next : device->first) = next;
  (next ? next->previous : device->last) = previous;
  device->count--;
  voice.reset();
  BlockFree(ownedBlock);
}

void cSOUNDBUF::Link(cSOUNDDEV* deviceIn, uint32_t flagsIn) {
  device = deviceIn;
  flags = flagsIn;
  if (!(device->flags & kSoundDevAllow3d)) flags &= ~kSoundBuf3d;
  previous = device->last;
  (previous ? previous->next : device->first) = this;
  device->last = this;
  device->count++;
}

void cSOUNDBUF::Make(const sWaveFormat& format, bool inPlace) {
  const platform::PcmFormat pcm{format.samplesPerSecond, format.channels, format.bitsPerSample};
  platform::AudioMixer* mixer = device->Mixer();
  // What the output cannot play is refused here, as the system refuses a buffer of a bad format.
  if (!mixer) {
    ShowDirectSoundError(kResultNoSoundDriver);
    return;
  }
  if (format.formatTag != kWaveFormatPcm || !pcm.Supported() || format.blockAlign != pcm.FrameBytes() ||
      format.samplesPerSecond < kLowestFrequency || format.samplesPerSecond > kHighestFrequency) {
    ShowDirectSoundError(kResultBadSoundFormat);
    return;
  }
  if (dataSize == 0) {
    ShowDirectSoundError(kResultInvalidArguments);
    return;
  }
  if (!inPlace) copy_.assign(data, data + dataSize);
  voice = mixer->NewVoice({{pcm, inPlace ? data : copy_.data(), dataSize}}, platform::AudioLine::kWave);
  if (!voice) {
    ShowDirectSoundError(kResultOutOfMemory);
    return;
  }
  frequency_ = static_cast<int32_t>(format.samplesPerSecond);
  if (!(flags & kSoundBufNoControl)) {
    minimumFrequency = kLowestFrequency;
    maximumFrequency = kHighestFrequency;
  }
  if (flags & kSoundBufPlayNow) Play(flags);
}

int cSOUNDBUF::GetStatus() const {
  if (!voice) return kSoundNoBuffer;
  if (voice->IsPlaying()) return kSoundPlaying;
  return (flags & kSoundBufPaused) ? kSoundPaused : kSoundStopped;
}

void cSOUNDBUF::StartVoice() {
  voice->Play((flags & kSoundBufLoop) ? 0 : 1);
}

int cSOUNDBUF::Play(uint32_t playFlags) {
  if (!voice) return kSoundNoBuffer;
  flags = (flags & ~kSoundBufPlayFlags) | (playFlags & kSoundBufPlayFlags);
  voice->SetPosition(0);
  if (!(device->flags & kSoundDevEnabled)) return kSoundStopped;
  // A new play ends a pause; left set, the finished play would read as paused.
  flags &= ~kSoundBufPaused;
  StartVoice();
  flags |= kSoundBufStopDue;
  return GetStatus();
}

int cSOUNDBUF::PlayAt(int x, int y, uint32_t playFlags) {
  if (!voice) return kSoundNoBuffer;
  // A zero extent leaves its axis out rather than dividing by it; far-off points are held where the volume is
  // already the lowest.
  const int64_t a =
      device->extentX ? std::clamp<int64_t>(int64_t{x} * 100 / device->extentX, -1000, 1000) : 0;
  const int64_t b = device->extentY ? std::clamp<int64_t>(std::llabs(y) * 100 / device->extentY, 0, 1000) : 0;
  const auto distance = static_cast<int>(std::sqrt(static_cast<double>(a * a + b * b)));
  SetVolume(100 - distance);
  SetPan(static_cast<int>(a));
  return Play(playFlags);
}

int cSOUNDBUF::Stop() {
  if (!voice) return kSoundNoBuffer;
  voice->Stop();
  voice->SetPosition(0);
  flags &= ~kSoundBufPaused;
  const int status = GetStatus();
  if (flags & kSoundBufStopDue) {
    flags &= ~kSoundBufStopDue;
    // The callback may delete this buffer.
    if (stopCallback) stopCallback(this);
  }
  return status;
}

int cSOUNDBUF::Pause() {
  if (!voice) return kSoundNoBuffer;
  if (voice->IsPlaying()) {
    flags |= kSoundBufPaused;
    voice->Stop();
  }
  return GetStatus();
}

int cSOUNDBUF::Resume() {
  if (!voice) return kSoundNoBuffer;
  if (!(device->flags & kSoundDevEnabled)) return kSoundStopped;
  if (flags & kSoundBufPaused) {
    StartVoice();
    flags &= ~kSoundBufPaused;
  }
  return GetStatus();
}

void cSOUNDBUF::ApplyGains() {
  const float gain = Attenuation(volume_);
  voice->SetGains(gain * (pan_ > 0 ? Attenuation(-pan_) : 1.0f),
                  gain * (pan_ < 0 ? Attenuation(pan_) : 1.0f));
}

void cSOUNDBUF::SetVolume(int volume) {
  if (!voice || (flags & kSoundBufNoControl)) return;
  // Above 100 would amplify, which the system's buffers do not; it is held at full volume.
  volume_ = volume < 0 ? kSilentLevel : std::min(volume, 100) * 40 + kSilentLevel;
  ApplyGains();
}

int cSOUNDBUF::GetVolume() const {
  return voice ? volume_ / 40 + 100 : -1;
}

void cSOUNDBUF::SetPan(int pan) {
  if (!voice || (flags & (kSoundBufNoControl | kSoundBuf3d))) return;
  pan_ = pan < -100 ? kSilentLevel : static_cast<int32_t>(std::min<int64_t>(int64_t{pan} * 40, kPanLimit));
  ApplyGains();
}

int cSOUNDBUF::GetPan() const {
  return voice ? pan_ / 40 : -1;
}

void cSOUNDBUF::SetFrequency(int hertz) {
  if (!voice || (flags & kSoundBufNoControl)) return;
  frequency_ = std::clamp(hertz, minimumFrequency, maximumFrequency);
  voice->SetRate(static_cast<uint32_t>(frequency_));
}

int cSOUNDBUF::GetFrequency() const {
  return voice ? frequency_ : -1;
}

void cSOUNDBUF::SetPosition(int byteOffset) {
  if (!voice) return;
  const auto position = static_cast<uint32_t>(byteOffset);
  if (position > dataSize) voice->Stop();
  voice->SetPosition(std::min(position, dataSize));
}

int cSOUNDBUF::GetPosition() const {
  return voice ? static_cast<int>(voice->Position()) : -1;
}

}  // namespace engine
