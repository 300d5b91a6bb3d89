// Sound effects, the digital output and CD music: volume and pan by place, shared and stolen voices, the
// output's formats tried in order, data refused, and the CD track with music off.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "client/core/cd_player.h"
#include "client/core/digital_audio.h"
#include "client/core/game_options.h"
#include "client/core/sound_bank.h"
#include "client/core/sound_output.h"
#include "client/core/sound_upkeep.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "effect_bank_fixture.h"
#include "engine/banks/bank_read.h"
#include "platform/clock.h"
#include "testing/run_command.h"
#include "world_swap_fixture.h"

namespace {

namespace fs = std::filesystem;
using client::cDigitalAudio;
using client::cSoundBank;
using client::test::MakeEffectBank;
using testing_support::RunCommand;

// Fixture that puts a 60-effect bank behind a recording output and makes it the global bank, so
// the free functions PlaySound and PlaySoundAt reach it and every output call can be read back
// from Calls.
class SoundBankTest : public client::test::cClientTest {
 protected:
  // The effect file is written before cSoundBank reads it, and the output is opened before the
  // bank gets it. Serials restart for each test, and the listener sits at 1000, 1000, the centre
  // the cases below measure dx and dy from.
  SoundBankTest() : folder_("sound") {
    MakeEffectBank("Sound.qrx", 60);
    audio_ = std::make_unique<cDigitalAudio>(client::MakeSoundOutput("recording"));
    EXPECT_TRUE(audio_->Open());
    bank_ = std::make_unique<cSoundBank>(audio_.get(), "Sound.qrx");
    client::gSoundBank = bank_.get();
    client::ResetPlaySerial();
    client::gListenerPlace = {1000, 1000, 100, 100};
  }
  // Clears the globals before the members are destroyed, so nothing outside the fixture keeps a
  // pointer to the freed bank.
  ~SoundBankTest() override {
    client::gSoundBank = nullptr;
    client::gListenerPlace = {};
  }
  std::vector<std::string>& Calls() { return audio_->Output()->Calls; }
  // The start line of the last play.
  std::string LastStart() {
    // Walks the log from the newest entry backwards, so the most recent line starting with "start"
    // wins. It returns an empty string when nothing has played.
    for (auto it = Calls().rbegin(); it != Calls().rend(); ++it) {
      if (it->rfind("start", 0) == 0) return *it;
    }
    return "";
  }

