// The movie player stand-in: AVI durations, states and end timing on the engine clock.
#include "engine/sound/movie_player.h"

#include <algorithm>
#include <cstring>

#include "engine/display/error_box.h"
#include "engine/files/file.h"
#include "engine/files/riff_chunks.h"
#include "platform/clock.h"

namespace engine {
namespace {

constexpr uint32_t kStateBits = 0xFF00 & ~kMovieOpen;

// The duration in seconds from the main header of an AVI file ("hdrl" list, "avih" chunk: microseconds per
// frame at 0, frame count at 16); false for anything else.
bool ReadAviDuration(const char* fileName, double* seconds) {
  cFILE file(fileName, kFileReadOnly | kFileOpenExisting);
  const auto* image = file.IsOpen() ? static_cast<const uint8_t*>(file.Map(0)) : nullptr;
  const auto size = static_cast<uint64_t>(file.GetSize());
  if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "AVI ", 4) != 0) {
    return false;
  }
  const uint64_t end = std::min<uint64_t>(size, 8 + uint64_t{ReadLittle32(image + 4)});
  sRiffChunk list{};
  uint64_t at = 12;
  // The header list is the "LIST" chunk of type "hdrl".
  while (FindRiffChunk(image, at, end, "LIST", &list)) {
    const uint64_t listEnd = std::min<uint64_t>(end, list.offset + list.size);
    sRiffChunk header{};
    if (list.offset + 4 <= listEnd && std::memcmp(image + list.offset, "hdrl", 4) == 0 &&
        FindRiffChunk(image, list.offset + 4, listEnd, "avih", &header) && header.size >= 20 &&
        header.offset + 20 <= listEnd) {
      *seconds = static_cast<double>(ReadLittle32(image + header.offset)) *
                 static_cast<double>(ReadLittle32(image + header.offset + 16)) / 1e6;
      return true;
    }
    at = list.offset + list.size + (list.size & 1u);
  }
  return false;
}

}  // namespace

int32_t gModalLoop = 0;
cMOVIE* cMOVIE::firstMovie = nullptr;
int cMOVIE::movieCount = 0;

cMOVIE::cMOVIE(void* ownerIn, const char* fileName, uint32_t openingFlags) : owner(ownerIn) {
  Open(fileName, openingFlags);
}

cMOVIE::cMOVIE(int xIn, int yIn, int widthIn, int heightIn, void* ownerIn, const char* fileName,
               uint32_t openingFlags)
    : x(xIn), y(yIn), width(widthIn), height(heightIn), owner(ownerIn) {
  Open(fileName, openingFlags);
}

void cMOVIE::Open(const char* fileName, uint32_t openingFlags) {
  next = firstMovie;
  if (next) next->previous = this;
  firstMovie = this;
  ++movieCount;
  if (!fileName || !ReadAviDuration(fileName, &duration)) return;
  flags = (openingFlags & kMovieOpeningFlags) | kMovieOpen | kMovieMayPlay | kMovieStopped;
  AddExitCallback(&DeleteAllMovies);  // movies still open at shutdown are closed by the exit list
  // Kept by this movie, so a clock that goes first leaves it alone.
  timer_ = new cEVENT(&cMOVIE::OnTick, kEventOwnerKept);
  timer_->user = this;
  if (flags & kMoviePlayNow) Play();
}

cMOVIE::~cMOVIE() {
  flags &= ~kMovieDeleteWhenStopped;
  Stop();
  (previous ? previous->next : firstMovie) = next;
  if (next) next->previous = previous;
  --movieCount;
  delete timer_;
}

int cMOVIE::GetState() const {
  if (!(flags & kMovieOpen)) return kMovieStateNotOpen;
  if (flags & kMoviePlaying) return kMovieStatePlaying;
  if (flags & kMoviePaused) return kMovieStatePaused;
  return kMovieStateStopped;
}

void cMOVIE::SetState(uint32_t state) {
  flags = (flags & ~kStateBits) | state;
}

double cMOVIE::GetPosition() const {
  if (!(flags & kMovieOpen)) return 0;
  if (!(flags & kMoviePlaying)) return runFrom_;
  const uint32_t elapsed = platform::TimeMilliseconds() - runSince_;
  return std::min(duration, runFrom_ + elapsed / 1000.0 * rate_);
}

void cMOVIE::SetPosition(double seconds) {
  if (!(flags & kMovieOpen)) return;
  runFrom_ = std::clamp(seconds, 0.0, duration);
  runSince_ = platform::TimeMilliseconds();
}

double cMOVIE::GetRate() const {
  return (flags & kMovieOpen) ? rate_ : 1.0;
}

void cMOVIE::SetRate(double rate) {
  if (!(flags & kMovieOpen) || !(rate > 0)) return;  // the graph takes no rate of 0 or below
  runFrom_ = GetPosition();
  runSince_ = platform::TimeMilliseconds();
  rate_ = rate;
}

void cMOVIE::Run() {
  runSince_ = platform::TimeMilliseconds();
  timer_->Enable();
  SetState(kMoviePlaying | kMovieMayPause | kMovieMayStop);
}

int cMOVIE::Play() {
  if (!(flags & kMovieMayPlay)) return GetState();
  if (duration - GetPosition() < 1.0) runFrom_ = 0;
  Run();
  return GetState();
}

int cMOVIE::Pause() {
  if (!(flags & kMovieMayPause)) return GetState();
  runFrom_ = GetPosition();
  timer_->Disable();
  SetState(kMoviePaused | kMovieMayPlay | kMovieMayStop);
  return GetState();
}

int cMOVIE::Resume() {
  if (flags & kMoviePaused) Run();
  return GetState();
}

int cMOVIE::Stop() {
  if (!(flags & kMovieMayStop)) return GetState();
  timer_->Disable();
  runFrom_ = 0;
  SetState(kMovieStopped | kMovieMayPlay | kMovieMayPause);
  if (endCallback) endCallback(this);
  if (flags & kMovieDeleteWhenStopped) {
    delete this;
    return kMovieStateNotOpen;
  }
  return GetState();
}

uint32_t cMOVIE::OnTick(cEVENT* event) {
  auto* movie = static_cast<cMOVIE*>(event->user);
  if (!(movie->flags & kMoviePlaying) || movie->GetPosition() < movie->duration) return 0;
  if (movie->flags & kMovieLoop) {
    movie->runFrom_ = 0;
    movie->Run();
  } else {
    movie->Stop();
  }
  return 0;
}

void DeleteAllMovies() {
  while (cMOVIE::firstMovie) delete cMOVIE::firstMovie;
}

}  // namespace engine
