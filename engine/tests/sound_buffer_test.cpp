// Sound buffers and the sound device: samples out at a volume and pan, statuses, loops, stop callbacks.
#include "engine/sound/sound_buffer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/sound/mixer_volume.h"
#include "engine/sound/sound_block.h"
#include "engine/sound/sound_device.h"
#include "platform/volume_lines.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(ZANDOR_SOURCE_DIR) / "engine/tests/data";
// Test data is found under the source tree named by the build's ZANDOR_SOURCE_DIR definition, so
// the tests do not depend on the working directory.
const std::string kTone = (kData / "tone_44100_stereo.wav").string();  // 1500 frames
// At 16 bits a sample, the tone's 1500 stereo frames come to 6000 bytes and this file's 4 frames
// to 16 bytes, the dataSize values checked below.
const std::string kShort = (kData / "pcm16_stereo.wav").string();      // 4 frames, 22050 Hz

// The tone file's samples as its writer computed them.
int16_t ToneLeft(int i) {
  // The cast truncates toward zero before the offset is added, so i = 0 gives 3000 on the left and
  // -9000 - 2000 = -11000 on the right. Both stay well inside int16 range.
  return static_cast<int16_t>(static_cast<int>(12000 * std::sin(i / 7.0)) + 3000);
}
int16_t ToneRight(int i) {
  return static_cast<int16_t>(static_cast<int>(-9000 * std::cos(i / 5.0)) - 2000);
}

