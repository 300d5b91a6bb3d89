// The CD audio player over a folder of music files.
#include "engine/sound/cd_audio.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/sound/mixer_volume.h"
#include "engine/sound/wave_file.h"

namespace engine {
namespace {

// Limits the file names to Track01.wav through Track99.wav.
constexpr int kMaxTracks = 99;
constexpr int32_t kLastTrackShortening = 15;  // the last track is listed this much shorter, as always

}  // namespace

cMCIPLAYER::cMCIPLAYER(const char* folder, uint32_t* outsideIn, uint32_t flagsIn)
    : flags(flagsIn & ~(kCdOpen | kCdPaused)), outside(outsideIn), output_(platform::AudioDevice::Shared()) {
  if (folder) {
    folder_ = folder;
    flags |= kCdOpen;
  }
}

cMCIPLAYER::~cMCIPLAYER() {
  ForgetDisc();
}

void cMCIPLAYER::SetOutside(bool repeating) {
  if (!outside) return;
  *outside = repeating ? (*outside | kCdRepeating) : (*outside & ~kCdRepeating);
}

void cMCIPLAYER::ForgetDisc() {
  // Releasing the voice, pieces, files and table here makes the next HasDisc read the folder
  // again.
  voice_.reset();  // before the track views it plays from
  pieces_.clear();
  files_.clear();
  table.reset();
}

bool cMCIPLAYER::HasDisc() {
  // With the door open or no folder, there is no disc even when a table is cached.
  if (!(flags & kCdOpen) || doorOpen_) return false;
  if (table) return true;
  // The disc ends before the first track file that is missing or cannot be played.
  auto read = std::make_unique<sCdTrackTable>();
  int32_t start = 0;
  for (int number = 1; number <= kMaxTracks; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "Track%02d.wav", number);
    // The folder and the file name are joined with a backslash.
    auto file = std::make_unique<cFILE>((folder_ + "\\" + name).c_str(), kFileReadOnly | kFileOpenExisting);
    const auto* image = file->IsOpen() ? static_cast<const uint8_t*>(file->Map(0)) : nullptr;
    sWaveLayout layout{};
    if (!image || ParseWaveImage(image, static_cast<size_t>(file->GetSize()), &layout) != kWaveOk) break;
    sWaveFormat format{};
    ReadWaveFormat(image, layout, &format);
    const platform::PcmFormat pcm{format.samplesPerSecond, format.channels, format.bitsPerSample};
    if (format.formatTag != kWaveFormatPcm || !pcm.Supported()) break;
    // Track length in milliseconds comes from whole frames. For example, with a 4-byte frame at
    // 44100 per second, 1,764,000 data bytes give 441,000 frames and 10000 ms.
    const uint64_t length = uint64_t{layout.dataSize / pcm.FrameBytes()} * 1000u / pcm.rate;
    // A track whose end would pass INT32_MAX milliseconds ends the disc at the track before it.
    if (start + length > INT32_MAX) break;
    read->tracks.push_back({start, static_cast<int32_t>(length)});
    files_.push_back(
        {std::move(file), pcm, image + layout.dataOffset, layout.dataSize, pcm.rate * pcm.FrameBytes()});
    start += static_cast<int32_t>(length);
  }
  // Without any track, table stays null, so each later call scans the folder again.
  if (read->tracks.empty()) {
    files_.clear();
    return false;
  }
  sCdTrack& last = read->tracks.back();
  // Only the listed length is shortened. The file data keeps its full size, and StartRange
  // measures track ends from the data.
  last.length = std::max(last.length - kLastTrackShortening, 0);
  read->count = static_cast<int32_t>(read->tracks.size());
  // The first track starts at 0 here, so total is the end of the shortened last track.
  read->total = last.start + last.length - read->tracks.front().start;
  table = std::move(read);
  return true;
}

const sCdTrackTable* cMCIPLAYER::GetTrackTable(int reload) {
  if (reload) ForgetDisc();
  return HasDisc() ? table.get() : nullptr;
}