  client::test::cScratchFolder folder_;
  std::unique_ptr<cDigitalAudio> audio_;
  std::unique_ptr<cSoundBank> bank_;
};

TEST_F(SoundBankTest, VolumeAndPanFollowTheDistanceFromTheListener) {
  struct Case {
    int dx, dy;
    int volume;  // of VolumeForPosition
    int pan;     // of PanForX
  };
  // Each case is an offset from the listener. The expected pans follow dx and keep its sign: 500
  // gives 52, -400 gives -41, -1001 gives -104, and dx 0 gives 0.
  const Case cases[] = {
      {500, 300, 98, 52}, {100, 100, -1, 10}, {-400, 400, -1, -41}, {800, 0, 64, 83},
      {961, 0, 0, 100},   {0, 721, 0, 0},     {-1001, 0, 0, -104},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(client::VolumeForPosition(1000 + c.dx, 1000 + c.dy), c.volume) << c.dx << "," << c.dy;
    EXPECT_EQ(client::PanForX(1000 + c.dx), c.pan) << c.dx;
  }
  // Off the board: 100 cells of 80 x 41 end at 7920 and 4059.
  EXPECT_EQ(client::VolumeForPosition(7921, 1000), 0);
  EXPECT_EQ(client::VolumeForPosition(1000, 4060), 0);

  // dx 500 and dy 300 match the table's first case, so the start line carries volume 98. Its pan
  // is 97, not the 52 PanForX gives, so the pan is converted before it reaches the output.
  EXPECT_GT(client::PlaySoundAt(3, 1500, 1300), 0);
  EXPECT_EQ(LastStart().substr(LastStart().find("volume")), "volume 98 pan 97 loops 1");
}

TEST_F(SoundBankTest, RepeatSharesTheOwnersDataAndAFinishedOwnerPlaysAgain) {
  const int32_t first = client::PlaySound(7);
  const int32_t second = client::PlaySound(7);
  // Serials come from one counter, so two plays in a row differ by exactly one.
  EXPECT_EQ(second, first + 1);
  // The first play loads and owns the data. The repeat points at the owner's copy instead, and the
  // owner's Sharers counts both slots, itself included.
  EXPECT_TRUE(bank_->Slot(0).OwnData);
  EXPECT_EQ(bank_->Slot(1).SharedData, bank_->Slot(0).OwnData.get());
  EXPECT_EQ(bank_->Slot(0).Sharers, 2);
  // Only the sharer is flagged to be released when done. The owner keeps its data for later plays.
  EXPECT_EQ(bank_->Slot(1).Flags, client::kSlotReleaseWhenDone);
  EXPECT_EQ(bank_->Slot(0).Flags, 0);

  // Both end: the sharer is released on the next play, and the owner plays the effect again.
  audio_->StopSample(first);
  audio_->StopSample(second);
  // Stopping alone releases nothing; the release happens at the next play. The owner's count then
  // falls back to 1, and slot 0 is reused under the new serial.
  client::PlaySound(7);
  EXPECT_FALSE(bank_->Slot(1).HoldsData());
  EXPECT_EQ(bank_->Slot(0).Sharers, 1);
  EXPECT_EQ(bank_->Slot(0).Serial, second + 1);
}

// Three plays of effect 0 plus effects 1 to 45 make 48 plays, and the next check asserts that
// every voice slot then holds data.
TEST_F(SoundBankTest, FortyNinthVoiceStealsByTheRule) {
  // Effect 0 three times at once: its owner (slot 0) has two sharers (slots 1 and 2).
  for (int i = 0; i < 3; ++i) client::PlaySound(0);
  for (int effect = 1; effect <= 45; ++effect) client::PlaySound(effect);
  for (int i = 0; i < client::kVoiceSlots; ++i) ASSERT_TRUE(bank_->Slot(i).HoldsData()) << i;
  // The owner with the most sharers is slot 0; as others share it, its first sharer goes.
  client::PlaySound(50);
  // The stolen sharer slot now owns effect 50's data, and the owner's Sharers drops from 3 to 2.
  EXPECT_EQ(bank_->Slot(1).EffectId, 50);
  EXPECT_TRUE(bank_->Slot(1).OwnData);
  EXPECT_EQ(bank_->Slot(0).Sharers, 2);
  // Slot 0 still has a sharer (slot 2): that one goes next; then every owner stands alone and the oldest
  // goes.
  client::PlaySound(51);
  EXPECT_EQ(bank_->Slot(2).EffectId, 51);
  EXPECT_EQ(bank_->Slot(0).Sharers, 1);
  // With slot 2 gone, slot 0's count is 1 and no owner has a sharer, so the oldest owner, slot 0,
  // played first, is taken.
  client::PlaySound(52);
  EXPECT_EQ(bank_->Slot(0).EffectId, 52) << "the oldest owner";
}

TEST_F(SoundBankTest, MissingEffectPlaysNothingAndTakesNoSlot) {
  // The bank holds entries 0 to 59, so 60 is one past the end and -1 is below it. Serial 0 means
  // nothing played.
  EXPECT_EQ(client::PlaySound(60), 0);
  EXPECT_EQ(client::PlaySound(-1), 0);
  EXPECT_FALSE(bank_->Slot(0).HoldsData());
}

// The failing output refuses every open. The expected list shows the order: direct output first,
// then waveout at 44100, 22050 and 11025 Hz, first at 16 bits and then at 8, always with two
// channels.
TEST(DigitalAudioTest, FailingDeviceTriesSevenFormatsInOrderThenPlaysNothing) {
  cDigitalAudio audio(client::MakeSoundOutput("failing"));
  EXPECT_FALSE(audio.Open());
  const std::vector<std::string> expected = {"open direct 44100 16 2",  "open waveout 44100 16 2",
                                             "open waveout 22050 16 2", "open waveout 11025 16 2",
                                             "open waveout 44100 8 2",  "open waveout 22050 8 2",
                                             "open waveout 11025 8 2"};
  EXPECT_EQ(audio.Output()->Calls, expected);
  // Even with the audio never opened and a bank file that does not exist, Play returns serial 0.
  cSoundBank bank(&audio, "none.qrx");
  EXPECT_EQ(bank.Play(1, 1, 1, -1, 0), 0);
  // A serial that never played counts as done.
  EXPECT_TRUE(audio.IsSampleDone(5));
}

TEST(DigitalAudioTest, MixerRefusesGarbageAndKeepsTheHandle) {
  client::test::cScratchFolder folder("mixer");
  cDigitalAudio audio(client::MakeSoundOutput("mixer"));
  ASSERT_TRUE(audio.Open());
  const size_t handles = audio.FreeCount();
  // The mixer output starts with 16 free handles, the total each case is checked against.
  EXPECT_EQ(handles, 16u);
  int status = 0;
  // Makes a 0.3 s sine tone twice: as mp3, and as a 22050 Hz wave with unsigned 8-bit samples.
  // Both files are needed, so the status must be 0.
  RunCommand(
      "ffmpeg -nostdin -loglevel error -f lavfi -i sine=d=0.3 -c:a libmp3lame -f mp3 tone.mp3 && "
      "ffmpeg -nostdin -loglevel error -f lavfi -i sine=d=0.3 -ar 22050 -c:a pcm_u8 -f wav tone.wav",
      &status);
  ASSERT_EQ(status, 0);
  auto read = [](const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    bool plays;
  };
  std::vector<uint8_t> wave = read("tone.wav");
  // Thirty bytes is shorter than the 44-byte canonical wave header, so the cut wave has no
  // complete header.
  std::vector<uint8_t> cutWave(wave.begin(), wave.begin() + 30);
  const Case cases[] = {
      {"garbage", std::vector<uint8_t>(2000, 0x33), false},
      {"cut wave", cutWave, false},
      {"RIFF only", {'R', 'I', 'F', 'F'}, false},
      {"wave", wave, true},
      {"mp3", read("tone.mp3"), true},
  };
  // Serials are pre-incremented, so the cases play as 101 to 105.
  int32_t serial = 100;
  for (const Case& c : cases) {
    audio.PlaySample(c.data.data(), ++serial, 127, 64, 1, static_cast<uint32_t>(c.data.size()));
    // Refused data is done at once. Playable data is still sounding when it is checked.
    EXPECT_EQ(audio.IsSampleDone(serial), !c.plays) << c.name << ": " << audio.LastError();
    // Whether a play is refused or sounding, its handle is either free or playing again, so none
    // leak.
    EXPECT_EQ(audio.FreeCount() + audio.PlayingCount(), handles) << c.name;
  }
}

// Writes three tracks into Music: 2 s, 3 s, and a 0.05 s one that ends quickly in real time. The
// virtual clock starts at 1000, and default options leave music on.
class CdPlayerTest : public client::test::cClientTest {
 protected:
  CdPlayerTest() : folder_("cd"), clock_(1000) {
    fs::create_directories("Music");
    int status = 0;
    RunCommand(
        "ffmpeg -nostdin -loglevel error -f lavfi -i sine=d=2 -ar 22050 -ac 2 -c:a pcm_s16le "
        "Music/Track01.wav"
        " && ffmpeg -nostdin -loglevel error -f lavfi -i sine=d=3 -ar 22050 -ac 2 -c:a pcm_s16le "
        "Music/Track02.wav && ffmpeg -nostdin -loglevel error -f lavfi -i sine=d=0.05 -ar 22050 -ac 2 "
        "-c:a pcm_s16le Music/Track03.wav",
        &status);
    EXPECT_EQ(status, 0);
    client::gGameOptions.SetDefaults();
    player_ = std::make_unique<client::cCdPlayer>();
    client::gCdPlayer = player_.get();
  }
  ~CdPlayerTest() override {
    client::gCdPlayer = nullptr;
    client::gGameOptions.SetDefaults();
  }
  client::test::cScratchFolder folder_;
  platform::VirtualClock clock_;
  client::test::cWorldSwap worldSwap_;
  // This reference is initialised from worldSwap_, so that member must be declared before it.
  client::cGameWorld& world_ = worldSwap_.world();
  std::unique_ptr<client::cCdPlayer> player_;
};

// Waits (on the real clock: the audio output plays in real time) until the short track has stopped.
bool WaitUntilStopped(client::cCdPlayer& player) {
  // Polls at most 200 times 10 ms, which is 2 s of real time.
  for (int i = 0; i < 200 && player.GetCurrentTrack() != -1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return player.GetCurrentTrack() == -1;
}

TEST_F(CdPlayerTest, TrackPlaysOnceAskedAndMusicOffStopsIt) {
  ASSERT_TRUE(player_->Open(0, -1));
  EXPECT_EQ(player_->DriveLetter, 'A');
  client::PlayCdTrack(2);
  EXPECT_EQ(player_->GetCurrentTrack(), 2);
  EXPECT_EQ(player_->RepeatCount, 0);
  const uint32_t end = player_->EndTime;
  // EndTime is the world's time plus the 3 s length of track 2, allowed within 20 ms.
  EXPECT_NEAR(static_cast<double>(end - world_.Now()), 3000, 20);
  clock_.Advance(500);
  client::PlayCdTrack(2);  // already playing: nothing changes
  EXPECT_EQ(player_->EndTime, end);

  // With music off, asking for any track stops the current one and clears EndTime.
  client::gGameOptions.MusicOn = 0;
  client::PlayCdTrack(1);
  EXPECT_EQ(player_->EndTime, 0u);
  EXPECT_EQ(player_->GetCurrentTrack(), -1);
}

TEST_F(CdPlayerTest, TrackNumbersAreCappedAndAMissingFolderIsNoDisc) {
  ASSERT_TRUE(player_->Open(2, -1));
  // Only three tracks exist, so 9 is capped to the last one.
  player_->Play(9, 0);
  EXPECT_EQ(player_->GetCurrentTrack(), 3);
  player_->Play(1, -1);  // no repeat asked: nothing plays anew
  EXPECT_EQ(player_->RepeatCount, -1);
  // With the folder gone, Open fails and Play leaves EndTime at 0.
  fs::remove_all("Music");
  client::cCdPlayer empty;
  EXPECT_FALSE(empty.Open(0, -1));
  empty.Play(1, 0);
  EXPECT_EQ(empty.EndTime, 0u);
}

TEST_F(CdPlayerTest, RepeatCountPlaysTheTrackThatManyMoreTimes) {
  ASSERT_TRUE(player_->Open(0, -1));
  player_->Play(3, 2);
  EXPECT_EQ(player_->RepeatCount, 2);
  // Still sounding: looked at again a second later.
  const uint32_t end = player_->EndTime;
  // The virtual clock has not moved and the track is still sounding, so the check only pushes
  // EndTime back 1000 ms.
  player_->CheckEnd();
  EXPECT_EQ(player_->EndTime, end + 1000);
  // Each stop restarts the track and counts down: 2 becomes 1, then 1 becomes -1, since 0 means
  // endless.
  for (const int left : {1, -1}) {
    ASSERT_TRUE(WaitUntilStopped(*player_));
    player_->CheckEnd();
    EXPECT_EQ(player_->GetCurrentTrack(), 3) << "plays again with " << left << " left";
    EXPECT_EQ(player_->RepeatCount, left);
  }
  EXPECT_EQ(player_->EndTime, client::kCdNoEnd) << "the last play is not checked";
  ASSERT_TRUE(WaitUntilStopped(*player_));
  player_->CheckEnd();
  EXPECT_EQ(player_->GetCurrentTrack(), -1);

  // Endless: a track still sounding is looked at a second from now, a stopped one starts again.
  player_->Play(3, 0);
  // 5000 virtual ms pass, but the track still sounds in real time, so the next check is a second
  // after the new Now.
  clock_.Advance(5000);
  player_->CheckEnd();
  EXPECT_EQ(player_->EndTime, clock_.Now() + 1000);
  ASSERT_TRUE(WaitUntilStopped(*player_));
  player_->CheckEnd();
  EXPECT_EQ(player_->GetCurrentTrack(), 3);
  EXPECT_EQ(player_->RepeatCount, 0);
  // A restarted track ends after its own length, TrackEnd minus TrackStart.
  EXPECT_EQ(player_->EndTime - clock_.Now(), static_cast<uint32_t>(player_->TrackEnd - player_->TrackStart));
}

TEST_F(CdPlayerTest, TrackEndIsCheckedAfterAGameStartMovesTheGameClock) {
  ASSERT_TRUE(player_->Open(0, -1));
  player_->Play(3, 0);
  // A game starts: the game clock restarts near 0.
  world_.ClockBase = clock_.Now();
  clock_.Advance(100);
  ASSERT_TRUE(WaitUntilStopped(*player_));
  // Resetting makes the upkeep run its checks on this call.
  client::ResetSoundUpkeep();
  client::RunSoundUpkeep();
  EXPECT_EQ(player_->GetCurrentTrack(), 3) << "the end check ran and the endless track plays again";
}

TEST(SoundUpkeepTest, FinishedSamplesAreRecycledEvery150Ms) {
  platform::VirtualClock clock(5000);
  cDigitalAudio audio(client::MakeSoundOutput("recording"));
  ASSERT_TRUE(audio.Open());
  client::gDigitalAudio = &audio;
  client::ResetSoundUpkeep();
  // A bare RIFF header is enough for the recording output to take the sample.
  const uint8_t data[] = {'R', 'I', 'F', 'F', 0};
  auto playAndEnd = [&](int32_t serial) {
    audio.PlaySample(data, serial, 127, 64, 1, sizeof data);
    // Ends all 16 handles, so whichever one the sample took is finished.
    for (int handle = 0; handle < 16; ++handle) audio.Output()->EndSample(handle);
  };
  playAndEnd(1);
  // Just after a reset the upkeep is due at once: this run at 5000 recycles, and the next is due
  // at 5150.
  client::RunSoundUpkeep();
  EXPECT_EQ(audio.PlayingCount(), 0u);
  playAndEnd(2);
  // At 5149, one millisecond short, the finished sample stays counted as playing.
  clock.Advance(149);
  client::RunSoundUpkeep();
  EXPECT_EQ(audio.PlayingCount(), 1u) << "not yet due";
  clock.Advance(1);
  client::RunSoundUpkeep();
  EXPECT_EQ(audio.PlayingCount(), 0u);
  client::gDigitalAudio = nullptr;
}

}  // namespace
