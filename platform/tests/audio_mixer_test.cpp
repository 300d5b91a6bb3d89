// The software mixer: samples out against the gains, line volumes, rates, passes and positions in.
#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::AudioLine;
using platform::AudioMixer;
using platform::PcmFormat;
using platform::PcmSegment;

// The mixer runs at the segments' rate, so one input frame gives one output frame unless a test
// sets another rate.
constexpr uint32_t kRate = 8000;

// Little-endian 16-bit PCM, low byte first.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes;
  for (int16_t sample : samples) {
    bytes.push_back(static_cast<uint8_t>(sample & 0xFF));
    bytes.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
  }
  return bytes;
}

// The rate defaults to the mixer's own.
PcmSegment Segment(const std::vector<uint8_t>& bytes, uint16_t channels, uint16_t bits,
                   uint32_t rate = kRate) {
  return {{rate, channels, bits}, bytes.data(), static_cast<uint32_t>(bytes.size())};
}

std::vector<int16_t> Render(AudioMixer& mixer, uint32_t frames) {
  // Prefilled with 12345 so that a frame Render leaves unwritten shows up; silence must be written
  // as 0. Output is interleaved stereo, 2 values per frame.
  std::vector<int16_t> out(2 * frames, 12345);
  mixer.Render(out.data(), frames);
  return out;
}

// The expected output: the sample times the gain, rounded and clamped to the 16-bit range.
int16_t Scaled(double sample, double gain) {
  return static_cast<int16_t>(std::clamp(std::lround(sample * gain), -32768L, 32767L));
}

class AudioMixerTest : public ::testing::Test {
 protected:
  // Line volumes are global, so they are reset after each test to keep one test's settings out of
  // the next.
  void TearDown() override { platform::ResetLineVolumes(); }
  AudioMixer mixer_{kRate};
};

// 5 samples into 7 frames leaves the last two frames silent: out[10] is the left value of frame 5
// and out[13] the right value of frame 6. Position ends at 10, the segment's byte size.
TEST_F(AudioMixerTest, SixteenBitMonoGoesToBothSidesWithTheirGains) {
  const std::vector<int16_t> samples = {1000, -2000, 32767, -32768, 7};
  const auto bytes = Pcm16(samples);
  auto voice = mixer_.NewVoice({Segment(bytes, 1, 16)}, AudioLine::kWave);
  ASSERT_TRUE(voice);
  voice->SetGains(0.5f, 0.25f);
  voice->Play(1);
  const auto out = Render(mixer_, 7);
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_NEAR(out[2 * i], Scaled(samples[i], 0.5), 1) << i;
    EXPECT_NEAR(out[2 * i + 1], Scaled(samples[i], 0.25), 1) << i;
  }
  // Past the end: silence, and the voice has stopped at its end.
  EXPECT_EQ(out[10], 0);
  EXPECT_EQ(out[13], 0);
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_EQ(voice->Position(), bytes.size());
  EXPECT_EQ(voice->CompletedPasses(), 1u);
}

// 8-bit samples are unsigned with 128 as zero and are scaled by 256: 255 becomes 127 * 256 and 0
// becomes -32768.
TEST_F(AudioMixerTest, EightBitStereoKeepsItsChannels) {
  const std::vector<uint8_t> bytes = {128, 255, 0, 192, 64, 128};  // left, right per frame
  auto voice = mixer_.NewVoice({Segment(bytes, 2, 8)}, AudioLine::kWave);
  ASSERT_TRUE(voice);
  voice->Play(1);
  const auto out = Render(mixer_, 3);
  const std::vector<int16_t> expected = {0, 127 * 256, -128 * 256, 64 * 256, -64 * 256, 0};
  EXPECT_EQ(out, expected);
}

// 3 samples times 2 passes gives 6 frames, then silence.
TEST_F(AudioMixerTest, PassesRepeatTheSegmentsThenStop) {
  const auto bytes = Pcm16({100, 200, 300});
  auto voice = mixer_.NewVoice({Segment(bytes, 1, 16)}, AudioLine::kWave);
  voice->Play(2);
  const auto out = Render(mixer_, 8);
  const std::vector<int16_t> left = {out[0], out[2], out[4], out[6], out[8], out[10], out[12], out[14]};
  EXPECT_EQ(left, (std::vector<int16_t>{100, 200, 300, 100, 200, 300, 0, 0}));
  EXPECT_EQ(voice->CompletedPasses(), 2u);
  EXPECT_FALSE(voice->IsPlaying());
}

// Play(0) repeats without end: 1001 frames of a 2-sample segment complete 500 passes, and frame
// 1000 is the first sample of the next pass, hence out[2000] == 5.
TEST_F(AudioMixerTest, EndlessPassesKeepPlaying) {
  const auto bytes = Pcm16({5, 6});
  auto voice = mixer_.NewVoice({Segment(bytes, 1, 16)}, AudioLine::kWave);
  voice->Play(0);
  const auto out = Render(mixer_, 1001);
  EXPECT_EQ(out[2000], 5);
  EXPECT_TRUE(voice->IsPlaying());
  EXPECT_EQ(voice->CompletedPasses(), 500u);
}

// At half rate each input sample spans two output frames and the frames between samples take the
// midpoint: 0, 500, 1000, then 0 between 1000 and -1000, then -1000. Output stops after 6 frames.
TEST_F(AudioMixerTest, HalfRateInterpolatesBetweenSamples) {
  const auto bytes = Pcm16({0, 1000, -1000});
  auto voice = mixer_.NewVoice({Segment(bytes, 1, 16)}, AudioLine::kWave);
  voice->SetRate(kRate / 2);
  voice->Play(1);
  const auto out = Render(mixer_, 7);
  const std::vector<int16_t> left = {out[0], out[2], out[4], out[6], out[8], out[10], out[12]};
  // The last frame has no neighbour and holds.
  EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 0, -1000, -1000, 0}));
}

