// The CD music player (gCdPlayer): tracks of the data set's Music folder played through the engine's CD
// player, with the end of the track and its repeats checked on the program's clock; and the calls of the
// game.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class cMCIPLAYER;
}

namespace client {

constexpr uint32_t kCdNoEnd = 0xFFFFFFFFu;  // EndTime: never checked again
// The track of the front menus, and the expansion edition's.
constexpr int kMenuTrack = 14;
constexpr int kExpansionMenuTrack = 20;

class cCdPlayer {
 public:
  cCdPlayer();
  ~cCdPlayer();
  cCdPlayer(const cCdPlayer&) = delete;
  cCdPlayer& operator=(const cCdPlayer&) = delete;

  // letter -1: the drive of the index. True when the "disc" (the Music folder) holds tracks.
  bool Open(int driveIndex, int letter);
  void Close();
  // Track 0: the whole disc. repeat -1 no repeat, 0 endless, n n more times.
  void Play(int track, int repeat);
  void Stop();
  // Called once EndTime has passed.
  void CheckEnd();
  // 0-127; other values are 127.
  void SetVolume(int volume);
  int GetCurrentTrack();

  uint32_t EndTime = 0;  // platform::TimeMilliseconds; 0 none
  int32_t RepeatCount = -1;
  int32_t DriveIndex = 0;
  uint8_t DriveLetter = 255;
  int32_t TrackStart = 0;
  int32_t TrackEnd = 0;

 private:
  std::unique_ptr<engine::cMCIPLAYER> player_;
  int track_ = -1;
};

extern cCdPlayer* gCdPlayer;

// Music off stops the CD; else the track plays endlessly unless it already plays.
void PlayCdTrack(int track);
// The CD volume and the effects' master volume from the options.
void ApplyVolumeOptions();

}  // namespace client
