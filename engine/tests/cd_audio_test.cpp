// The CD audio player over a folder of track files: the track table, ranges, repeats, pause, seek, doors.
#include "engine/sound/cd_audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/volume_lines.h"

namespace {

namespace fs = std::filesystem;

// Writes a PCM WAVE file: a RIFF header, a 16-byte fmt chunk with format 1, and a data chunk of
// frames × align bytes; 2400 mono 16-bit frames make align 2 and 4800 data bytes.
void WriteWave(const fs::path& path, uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames) {
  const uint32_t align = channels * bits / 8u;
  const uint32_t size = frames * align;
  std::vector<uint8_t> file;
  auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  file.insert(file.end(), {'R', 'I', 'F', 'F'});
  // 36 covers "WAVE", the fmt chunk header and its 16-byte body, and the data chunk header.
  put(36 + size, 4);
  file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(1, 2);
  put(channels, 2);
  put(rate, 4);
  put(rate * align, 4);
  put(align, 2);
  put(bits, 2);
  file.insert(file.end(), {'d', 'a', 't', 'a'});
  put(size, 4);
  // Non-silent filler bytes; only the length matters for the timings.
  for (uint32_t i = 0; i < size; ++i) file.push_back(static_cast<uint8_t>(i * 13 + 1));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

class CdAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A folder per process, so test runs in parallel processes do not share track files.
    dir_ = fs::temp_directory_path() / ("cd_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "Music");
    WriteWave(dir_ / "Music/Track01.wav", 8000, 1, 8, 1600);   // 200 ms
    WriteWave(dir_ / "Music/Track02.wav", 8000, 1, 16, 2400);  // 300 ms
    WriteWave(dir_ / "Music/Track03.wav", 8000, 2, 16, 800);   // 100 ms, listed as 85
  }
  void TearDown() override {
    fs::remove_all(dir_);
    platform::ResetLineVolumes();
  }
  std::string Folder() const { return (dir_ / "Music").string(); }
  // Polls every 10 ms, at most 500 times (about five seconds), then reports whether the status was
  // reached.
  static bool WaitForStatus(engine::cMCIPLAYER& player, int status) {
    for (int i = 0; i < 500 && player.GetStatus() != status; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return player.GetStatus() == status;
  }
  fs::path dir_;
  // The word the player sets its repeating bit in; the other bits start set, so tests can see they
  // are left alone.
  uint32_t outside_ = 0xF0;
};

TEST_F(CdAudioTest, TrackTableListsTheFilesWithTheLastTrackShortened) {
  engine::cMCIPLAYER player(Folder().c_str(), &outside_);
  const engine::sCdTrackTable* table = player.GetTrackTable(0);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->count, 3);
  // 200 + 300 + 85 = 585, and the starts add up the lengths before them: 0, 200, 500.
  EXPECT_EQ(table->total, 585);
  const std::vector<std::pair<int, int>> expected = {{0, 200}, {200, 300}, {500, 85}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table->tracks[i].start, expected[i].first) << i;
    EXPECT_EQ(table->tracks[i].length, expected[i].second) << i;
  }
  EXPECT_EQ(player.GetStatus(), engine::kCdStopped);

  // A missing track ends the disc; a broken one too.
  fs::remove(dir_ / "Music/Track02.wav");
  // Asked with 1 after a file changes, the table reflects the folder as it stands: it stops at the
  // first missing track.
  EXPECT_EQ(player.GetTrackTable(1)->count, 1);
  std::ofstream(dir_ / "Music/Track01.wav") << "not a wave";
  // With the first track unreadable, no track remains: no table, and the status becomes no disc.
  EXPECT_EQ(player.GetTrackTable(1), nullptr);
  EXPECT_EQ(player.GetStatus(), engine::kCdNoDisc);
}

TEST_F(CdAudioTest, WithoutADiscOrDriveEveryOperationAnswersZero) {
  // A folder that does not exist, then no folder at all; both must give 0 everywhere.
  engine::cMCIPLAYER empty((dir_ / "none").c_str(), &outside_);
  engine::cMCIPLAYER closed(nullptr, &outside_);
  for (engine::cMCIPLAYER* player : {&empty, &closed}) {
    EXPECT_EQ(player->GetStatus(), 0);
    EXPECT_EQ(player->PlayTrack(1, 1), 0);
    EXPECT_EQ(player->PlayRange(0, -1, 1), 0);
    EXPECT_EQ(player->Stop(), 0);
    EXPECT_EQ(player->Pause(), 0);
    EXPECT_EQ(player->Resume(), 0);
    EXPECT_EQ(player->Seek(0), 0);
    EXPECT_EQ(player->GetPosition(), 0);
    EXPECT_EQ(player->GetCurrentTrack(), 0);
    EXPECT_EQ(player->GetTrackTable(0), nullptr);
  }
  EXPECT_EQ(closed.OpenDoor(), 0);
  // A closed drive must not touch the outside word.
  EXPECT_EQ(outside_, 0xF0u);
}