// The first segment plays at the mixer rate (10, 20); the second at half rate gives 30, the
// midpoint 35, 40, then 40 held.
TEST_F(AudioMixerTest, SegmentsPlayInOrderEachAtItsOwnRate) {
  const auto first = Pcm16({10, 20});
  const auto second = Pcm16({30, 40});
  auto voice = mixer_.NewVoice({Segment(first, 1, 16), Segment(second, 1, 16, kRate / 2)}, AudioLine::kMusic);
  voice->Play(1);
  const auto out = Render(mixer_, 6);
  const std::vector<int16_t> left = {out[0], out[2], out[4], out[6], out[8], out[10]};
  EXPECT_EQ(left, (std::vector<int16_t>{10, 20, 30, 35, 40, 40}));
}

// Only the wave line is changed: its channel 0 is set to half the maximum (expected gain
// 32767/65535) and its channel 1 to 0. The music line stays at full volume and passes 20000
// unchanged.
TEST_F(AudioMixerTest, LineVolumesScaleTheirOwnLineOnly) {
  const auto bytes = Pcm16({20000});
  auto wave = mixer_.NewVoice({Segment(bytes, 1, 16)}, AudioLine::kWave);
  auto music = mixer_.NewVoice({Segment(bytes, 1, 16)}, AudioLine::kMusic);
  platform::SetLineVolume(AudioLine::kWave, 0, platform::kLineVolumeMaximum / 2);
  platform::SetLineVolume(AudioLine::kWave, 1, 0);
  wave->Play(1);
  auto out = Render(mixer_, 1);
  EXPECT_NEAR(out[0], Scaled(20000, 32767.0 / 65535.0), 1);
  EXPECT_EQ(out[1], 0);
  music->Play(1);
  out = Render(mixer_, 1);
  EXPECT_EQ(out[0], 20000);
  EXPECT_EQ(out[1], 20000);
}

// Two equal voices add up: 60000 clips to 32767, -60000 to -32768, and 2000 passes unclipped.
TEST_F(AudioMixerTest, VoicesAddUpAndClip) {
  const auto bytes = Pcm16({30000, -30000, 1000});
  auto a = mixer_.NewVoice({Segment(bytes, 1, 16)}, AudioLine::kWave);
  auto b = mixer_.NewVoice({Segment(bytes, 1, 16)}, AudioLine::kWave);
  a->Play(1);
  b->Play(1);
  const auto out = Render(mixer_, 3);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[2], -32768);
  EXPECT_EQ(out[4], 2000);
}

// Two frames of 16-bit mono make 4 bytes. Stop keeps that position, so the next Play resumes at
// the third sample, 3.
TEST_F(AudioMixerTest, StopKeepsThePositionAndPlayGoesOn) {
  const auto bytes = Pcm16({1, 2, 3, 4});
  auto voice = mixer_.NewVoice({Segment(bytes, 1, 16)}, AudioLine::kWave);
  voice->Play(1);
  Render(mixer_, 2);
  voice->Stop();
  EXPECT_EQ(voice->Position(), 4u);
  EXPECT_EQ(Render(mixer_, 1)[0], 0);
  voice->Play(1);
  EXPECT_EQ(Render(mixer_, 1)[0], 3);
}

// Size is 6 + 4 = 10 bytes. SetPosition rounds down to a frame boundary within the segment it
// falls in and clamps to Size: 3 becomes 2 (2-byte frames), 7 becomes 6 (the second segment's
// frames start at 6 and are 2 bytes), and 99 becomes 10. From 4 the third sample plays, then 8-bit
// 128 and 129 give 0 and 256.
TEST_F(AudioMixerTest, PositionsSpanTheSegments) {
  const auto first = Pcm16({1, 2, 3});
  const std::vector<uint8_t> second = {128, 129, 130, 131};  // 8-bit stereo: 2 frames of 2 bytes
  auto voice = mixer_.NewVoice({Segment(first, 1, 16), Segment(second, 2, 8)}, AudioLine::kMusic);
  EXPECT_EQ(voice->Size(), 10u);
  const struct {
    uint64_t set;
    uint64_t got;
  } cases[] = {{0, 0}, {3, 2}, {6, 6}, {7, 6}, {8, 8}, {10, 10}, {99, 10}};
  for (const auto& c : cases) {
    voice->SetPosition(c.set);
    EXPECT_EQ(voice->Position(), c.got) << c.set;
  }
  voice->SetPosition(4);
  voice->Play(1);
  const auto out = Render(mixer_, 2);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[2], 0);  // 128 is the 8-bit zero
  EXPECT_EQ(out[3], 256);
}

// Three channels, 24 bits, zero channels and a zero rate are each refused with an empty result.
TEST_F(AudioMixerTest, RefusesFormatsItCannotPlay) {
  const std::vector<uint8_t> bytes(12);
  const PcmFormat bad[] = {{kRate, 3, 16}, {kRate, 1, 24}, {kRate, 0, 8}, {0, 1, 16}};
  for (const PcmFormat& format : bad) {
    EXPECT_FALSE(mixer_.NewVoice({{format, bytes.data(), 12}}, AudioLine::kWave));
  }
}

// A voice without segments can be created, but Play does not start it and the output stays silent.
TEST_F(AudioMixerTest, AnEmptyVoiceNeverPlays) {
  auto voice = mixer_.NewVoice({}, AudioLine::kWave);
  ASSERT_TRUE(voice);
  voice->Play(0);
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_EQ(Render(mixer_, 1)[0], 0);
}

}  // namespace