// Polls every 10 ms for up to 500 tries, about five seconds. The final re-read makes a timeout
// return false instead of hanging the test.
bool WaitForStatus(const engine::cSOUNDBUF& buffer, int status) {
  for (int i = 0; i < 500 && buffer.GetStatus() != status; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return buffer.GetStatus() == status;
}

// The stop callback takes only the buffer pointer, so these globals record how many stops fired
// and the last buffer stopped. SetUp resets them for each test.
int gStops = 0;
engine::cSOUNDBUF* gStopped = nullptr;
void CountStop(engine::cSOUNDBUF* buffer) {
  ++gStops;
  gStopped = buffer;
}

class SoundBufferTest : public ::testing::Test {
 protected:
  // The dummy driver lets every test open a device without audio hardware. The per-process
  // directory keeps concurrently running test binaries from sharing files.
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    gStops = 0;
    gStopped = nullptr;
    dir_ = fs::temp_directory_path() / ("sound_buffer_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  // Line volumes are reset because the device volume test writes the platform wave line, and that
  // would otherwise carry into later tests.
  void TearDown() override {
    fs::remove_all(dir_);
    platform::ResetLineVolumes();
  }
  fs::path dir_;
};

// The disk driver writes the mixed output as raw interleaved 16-bit samples. Both variables are
// set before the device is built, since the driver is chosen when the device opens.
TEST_F(SoundBufferTest, AVolumeAndPanComeOutAsTheirDecibels) {
  const fs::path output = dir_ / "out.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  {
    // Device and buffer live in an inner block, so the output file is complete before it is read
    // below.
    engine::cSOUNDDEV device;
    ASSERT_TRUE(device.Mixer());
    engine::cSOUNDBUF buffer(&device, kTone.c_str(), 0);
    buffer.SetVolume(80);
    buffer.SetPan(25);
    EXPECT_EQ(buffer.GetVolume(), 80);
    EXPECT_EQ(buffer.GetPan(), 25);
    EXPECT_EQ(buffer.Play(0), engine::kSoundPlaying);
    ASSERT_TRUE(WaitForStatus(buffer, engine::kSoundStopped));
  }
  std::vector<int16_t> out(fs::file_size(output) / 2);
  std::ifstream(output, std::ios::binary)
      .read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * 2));
  // Leading zeros are skipped because output may start with silence before the buffer begins
  // playing. The 3000 samples are 1500 frames times two channels.
  size_t start = 0;
  while (start < out.size() && out[start] == 0) ++start;
  ASSERT_GE(out.size(), start + 3000);
  // Volume 80 is -800 hundredths of a decibel on both sides; pan 25 takes 1000 more off the left.
  const double left = std::pow(10.0, (-800 - 1000) / 2000.0);
  // Hundredths of a decibel become an amplitude factor as 10^(x/2000). So -1800 gives about 0.126
  // and -800 about 0.398, and the first left sample of 3000 comes out near 378.
  const double right = std::pow(10.0, -800 / 2000.0);
  for (int i = 0; i < 1500; ++i) {
    ASSERT_NEAR(out[start + 2 * i], std::lround(ToneLeft(i) * left), 1) << i;
    ASSERT_NEAR(out[start + 2 * i + 1], std::lround(ToneRight(i) * right), 1) << i;
  }
  // Past the tone, every sample must be silent, which shows a play without the loop flag stops
  // after one pass.
  for (size_t i = start + 3000; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

// Volume falls and pan moves toward the side of the offset as the point nears the extents: 64 of a
// 640 width gives volume 90 and pan 10. Far or near-INT_MAX coordinates must saturate instead of
// overflowing.
TEST_F(SoundBufferTest, PositionedPlayGivesVolumeAndPanFromTheExtents) {
  engine::cSOUNDDEV device;
  device.SetExtents(640, 480);
  engine::cSOUNDBUF buffer(&device, kTone.c_str(), 0);
  const struct {
    int x, y, volume, pan;
  } cases[] = {
      {640, 0, 0, 100}, {0, 0, 100, 0},    {320, 240, 30, 50}, {-320, -240, 30, -50},
      {64, 0, 90, 10},  {6400, 0, 0, 250}, {0, 480000, 0, 0},  {-2147483647, 2147483647, 0, -100},
  };
  for (const auto& c : cases) {
    buffer.PlayAt(c.x, c.y, 0);
    EXPECT_EQ(buffer.GetVolume(), c.volume) << c.x << "," << c.y;
    EXPECT_EQ(buffer.GetPan(), c.pan) << c.x << "," << c.y;
  }
  // Without extents an axis counts for nothing rather than dividing by zero.
  device.SetExtents(0, 0);
  buffer.PlayAt(100, 100, 0);
  EXPECT_EQ(buffer.GetVolume(), 100);
  EXPECT_EQ(buffer.GetPan(), 0);
}

// The defaults are volume 100, pan 0 and the file's own 22050 Hz. Setters clamp volume to 0..100,
// pan to -100..250 and frequency to 100..100000.
TEST_F(SoundBufferTest, VolumePanAndFrequencyReadBackAsSet) {
  engine::cSOUNDDEV device;
  engine::cSOUNDBUF buffer(&device, kShort.c_str(), 0);
  EXPECT_EQ(buffer.GetVolume(), 100);
  EXPECT_EQ(buffer.GetPan(), 0);
  EXPECT_EQ(buffer.GetFrequency(), 22050);
  const struct {
    int set, volume;
  } volumes[] = {{50, 50}, {0, 0}, {-7, 0}, {100, 100}, {150, 100}, {2147483647, 100}};
  for (const auto& v : volumes) {
    buffer.SetVolume(v.set);
    EXPECT_EQ(buffer.GetVolume(), v.volume) << v.set;
  }
  const struct {
    int set, pan;
  } pans[] = {{-100, -100}, {-101, -100}, {100, 100}, {33, 33}, {1000, 250}, {-2147483647, -100}};
  for (const auto& p : pans) {
    buffer.SetPan(p.set);
    EXPECT_EQ(buffer.GetPan(), p.pan) << p.set;
  }
  const struct {
    int set, frequency;
  } frequencies[] = {{44100, 44100}, {50, 100}, {200000, 100000}, {-5, 100}};
  for (const auto& f : frequencies) {
    buffer.SetFrequency(f.set);
    EXPECT_EQ(buffer.GetFrequency(), f.frequency) << f.set;
  }
}

TEST_F(SoundBufferTest, LoopingPlaysOnAndAPlayToTheEndWaitsForStopToCallBack) {
  engine::cSOUNDDEV device;
  engine::cSOUNDBUF looping(&device, kShort.c_str(), 0);
  engine::cSOUNDBUF once(&device, kShort.c_str(), 0);
  looping.stopCallback = CountStop;
  once.stopCallback = CountStop;
  EXPECT_EQ(looping.Play(engine::kSoundBufLoop), engine::kSoundPlaying);
  EXPECT_EQ(once.Play(0), engine::kSoundPlaying);
  ASSERT_TRUE(WaitForStatus(once, engine::kSoundStopped));
  // Four frames at 22050 Hz last under 0.2 ms, so after 50 ms the looping buffer must have wrapped
  // many times and still read as playing.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(looping.GetStatus(), engine::kSoundPlaying);
  // The callback comes from Stop, once per play.
  EXPECT_EQ(gStops, 0);
  EXPECT_EQ(once.Stop(), engine::kSoundStopped);
  EXPECT_EQ(gStops, 1);
  EXPECT_EQ(gStopped, &once);
  // A second Stop on an already stopped buffer must not fire the callback again.
  once.Stop();
  EXPECT_EQ(gStops, 1);
  EXPECT_EQ(looping.Stop(), engine::kSoundStopped);
  EXPECT_EQ(gStops, 2);
  EXPECT_EQ(gStopped, &looping);
}

// Pause reports kSoundStopped when nothing plays. While paused the position stays fixed, and
// Resume reports kSoundPlaying even when repeated.
TEST_F(SoundBufferTest, PauseAndResumeKeepThePlace) {
  engine::cSOUNDDEV device;
  engine::cSOUNDBUF buffer(&device, kTone.c_str(), 0);
  EXPECT_EQ(buffer.Pause(), engine::kSoundStopped);  // nothing playing: nothing to pause
  buffer.Play(engine::kSoundBufLoop);
  EXPECT_EQ(buffer.Pause(), engine::kSoundPaused);
  const int at = buffer.GetPosition();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(buffer.GetPosition(), at);
  EXPECT_EQ(buffer.GetStatus(), engine::kSoundPaused);
  EXPECT_EQ(buffer.Resume(), engine::kSoundPlaying);
  EXPECT_EQ(buffer.Resume(), engine::kSoundPlaying);
  // A new play after a pause is not left reading as paused when it ends.
  buffer.Pause();
  buffer.Play(0);
  ASSERT_TRUE(WaitForStatus(buffer, engine::kSoundStopped));
  EXPECT_EQ(buffer.Stop(), engine::kSoundStopped);
  // Stop after the play has ended rewinds the position to zero.
  EXPECT_EQ(buffer.GetPosition(), 0);
}

// Disable stops each listed buffer through its stop path, firing both callbacks. While disabled,
// Play and PlayAt return kSoundStopped and start nothing until Enable.
TEST_F(SoundBufferTest, DisabledDeviceStartsNothingAndDisablingStopsEveryBuffer) {
  engine::cSOUNDDEV device;
  engine::cSOUNDBUF a(&device, kTone.c_str(), 0);
  engine::cSOUNDBUF b(&device, kTone.c_str(), 0);
  a.stopCallback = CountStop;
  b.stopCallback = CountStop;
  a.Play(engine::kSoundBufLoop);
  b.Play(engine::kSoundBufLoop);
  device.Disable();
  EXPECT_EQ(a.GetStatus(), engine::kSoundStopped);
  EXPECT_EQ(b.GetStatus(), engine::kSoundStopped);
  EXPECT_EQ(gStops, 2);
  EXPECT_EQ(a.Play(0), engine::kSoundStopped);
  EXPECT_EQ(a.PlayAt(0, 0, 0), engine::kSoundStopped);
  EXPECT_EQ(a.GetStatus(), engine::kSoundStopped);
  device.Enable();
  EXPECT_EQ(a.Play(0), engine::kSoundPlaying);
}

// With kSoundBufPlayNow the buffer is playing as soon as it is constructed. Positions are byte
// offsets into the 6000-byte data.
TEST_F(SoundBufferTest, PlayNowFlagAndPositions) {
  engine::cSOUNDDEV device;
  engine::cSOUNDBUF buffer(&device, kTone.c_str(), engine::kSoundBufPlayNow | engine::kSoundBufLoop);
  EXPECT_EQ(buffer.GetStatus(), engine::kSoundPlaying);
  EXPECT_EQ(buffer.dataSize, 6000u);
  buffer.SetPosition(400);
  EXPECT_EQ(buffer.GetStatus(), engine::kSoundPlaying);
  // A position past dataSize stops the buffer and clamps to 6000.
  buffer.SetPosition(6001);  // beyond the data: stopped first
  EXPECT_EQ(buffer.GetStatus(), engine::kSoundStopped);
  EXPECT_EQ(buffer.GetPosition(), 6000);
  buffer.SetPosition(1000);
  EXPECT_EQ(buffer.GetPosition(), 1000);
}

TEST_F(SoundBufferTest, BuffersWithoutSoundAnswerZeroOrMinusOne) {
  engine::cSOUNDDEV device;
  // A missing file, a format the output cannot play (8 bits as 24), and an empty data chunk.
  std::vector<uint8_t> odd;
  {
    std::ifstream in(kShort, std::ios::binary);
    odd.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Offset 34 is the bits-per-sample field of the canonical 44-byte WAV header, and 60 bytes is
  // that header plus the 16 data bytes.
  odd[34] = 24;
  std::ofstream((dir_ / "odd.wav").string(), std::ios::binary).write(reinterpret_cast<char*>(odd.data()), 60);
  const std::string names[] = {(dir_ / "missing.wav").string(), (dir_ / "odd.wav").string()};
  for (const std::string& name : names) {
    engine::cSOUNDBUF buffer(&device, name.c_str(), engine::kSoundBufPlayNow);
    // Every failing construction reads kSoundNoBuffer. Commands then return 0, and getters return
    // -1 even after a setter call.
    EXPECT_EQ(buffer.GetStatus(), engine::kSoundNoBuffer) << name;
    EXPECT_EQ(buffer.Play(0), 0);
    EXPECT_EQ(buffer.PlayAt(1, 1, 0), 0);
    EXPECT_EQ(buffer.Stop(), 0);
    EXPECT_EQ(buffer.Pause(), 0);
    EXPECT_EQ(buffer.Resume(), 0);
    buffer.SetVolume(5);
    EXPECT_EQ(buffer.GetVolume(), -1);
    EXPECT_EQ(buffer.GetPan(), -1);
    EXPECT_EQ(buffer.GetFrequency(), -1);
    EXPECT_EQ(buffer.GetPosition(), -1);
  }
  // Each buffer leaves the device list when destroyed, so the count is back to zero after the
  // loop.
  EXPECT_EQ(device.count, 0);
}

// kSoundBufNoControl strips the 3-D flag and makes every setter a no-op. On a device built with
// kSoundDevAllow3d, the 3-D flag is kept and only pan is ignored.
TEST_F(SoundBufferTest, NoControlFlagKeepsFullVolumeAnd3dIsKeptOnlyWhereAllowed) {
  {
    engine::cSOUNDDEV device;
    engine::cSOUNDBUF plain(&device, kShort.c_str(), engine::kSoundBufNoControl | engine::kSoundBuf3d);
    EXPECT_EQ(plain.flags & engine::kSoundBuf3d, 0u);
    plain.SetVolume(10);
    plain.SetPan(10);
    plain.SetFrequency(8000);
    EXPECT_EQ(plain.GetVolume(), 100);
    EXPECT_EQ(plain.GetPan(), 0);
    EXPECT_EQ(plain.GetFrequency(), 22050);
  }
  engine::cSOUNDDEV spatial(engine::kSoundDevEnabled | engine::kSoundDevAllow3d);
  engine::cSOUNDBUF positioned(&spatial, kShort.c_str(), engine::kSoundBuf3d);
  EXPECT_NE(positioned.flags & engine::kSoundBuf3d, 0u);
  positioned.SetPan(40);  // no pan control with 3-D
  EXPECT_EQ(positioned.GetPan(), 0);
  positioned.SetVolume(40);
  EXPECT_EQ(positioned.GetVolume(), 40);
}

TEST_F(SoundBufferTest, BuffersFromSoundBlocks) {
  engine::cSOUNDDEV device;
  void* block = engine::MakeSoundBlock(engine::kSoundBlockHeaderRoom, kShort.c_str());
  ASSERT_TRUE(block);
  {
    // Not owned: the buffer has its own copy, so the block may go first.
    engine::cSOUNDBUF borrowed(&device, block, engine::kSoundBufStream);
    // The stream flag is dropped for block-backed buffers, and the buffer copies the block instead
    // of owning it.
    EXPECT_EQ(borrowed.flags & engine::kSoundBufStream, 0u);
    EXPECT_EQ(borrowed.dataSize, 16u);
    EXPECT_EQ(borrowed.ownedBlock, nullptr);
    std::vector<uint8_t> copy(static_cast<uint8_t*>(block),
                              static_cast<uint8_t*>(block) + engine::BlockSize(block));
    engine::cSOUNDBUF fromCopy(&device, copy.data(), 0);
    EXPECT_EQ(fromCopy.GetFrequency(), 22050);
    // Clearing byte 3 makes the copy fail the sound-block check. That buffer is still listed,
    // which is why the count is 3.
    copy[3] = 0;  // no longer a sound block
    engine::cSOUNDBUF refused(&device, copy.data(), 0);
    EXPECT_EQ(refused.GetStatus(), engine::kSoundNoBuffer);
    EXPECT_EQ(device.count, 3);
  }
  EXPECT_EQ(device.count, 0);
  // Owned: freed with the buffer (the leak checker sees it otherwise). Looped, so the
  // short sound is still playing when its status is read on a busy machine.
  engine::cSOUNDBUF owner(&device, block, engine::kSoundBufOwnsBlock);
  EXPECT_EQ(owner.ownedBlock, block);
  EXPECT_EQ(owner.Play(engine::kSoundBufLoop), engine::kSoundPlaying);
}

TEST_F(SoundBufferTest, StreamingBufferPlaysLongSoundsWholeFromTheFile) {
  engine::cSOUNDDEV device;
  engine::cSOUNDBUF buffer(&device, kTone.c_str(), engine::kSoundBufStream);
  // A streaming buffer reads into a block it owns, so its data pointer equals ownedBlock.
  EXPECT_EQ(buffer.data, buffer.ownedBlock);
  // 5996 is the start of the last 4-byte frame, so the play ends almost at once and must still
  // reach kSoundStopped.
  buffer.SetPosition(5996);
  EXPECT_EQ(buffer.GetPosition(), 5996);
  EXPECT_EQ(buffer.Play(0), engine::kSoundPlaying);
  EXPECT_TRUE(WaitForStatus(buffer, engine::kSoundStopped));
}

TEST_F(SoundBufferTest, DeviceListAndVolume) {
  auto* device = new engine::cSOUNDDEV;
  auto* a = new engine::cSOUNDBUF(device, kShort.c_str(), 0);
  auto* b = new engine::cSOUNDBUF(device, kShort.c_str(), 0);
  auto* c = new engine::cSOUNDBUF(device, kShort.c_str(), 0);
  // Buffers are appended in construction order, and deleting the middle one links its neighbours
  // directly.
  EXPECT_EQ(device->count, 3);
  EXPECT_EQ(device->first, a);
  EXPECT_EQ(device->last, c);
  delete b;
  EXPECT_EQ(a->next, c);
  EXPECT_EQ(c->previous, a);
  EXPECT_EQ(device->count, 2);

  device->SetVolume(50);
  EXPECT_EQ(device->GetVolume(), 50);
  // Volume 50 is written to the wave line scaled by 655, giving 32750. Values above 100 clamp to
  // 100.
  EXPECT_EQ(platform::GetLineVolume(platform::AudioLine::kWave, 1), 50u * 655u);
  device->SetVolume(250);
  EXPECT_EQ(device->GetVolume(), 100);
  device->flags |= engine::kSoundDevNoMixer;
  device->SetVolume(10);
  // With kSoundDevNoMixer set, or with no mixer present, GetVolume answers -1.
  EXPECT_EQ(device->GetVolume(), -1);
  device->flags &= ~engine::kSoundDevNoMixer;
  device->mixerPresent = 0;
  EXPECT_EQ(device->GetVolume(), -1);
  delete device;  // takes the buffers still listed with it
}

}  // namespace