void cMCIPLAYER::StartRange(int32_t from, int32_t to) {
  voice_.reset();
  pieces_.clear();
  std::vector<platform::PcmSegment> segments;
  uint64_t voiceBytes = 0;
  // One segment is built for each track that overlaps from to to, in track order, and they play
  // back to back as one voice.
  for (size_t i = 0; i < files_.size(); ++i) {
    const sTrackFile& track = files_[i];
    const int32_t trackStart = table->tracks[i].start;
    const int32_t begin = std::max(from, trackStart);
    const int64_t end =
        std::min<int64_t>(to, trackStart + int64_t{track.dataSize} * 1000 / track.bytesPerSecond);
    if (begin >= end) continue;
    const uint32_t frame = track.format.FrameBytes();
    auto bytesAt = [&](int64_t position) {
      const uint64_t bytes = static_cast<uint64_t>(position - trackStart) * track.bytesPerSecond / 1000u;
      // The offset is rounded down to a whole frame and capped at the data size. For example, 2500
      // ms into a 176400 byte-per-second track gives 441000 bytes.
      return std::min<uint64_t>(bytes / frame * frame, track.dataSize);
    };
    const uint64_t first = bytesAt(begin);
    const uint64_t last = bytesAt(end);
    segments.push_back({track.format, track.data + first, static_cast<uint32_t>(last - first)});
    // Each piece records where its bytes begin in the voice and where that is on the disc, so
    // positions can be mapped both ways.
    pieces_.push_back({voiceBytes, begin, track.bytesPerSecond});
    voiceBytes += last - first;
  }
  // Without an output device no voice is made, and later calls check voice_ before using it.
  if (output_) voice_ = output_->Mixer().NewVoice(std::move(segments), platform::AudioLine::kMusic);
}

int32_t cMCIPLAYER::VoicePosition() const {
  // Without a voice, the position reads as the start of the range.
  if (!voice_ || pieces_.empty()) return rangeStart;
  const uint64_t bytes = voice_->Position();
  auto piece =
      std::find_if(pieces_.rbegin(), pieces_.rend(), [&](const sPiece& p) { return p.byteStart <= bytes; });
  const int64_t position =
      piece->position + static_cast<int64_t>((bytes - piece->byteStart) * 1000u / piece->bytesPerSecond);
  return static_cast<int32_t>(std::min<int64_t>(position, rangeEnd));
}

void cMCIPLAYER::SeekVoice(int32_t position) {
  if (!voice_ || pieces_.empty()) return;
  auto piece =
      std::find_if(pieces_.rbegin(), pieces_.rend(), [&](const sPiece& p) { return p.position <= position; });
  // A position before the first piece maps to that piece, and the offset into it is clamped to 0.
  if (piece == pieces_.rend()) piece = std::prev(pieces_.rend());
  const int64_t into = std::max<int64_t>(int64_t{position} - piece->position, 0);
  voice_->SetPosition(piece->byteStart + static_cast<uint64_t>(into) * piece->bytesPerSecond / 1000u);
}

int cMCIPLAYER::GetStatus() {
  if (!HasDisc()) {
    // When the disc is lost, the repeating bit and pause are cleared and the table dropped, so the
    // folder is read again next time.
    SetOutside(false);
    flags &= ~kCdPaused;
    ForgetDisc();
    return kCdNoDisc;
  }
  // Adds the passes the voice finished since the last resume to those counted before it.
  if (voice_) playCounter = passesBefore_ + voice_->CompletedPasses();
  if (voice_ && voice_->IsPlaying()) {
    lastStatus = kCdPlaying;
  } else if (flags & kCdPaused) {
    lastStatus = kCdPausedStatus;
  } else {
    SetOutside(false);  // any repeating play has ended
    lastStatus = kCdStopped;
  }
  return lastStatus;
}

int cMCIPLAYER::PlayTrack(int track, int repeatCount) {
  if (!HasDisc()) return kCdNoDisc;
  if (!(flags & kCdMusicEnabled)) return kCdStopped;
  // A track outside 1 ... count starts nothing and only reports the status.
  if (track < 1 || track > table->count) return GetStatus();
  const sCdTrack& entry = table->tracks[static_cast<size_t>(track - 1)];
  return PlayRange(entry.start, entry.length, repeatCount);
}

int cMCIPLAYER::PlayRange(int from, int length, int repeatCount) {
  if (!HasDisc()) return kCdNoDisc;
  if (!(flags & kCdMusicEnabled)) return kCdStopped;
  const int64_t first = table->tracks.front().start;
  const int64_t end = first + table->total;
  // Length -1 runs to the end of the disc, and longer ranges are cut there. For example, first 0,
  // total 60000, from 50000 and length 20000 give to = 60000.
  const int64_t to = std::min<int64_t>(length == -1 ? end : int64_t{from} + length, end);
  if (from < first || from >= end || to <= from) return GetStatus();  // refused by the drive
  rangeStart = from;
  rangeEnd = static_cast<int32_t>(to);
  playCounter = 0;
  passesBefore_ = 0;
  // -1 repeats without practical end (INT_MAX). 0 or any negative count other than -1 plays once.
  repeat = repeatCount == -1 ? INT_MAX : std::max(repeatCount, 1);
  flags &= ~kCdPaused;
  StartRange(rangeStart, rangeEnd);
  if (voice_) voice_->Play(static_cast<uint32_t>(repeat));
  // The outside word's repeating bit is set only for two or more plays.
  SetOutside(repeat >= 2);
  return GetStatus();
}

