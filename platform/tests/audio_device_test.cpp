// The SDL audio output: what the mixer renders reaches the driver, read back from the disk driver's file.
#include "platform/audio_device.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The device and the samples use the same rate, so the driver should receive the input samples
// unchanged.
constexpr uint32_t kRate = 22050;

// Polls every 10 ms for at most 500 tries, about five seconds, then reports whether the voice
// stopped.
bool WaitUntilStopped(const platform::AudioVoice& voice) {
  for (int i = 0; i < 500 && voice.IsPlaying(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !voice.IsPlaying();
}

TEST(AudioDevice, DiskDriverWritesTheMixedSamples) {
  // The variables are set before Open so that SDL picks the disk driver; the file name carries the
  // process id.
  const fs::path output = fs::temp_directory_path() / ("audio_device_" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

  // A ramp in the left channel and its negative in the right; the first frame is not silent.
  std::vector<int16_t> samples;
  // 3000 stereo frames of 2 bytes per sample give 12000 bytes, the size passed to NewVoice.
  // Starting at 100 keeps the first frame nonzero, which is how the read-back finds where the
  // sound begins.
  for (int i = 0; i < 3000; ++i) {
    samples.push_back(static_cast<int16_t>(100 + i * 7));
    samples.push_back(static_cast<int16_t>(-100 - i * 7));
  }
  {
    auto device = platform::AudioDevice::Open(kRate, 256);
    ASSERT_TRUE(device);
    auto voice =
        device->Mixer().NewVoice({{{kRate, 2, 16}, reinterpret_cast<const uint8_t*>(samples.data()), 12000}},
                                 platform::AudioLine::kWave);
    ASSERT_TRUE(voice);
    // A left gain of 1 must reproduce samples exactly; a right gain of 0.5 halves them, within 1
    // for rounding.
    voice->SetGains(1.0f, 0.5f);
    voice->Play(1);
    ASSERT_TRUE(WaitUntilStopped(*voice));
    // The voice is released here and the device at the end of the block, both before the file is
    // read.
    voice.reset();
  }

  std::vector<int16_t> frames(fs::file_size(output) / 2);
  std::ifstream(output, std::ios::binary)
      .read(reinterpret_cast<char*>(frames.data()), static_cast<std::streamsize>(frames.size() * 2));
  fs::remove(output);
  size_t start = 0;
  while (start < frames.size() && frames[start] == 0) ++start;
  ASSERT_GE(frames.size(), start + samples.size());
  for (size_t i = 0; i < samples.size(); i += 2) {
    ASSERT_EQ(frames[start + i], samples[i]) << i;
    ASSERT_NEAR(frames[start + i + 1], std::lround(samples[i + 1] * 0.5), 1) << i;
  }
  // Silence after the sound.
  for (size_t i = start + samples.size(); i < frames.size(); ++i) ASSERT_EQ(frames[i], 0) << i;
}

TEST(AudioDevice, DummyDriverRunsTheMixer) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = platform::AudioDevice::Open(kRate, 256);
  ASSERT_TRUE(device);
  const std::vector<uint8_t> bytes(2 * kRate / 20, 0x40);  // 50 ms of 8-bit mono
  auto voice = device->Mixer().NewVoice({{{kRate, 1, 8}, bytes.data(), static_cast<uint32_t>(bytes.size())}},
                                        platform::AudioLine::kWave);
  // Two passes must run to completion on the dummy driver.
  voice->Play(2);
  EXPECT_TRUE(WaitUntilStopped(*voice));
  EXPECT_EQ(voice->CompletedPasses(), 2u);
}

}  // namespace