// Length -1 runs to the disc's end at 585, and a range past the end is cut there (500 + 999
// becomes 585). Repeat 0 is kept as 1 and -1 as INT_MAX; the outside bit is set only when the kept
// repeat exceeds 1.
TEST_F(CdAudioTest, RangesAndRepeatCounts) {
  engine::cMCIPLAYER player(Folder().c_str(), &outside_);
  const struct {
    int from, length, repeat;
    int start, end, repeatKept;
    uint32_t outside;
  } cases[] = {
      {100, -1, 0, 100, 585, 1, 0},
      {0, -1, -1, 0, 585, INT_MAX, 1},
      {50, 100, 2, 50, 150, 2, 1},
      {500, 999, 1, 500, 585, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(player.PlayRange(c.from, c.length, c.repeat), engine::kCdPlaying) << c.from;
    EXPECT_EQ(player.rangeStart, c.start);
    EXPECT_EQ(player.rangeEnd, c.end);
    EXPECT_EQ(player.repeat, c.repeatKept);
    EXPECT_EQ(player.playCounter, 0u);
    EXPECT_EQ(outside_ & engine::kCdRepeating, c.outside) << c.from;
    EXPECT_EQ(outside_ & ~engine::kCdRepeating, 0xF0u);
  }
  // Track 2 covers 200 up to 500.
  EXPECT_EQ(player.PlayTrack(2, 3), engine::kCdPlaying);
  EXPECT_EQ(player.rangeStart, 200);
  EXPECT_EQ(player.rangeEnd, 500);
  EXPECT_EQ(player.GetCurrentTrack(), 2);
  // Tracks and ranges off the disc start nothing new.
  player.Stop();
  // Track 0, track 4 past the three tracks and track -1 start nothing; the same applies to a range
  // starting at the end, a negative start and a zero length.
  for (int track : {0, 4, -1}) EXPECT_EQ(player.PlayTrack(track, 1), engine::kCdStopped) << track;
  EXPECT_EQ(player.PlayRange(585, -1, 1), engine::kCdStopped);
  EXPECT_EQ(player.PlayRange(-1, 10, 1), engine::kCdStopped);
  EXPECT_EQ(player.PlayRange(10, 0, 1), engine::kCdStopped);
}

TEST_F(CdAudioTest, MusicDisabledStartsNothing) {
  // The third argument 0 turns music off: play calls answer stopped and leave the outside word
  // alone.
  engine::cMCIPLAYER player(Folder().c_str(), &outside_, 0);
  EXPECT_EQ(player.PlayTrack(1, 5), engine::kCdStopped);
  EXPECT_EQ(player.PlayRange(0, -1, -1), engine::kCdStopped);
  EXPECT_EQ(player.GetStatus(), engine::kCdStopped);
  EXPECT_EQ(outside_, 0xF0u);
}

TEST_F(CdAudioTest, PauseResumeAndStopKeepTheOutsideBit) {
  engine::cMCIPLAYER player(Folder().c_str(), &outside_);
  EXPECT_EQ(player.Pause(), engine::kCdStopped);
  EXPECT_EQ(player.Resume(), engine::kCdStopped);
  player.PlayRange(0, -1, 4);
  // Pausing clears the repeating bit; resuming sets it again because repeat 4 is still held.
  EXPECT_EQ(player.Pause(), engine::kCdPausedStatus);
  EXPECT_EQ(outside_ & engine::kCdRepeating, 0u);
  EXPECT_NE(player.flags & engine::kCdPaused, 0u);
  const int at = player.GetPosition();
  EXPECT_EQ(at, player.pausedAt);
  EXPECT_LT(at, 585);
  EXPECT_EQ(player.Resume(), engine::kCdPlaying);
  EXPECT_EQ(outside_ & engine::kCdRepeating, 1u);
  EXPECT_EQ(player.Stop(), engine::kCdStopped);
  EXPECT_EQ(outside_ & engine::kCdRepeating, 0u);
  EXPECT_EQ(player.flags & engine::kCdPaused, 0u);
}

TEST_F(CdAudioTest, SeekWhilePausedStoppedAndOffTheRange) {
  engine::cMCIPLAYER player(Folder().c_str(), &outside_);
  // Before any playing, 586 is past the disc and -1 before it: both refused.
  EXPECT_EQ(player.Seek(586), 0);
  EXPECT_EQ(player.Seek(-1), 0);
  player.PlayRange(200, 300, 1);
  player.Pause();
  // 450 lies inside 200 to 500, so the player stays paused and simply moves the paused position.
  EXPECT_EQ(player.Seek(450), 1);
  EXPECT_EQ(player.GetStatus(), engine::kCdPausedStatus);
  EXPECT_EQ(player.pausedAt, 450);
  EXPECT_EQ(player.GetPosition(), 450);
  EXPECT_EQ(player.GetCurrentTrack(), 2);
  // Outside the range: the drive stops first and parks there.
  EXPECT_EQ(player.Seek(520), 1);
  EXPECT_EQ(player.GetStatus(), engine::kCdStopped);
  EXPECT_EQ(player.GetPosition(), 520);
  EXPECT_EQ(player.GetCurrentTrack(), 3);
  EXPECT_EQ(player.Seek(10), 1);
  EXPECT_EQ(player.GetPosition(), 10);
  EXPECT_EQ(player.GetCurrentTrack(), 1);
  // While playing, a seek inside the range plays on from there.
  player.PlayRange(0, -1, 1);
  EXPECT_EQ(player.Seek(300), 1);
  EXPECT_EQ(player.GetStatus(), engine::kCdPlaying);
  EXPECT_GE(player.GetPosition(), 300);
}

TEST_F(CdAudioTest, RepeatsPlayTheRangeAgainThenEnd) {
  engine::cMCIPLAYER player(Folder().c_str(), &outside_);
  // Track 3 lasts 85 ms and plays twice; the wait allows about five seconds for both runs.
  EXPECT_EQ(player.PlayTrack(3, 2), engine::kCdPlaying);
  EXPECT_EQ(outside_ & engine::kCdRepeating, 1u);
  ASSERT_TRUE(WaitForStatus(player, engine::kCdStopped));
  EXPECT_EQ(player.playCounter, 2u);
  EXPECT_EQ(outside_ & engine::kCdRepeating, 0u);
  // After the last run, the position rests at the disc's end.
  EXPECT_EQ(player.GetPosition(), 585);
}

TEST_F(CdAudioTest, DoorsTakeTheDiscAwayAndBringItBack) {
  engine::cMCIPLAYER player(Folder().c_str(), &outside_);
  player.PlayRange(0, -1, -1);
  // Opening the door drops the table and the repeating bit, and play calls answer 0 until the door
  // closes and the folder is read again.
  EXPECT_EQ(player.OpenDoor(), 1);
  EXPECT_EQ(outside_ & engine::kCdRepeating, 0u);
  EXPECT_EQ(player.GetStatus(), engine::kCdNoDisc);
  EXPECT_EQ(player.table, nullptr);
  EXPECT_EQ(player.PlayTrack(1, 1), 0);
  EXPECT_EQ(player.CloseDoor(), 1);
  EXPECT_EQ(player.GetStatus(), engine::kCdStopped);
  EXPECT_EQ(player.GetTrackTable(0)->count, 3);
}

TEST_F(CdAudioTest, VolumeIsTheMixersCdLine) {
  engine::cMCIPLAYER player(Folder().c_str(), &outside_);
  player.SetVolume(40);
  EXPECT_EQ(player.GetVolume(), 40);
  // 40 × 655 = 26200 on the music line; the wave line keeps its maximum.
  EXPECT_EQ(platform::GetLineVolume(platform::AudioLine::kMusic, 0), 40u * 655u);
  EXPECT_EQ(platform::GetLineVolume(platform::AudioLine::kWave, 0), platform::kLineVolumeMaximum);
  // A negative volume is clamped to 0.
  player.SetVolume(-3);
  EXPECT_EQ(player.GetVolume(), 0);
  player.flags |= engine::kCdNoMixer;
  // With kCdNoMixer, the volume no longer reaches the mixer: the music line keeps the 0 from the
  // call before, and GetVolume answers -1.
  player.SetVolume(70);
  EXPECT_EQ(player.GetVolume(), -1);
  EXPECT_EQ(platform::GetLineVolume(platform::AudioLine::kMusic, 0), 0u);
}

}  // namespace