int cMCIPLAYER::Stop() {
  if (!HasDisc()) return kCdNoDisc;
  // A paused drive's voice is moved back to the pause point, so a stopped position read from the
  // voice matches it.
  if (flags & kCdPaused) SeekVoice(pausedAt);
  if (voice_) voice_->Stop();
  flags &= ~kCdPaused;
  SetOutside(false);
  return GetStatus();
}

int cMCIPLAYER::Pause() {
  if (!HasDisc()) return kCdNoDisc;
  // A playing status implies a voice exists, so voice_ can be stopped without a check.
  if (GetStatus() == kCdPlaying) {
    pausedAt = VoicePosition();
    voice_->Stop();
    flags |= kCdPaused;
    SetOutside(false);
  }
  return GetStatus();
}

int cMCIPLAYER::Resume() {
  if (!HasDisc()) return kCdNoDisc;
  if ((flags & kCdPaused) && voice_) {
    SeekVoice(pausedAt);
    // The remaining plays are repeat minus those done, at least 1. For example, repeat 3 with
    // playCounter 1 plays 2 more. passesBefore_ keeps the count GetStatus adds to.
    passesBefore_ = playCounter;
    voice_->Play(static_cast<uint32_t>(std::max<int64_t>(int64_t{repeat} - playCounter, 1)));
    flags &= ~kCdPaused;
    SetOutside(repeat > 1);
  }
  return GetStatus();
}

int cMCIPLAYER::Seek(int position) {
  if (!HasDisc()) return kCdNoDisc;
  const int64_t first = table->tracks.front().start;
  // A position off the disc changes nothing and returns 0. The exact end of the disc is accepted.
  if (position < first || position > first + table->total) return 0;
  int status = GetStatus();
  // Seeking outside the current range while playing or paused stops the drive first.
  if (status != kCdStopped && (position < rangeStart || position > rangeEnd)) status = Stop();
  if (status == kCdPlaying) {
    SeekVoice(position);
    return 1;
  }
  if (status == kCdPausedStatus) pausedAt = position;
  if (position >= rangeStart && position <= rangeEnd) {
    SeekVoice(position);
  } else {
    // A position outside the last range cannot be expressed in the voice, so the voice is dropped
    // and stoppedAt_ records the position.
    voice_.reset();  // a stopped drive parked outside the last range
    pieces_.clear();
  }
  stoppedAt_ = position;
  return 1;
}

int cMCIPLAYER::GetPosition() {
  switch (GetStatus()) {
    case kCdNoDisc:
      return 0;
    case kCdPausedStatus:
      return pausedAt;
    default:
      // A stopped drive without a voice reports the position last sought.
      return voice_ ? VoicePosition() : stoppedAt_;
  }
}

int cMCIPLAYER::GetCurrentTrack() {
  // GetPosition runs first because its GetStatus call may drop the table when the disc is gone.
  const int position = GetPosition();
  if (!table) return 0;
  int track = 1;
  while (track < table->count && table->tracks[static_cast<size_t>(track)].start <= position) ++track;
  return track;
}

int cMCIPLAYER::OpenDoor() {
  if (!(flags & kCdOpen)) return 0;
  ForgetDisc();
  // While the door is open HasDisc fails. CloseDoor only clears this, so the next query reads the
  // folder again.
  doorOpen_ = true;
  flags &= ~kCdPaused;
  SetOutside(false);
  return 1;
}

int cMCIPLAYER::CloseDoor() {
  if (!(flags & kCdOpen)) return 0;
  doorOpen_ = false;
  flags &= ~kCdPaused;
  SetOutside(false);
  return 1;
}

void cMCIPLAYER::SetVolume(int volume) {
  if (flags & kCdNoMixer) return;
  // Volume is clamped to 0 ... 100 and passed on a scale of 100.
  SetMixerVolume(std::clamp(volume, 0, 100), kMixerSourceCdAudio, kMixerSpeakers, 100);
}

int cMCIPLAYER::GetVolume() {
  // -1 tells the caller that no mixer is used.
  if (flags & kCdNoMixer) return -1;
  return GetMixerVolume(kMixerSourceCdAudio, kMixerSpeakers, 100);
}

}  // namespace engine
