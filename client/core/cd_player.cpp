// The CD music player.
#include "client/core/cd_player.h"

#include "client/core/game_options.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "engine/sound/cd_audio.h"
#include "platform/clock.h"

namespace client {
namespace {

// Track ends are timed on the program's clock: the game clock restarts when a game starts, and a track
// playing across that would never be checked again.
uint32_t Clock() {
  return platform::TimeMilliseconds();
}

}  // namespace

cCdPlayer* gCdPlayer = nullptr;

cCdPlayer::cCdPlayer() = default;

cCdPlayer::~cCdPlayer() {
  Close();
}

// Any open player is closed first. Letter -1 takes the letter from the index (index 0 gives 'A');
// otherwise the index comes from the letter.
bool cCdPlayer::Open(int driveIndex, int letter) {
  Close();
  if (letter == -1) {
    DriveIndex = driveIndex;
    DriveLetter = static_cast<uint8_t>('A' + driveIndex);
  } else {
    DriveLetter = static_cast<uint8_t>(letter);
    DriveIndex = letter - 'A';
  }
  // The tracks come from the Music folder, not from the drive chosen above.
  player_ = std::make_unique<engine::cMCIPLAYER>(kMusicFolder, nullptr);
  const engine::sCdTrackTable* table = player_->GetTrackTable(0);
  return table && table->count > 0;
}

void cCdPlayer::Close() {
  TrackStart = TrackEnd = 0;
  EndTime = 0;
  track_ = -1;
  if (player_) player_->Stop();
  player_.reset();
}

void cCdPlayer::Play(int track, int repeat) {
  if (!player_) return;
  const engine::sCdTrackTable* table = player_->GetTrackTable(0);
  if (!table || table->count == 0) return;
  // Track numbers past the table play the last track. Track 0 or below plays from the first
  // track's start to the last track's end.
  if (track > table->count) track = table->count;
  RepeatCount = repeat;
  // A negative repeat stores the count but starts nothing.
  if (repeat < 0) return;
  if (track <= 0) {
    TrackStart = table->tracks.front().start;
    TrackEnd = table->tracks.back().start + table->tracks.back().length;
  } else {
    const engine::sCdTrack& entry = table->tracks[static_cast<size_t>(track - 1)];
    TrackStart = entry.start;
    TrackEnd = entry.start + entry.length;
  }
  track_ = track;
  player_->PlayRange(TrackStart, TrackEnd - TrackStart, 1);
  // The end time is the clock now plus the range length; the two are added as the same unit.
  EndTime = Clock() + static_cast<uint32_t>(TrackEnd - TrackStart);
}

void cCdPlayer::Stop() {
  if (player_) player_->Stop();
  EndTime = 0;
}

void cCdPlayer::CheckEnd() {
  // Nothing is checked without a player or once the repeats are used up.
  if (!player_ || RepeatCount < 0) return;
  if (player_->GetStatus() != engine::kCdStopped) {
    // Still sounding: look again a second later.
    EndTime = RepeatCount > 0 ? EndTime + 1000 : Clock() + 1000;
    return;
  }
  // The track plays again; the last of n repeats leaves nothing more to check.
  player_->PlayRange(TrackStart, TrackEnd - TrackStart, 1);
  if (RepeatCount == 1) {
    RepeatCount = -1;
    EndTime = kCdNoEnd;
    return;
  }
  // A RepeatCount of 0 (endless) stays 0. For example, repeat 2 replays and drops to 1, and the
  // next end replays and sets -1.
  if (RepeatCount > 1) --RepeatCount;
  EndTime = Clock() + static_cast<uint32_t>(TrackEnd - TrackStart);
}

void cCdPlayer::SetVolume(int volume) {
  // The volume is scaled to 0-100 for the engine, for example 64 gives 64*100/127 = 50.
  if (volume < 0 || volume > 127) volume = 127;
  if (player_) player_->SetVolume(volume * 100 / 127);
}

int cCdPlayer::GetCurrentTrack() {
  // The result is -1 unless the engine reports playing, even after Play was called.
  return player_ && player_->GetStatus() == engine::kCdPlaying ? track_ : -1;
}

void PlayCdTrack(int track) {
  if (!gCdPlayer) return;
  if (!gGameOptions.MusicOn) {
    gCdPlayer->Stop();
    return;
  }
  // The track plays endlessly (repeat 0); if the same track is already playing, it is not
  // restarted.
  if (gCdPlayer->GetCurrentTrack() != track) gCdPlayer->Play(track, 0);
}

void ApplyVolumeOptions() {
  // A switched-off channel is set to volume 0 rather than stopped.
  if (gCdPlayer) gCdPlayer->SetVolume(gGameOptions.MusicOn ? gGameOptions.MusicVolume : 0);
  if (gSoundBank) gSoundBank->SetMasterVolume(gGameOptions.EffectsOn ? gGameOptions.EffectsVolume : 0);
}

}  // namespace client
