// Volume through the mixer lines: the scale arithmetic, clamping, and lines that are not there.
#include "engine/sound/mixer_volume.h"

#include <gtest/gtest.h>

#include "platform/volume_lines.h"

namespace {

using platform::AudioLine;

// Line volumes are reset after each test, so untouched lines read back at the maximum.
class MixerVolumeTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::ResetLineVolumes(); }
};

// A value is clamped to 0..scale and then multiplied by 65535 / scale in integer arithmetic. So
// 50/100 gives 50 * 655 = 32750, 150 clamps to 100 and gives 65500, and 7/10 gives 7 * 6553 =
// 45871. Both channels get the same value, and dividing by the step reads it back. The music line
// is never touched.
TEST_F(MixerVolumeTest, ValuesAreClampedToTheScaleAndReadBack) {
  EXPECT_EQ(engine::MixerAvailable(), 1);
  const struct {
    int set, scale;
    uint32_t channel;
    int read;
  } cases[] = {
      {150, 100, 65500, 100}, {-5, 100, 0, 0}, {50, 100, 32750, 50}, {7, 10, 45871, 7}, {1, 1, 65535, 1},
  };
  for (const auto& c : cases) {
    engine::SetMixerVolume(c.set, engine::kMixerSourceWaveOut, engine::kMixerSpeakers, c.scale);
    EXPECT_EQ(platform::GetLineVolume(AudioLine::kWave, 0), c.channel) << c.set << "/" << c.scale;
    EXPECT_EQ(platform::GetLineVolume(AudioLine::kWave, 1), c.channel) << c.set << "/" << c.scale;
    EXPECT_EQ(engine::GetMixerVolume(engine::kMixerSourceWaveOut, engine::kMixerSpeakers, c.scale), c.read);
  }
  EXPECT_EQ(platform::GetLineVolume(AudioLine::kMusic, 0), platform::kLineVolumeMaximum);
}

// (19650 + 39955) / 2 = 29802, and 29802 / 655 = 45 once the fraction is dropped.
TEST_F(MixerVolumeTest, ReadingAveragesTheChannels) {
  platform::SetLineVolume(AudioLine::kMusic, 0, 655 * 30);
  platform::SetLineVolume(AudioLine::kMusic, 1, 655 * 61);
  EXPECT_EQ(engine::GetMixerVolume(engine::kMixerSourceCdAudio, engine::kMixerSpeakers, 100), 45);
}

// Source 0x1003 matches no known source and lands on the music line, 20 * 655. Destination 5 reads
// -1 and a write to it changes nothing.
TEST_F(MixerVolumeTest, AnUnknownSourceFallsToTheLastLineAndAnUnknownDestinationToNothing) {
  engine::SetMixerVolume(20, 0x1003, engine::kMixerSpeakers, 100);
  EXPECT_EQ(platform::GetLineVolume(AudioLine::kMusic, 0), 20u * 655u);
  EXPECT_EQ(platform::GetLineVolume(AudioLine::kWave, 0), platform::kLineVolumeMaximum);
  EXPECT_EQ(engine::GetMixerVolume(engine::kMixerSourceWaveOut, 5, 100), -1);
  engine::SetMixerVolume(20, engine::kMixerSourceWaveOut, 5, 100);
  EXPECT_EQ(platform::GetLineVolume(AudioLine::kWave, 0), platform::kLineVolumeMaximum);
}

// Zero and negative scales are refused, and so is any scale above 65535, where 65535 / scale is 0
// in integer arithmetic. A read gives -1 and a write leaves the line at the maximum.
TEST_F(MixerVolumeTest, ScalesThatWouldDivideByZeroAreRefused) {
  for (int scale : {0, -100, 65536, 1000000}) {
    EXPECT_EQ(engine::GetMixerVolume(engine::kMixerSourceWaveOut, engine::kMixerSpeakers, scale), -1)
        << scale;
    engine::SetMixerVolume(1, engine::kMixerSourceWaveOut, engine::kMixerSpeakers, scale);
    EXPECT_EQ(platform::GetLineVolume(AudioLine::kWave, 0), platform::kLineVolumeMaximum) << scale;
  }
}

}  // namespace
