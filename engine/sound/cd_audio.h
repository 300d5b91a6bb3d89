// The CD audio player (cMCIPLAYER). There is no CD drive here: the disc is a folder of music files
// "Track01.wav", "Track02.wav", ... played through our mixer's music line, with positions in milliseconds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/file.h"
#include "platform/audio_device.h"

namespace engine {

// Player flags.
constexpr uint32_t kCdOpen = 0x4;
constexpr uint32_t kCdPaused = 0x8;
constexpr uint32_t kCdMusicEnabled = 0x10;
constexpr uint32_t kCdNoMixer = 0x20;

// Bit 0 of the outside flags word: a repeating play runs.
constexpr uint32_t kCdRepeating = 0x1;

// Statuses.
constexpr int kCdNoDisc = 0;
constexpr int kCdPlaying = 1;
constexpr int kCdPausedStatus = 2;
constexpr int kCdStopped = 3;

struct sCdTrack {
  int32_t start;
  int32_t length;
};

// Tracks numbered from 1 (tracks[0] is track 1); total runs from the first track's start to the last's end.
struct sCdTrackTable {
  int32_t count = 0;
  int32_t total = 0;
  std::vector<sCdTrack> tracks;
};

class cMCIPLAYER {
 public:
  // Opens the "drive" on a folder (Windows-style allowed). outside may be null.
  cMCIPLAYER(const char* folder, uint32_t* outside, uint32_t flags = kCdMusicEnabled);
  ~cMCIPLAYER();
  cMCIPLAYER(const cMCIPLAYER&) = delete;
  cMCIPLAYER& operator=(const cMCIPLAYER&) = delete;

  int GetStatus();
  int PlayTrack(int track, int repeat);
  int PlayRange(int from, int length, int repeat);  // length -1: to the end of the disc
  int Stop();
  int Pause();
  int Resume();
  int Seek(int position);
  int GetPosition();
  int GetCurrentTrack();
  int OpenDoor();
  int CloseDoor();
  // The track table, read again when reload is nonzero; null without a disc.
  const sCdTrackTable* GetTrackTable(int reload);
  void SetVolume(int volume);  // 0-100 through the mixer's CD-audio line
  int GetVolume();

  uint32_t playCounter = 0;
  uint32_t flags = 0;
  uint32_t* outside = nullptr;
  std::unique_ptr<sCdTrackTable> table;
  int32_t pausedAt = 0;
  int32_t rangeStart = 0;
  int32_t rangeEnd = 0;
  int32_t repeat = 1;
  int lastStatus = kCdStopped;

 private:
  // A track file, mapped for as long as the table lives.
  struct sTrackFile {
    std::unique_ptr<cFILE> file;
    platform::PcmFormat format;
    const uint8_t* data;
    uint32_t dataSize;
    uint32_t bytesPerSecond;
  };
  // One piece of the playing range: the bytes of a track from a position on.
  struct sPiece {
    uint64_t byteStart;  // in the voice
    int32_t position;    // where it starts on the disc
    uint32_t bytesPerSecond;
  };

  bool HasDisc();
  void ForgetDisc();
  void SetOutside(bool repeating);
  void StartRange(int32_t from, int32_t to);
  int32_t VoicePosition() const;
  void SeekVoice(int32_t position);

  std::string folder_;
  bool doorOpen_ = false;
  int32_t stoppedAt_ = 0;      // where a stopped drive without a range stands
  uint32_t passesBefore_ = 0;  // plays counted before the last resume
  std::shared_ptr<platform::AudioDevice> output_;
  std::vector<sTrackFile> files_;
  std::vector<sPiece> pieces_;
  std::unique_ptr<platform::AudioVoice> voice_;
};

}  // namespace engine
