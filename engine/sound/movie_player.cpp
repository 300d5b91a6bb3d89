// The movie player: movie files decoded by the movie stream and shown at the movie's time on the engine
// clock.
#include "engine/sound/movie_player.h"

#include <algorithm>

#include "engine/display/display.h"
#include "engine/display/error_box.h"
#include "engine/display/message_hooks.h"
#include "engine/display/mouse.h"
#include "engine/files/file.h"
#include "engine/sound/movie_stream.h"
#include "platform/clock.h"
#include "platform/display_surface.h"

namespace engine {
namespace {

// Takes the state bits as the high byte without the open bit. SetState replaces only these,
// keeping the open bit and the opening flags.
constexpr uint32_t kStateBits = 0xFF00 & ~kMovieOpen;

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
  // The movie joins the head of the list before opening can fail, so the destructor always unlinks
  // it.
  next = firstMovie;
  if (next) next->previous = this;
  firstMovie = this;
  ++movieCount;
  if (gDisplayObj) gDisplayObj->FlipToGdi();  // the screen goes to the desktop while movies are open
  if (!fileName) return;
  cFILE file(fileName, kFileReadOnly | kFileOpenExisting);
  const void* view = file.IsOpen() ? file.Map(0) : nullptr;
  const int64_t size = file.GetSize();
  // On a missing, empty or oversized file, the movie stays listed without a stream, and kMovieOpen
  // stays unset.
  if (!view || size <= 0 || size > UINT32_MAX) return;
  auto stream = std::make_unique<cMovieStream>();
  if (!stream->Open(view, static_cast<uint32_t>(size))) return;
  stream_ = std::move(stream);
  duration = stream_->Duration();
  // Flags are rebuilt here: the masked opening flags plus open, may-play and stopped.
  flags = (openingFlags & kMovieOpeningFlags) | kMovieOpen | kMovieMayPlay | kMovieStopped;
  AddExitCallback(&DeleteAllMovies);  // movies still open at shutdown are closed by the exit list
  // Kept by this movie, so a clock that goes first leaves it alone.
  timer_ = new cEVENT(&cMOVIE::OnTick, kEventOwnerKept);
  timer_->user = this;
  hook_ = new cMESSAGE(this, &cMOVIE::OnMessage, 0);
  if (gDisplayObj) gDisplayObj->DrawOverPrimary = &cMOVIE::DrawOverPrimary;
  // kMoviePlayNow starts playback as soon as the timer and hook exist.
  if (flags & kMoviePlayNow) Play();
}

cMOVIE::~cMOVIE() {
  // Cleared first, so the Stop below cannot delete this movie again from inside its destructor.
  flags &= ~kMovieDeleteWhenStopped;
  Stop();
  (previous ? previous->next : firstMovie) = next;
  if (next) next->previous = previous;
  --movieCount;
  delete hook_;
  delete timer_;
  // The drawing hook is removed only when the last movie leaves.
  if (gDisplayObj && !firstMovie) gDisplayObj->DrawOverPrimary = nullptr;
  if (gDisplayObj) gDisplayObj->RestoreSurfaces();
}

uint32_t cMOVIE::FramesShown() const {
  return stream_ ? stream_->FramesShown() : 0;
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
  // Outside play, the position stays frozen at runFrom_.
  if (!(flags & kMoviePlaying)) return runFrom_;
  const uint32_t elapsed = platform::TimeMilliseconds() - runSince_;
  // For example, runFrom_ 2.0 s, 1500 ms elapsed and rate 2 give 5.0 s, capped at duration.
  // Unsigned subtraction keeps elapsed correct across a counter wrap.
  return std::min(duration, runFrom_ + elapsed / 1000.0 * rate_);
}

void cMOVIE::SetPosition(double seconds) {
  if (!(flags & kMovieOpen)) return;
  // The stream decodes from the start up to the new position on the next pass.
  Rewind();
  // The clock is rebased at the clamped position; the stream itself restarts from 0.
  runFrom_ = std::clamp(seconds, 0.0, duration);
  runSince_ = platform::TimeMilliseconds();
}

double cMOVIE::GetRate() const {
  return (flags & kMovieOpen) ? rate_ : 1.0;
}

void cMOVIE::SetRate(double rate) {
  if (!(flags & kMovieOpen) || !(rate > 0)) return;  // the graph takes no rate of 0 or below
  // The current position is taken before the rate changes, so time already run keeps its old rate.
  runFrom_ = GetPosition();
  runSince_ = platform::TimeMilliseconds();
  rate_ = rate;
}

void cMOVIE::Rewind() {
  // Reached only on an opened movie; open, may-play and may-stop are set only after a stream
  // exists.
  stream_->Rewind();
  runFrom_ = 0;
  runSince_ = platform::TimeMilliseconds();
}

void cMOVIE::ShowCursor(bool show) {
  // The cursor is changed only for movies opened with kMovieHideCursor.
  if (!(flags & kMovieHideCursor) || !gMouseObj) return;
  if (show) {
    gMouseObj->Enable(kMouseShown);
  } else {
    gMouseObj->Disable(kMouseShown);
  }
}

void cMOVIE::Run() {
  runSince_ = platform::TimeMilliseconds();
  timer_->Enable();
  ShowCursor(false);
  SetState(kMoviePlaying | kMovieMayPause | kMovieMayStop);
}

int cMOVIE::Play() {
  if (!(flags & kMovieMayPlay)) return GetState();
  // Less than a second from the end, playing starts over. For example, duration 30 at position
  // 29.5 rewinds.
  if (duration - GetPosition() < 1.0) Rewind();
  Run();
  return GetState();
}

int cMOVIE::Pause() {
  if (!(flags & kMovieMayPause)) return GetState();
  // The position is frozen before the timer stops, so a resume continues from here.
  runFrom_ = GetPosition();
  timer_->Disable();
  ShowCursor(true);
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
  ShowCursor(true);
  Rewind();
  SetState(kMovieStopped | kMovieMayPlay | kMovieMayPause);
  // endCallback runs on each stop, including the natural end and destruction.
  if (endCallback) endCallback(this);
  if (flags & kMovieDeleteWhenStopped) {
    // After a self-delete the caller must not touch the movie; the not-open state tells it so.
    delete this;
    return kMovieStateNotOpen;
  }
  return GetState();
}

void cMOVIE::Place(int* left, int* top, int* placeWidth, int* placeHeight) const {
  *left = x;
  *top = y;
  *placeWidth = width;
  *placeHeight = height;
  platform::DisplaySurface* surface = gDisplayObj ? gDisplayObj->GetSurface(0) : nullptr;
  // Filling the window replaces only the size with that of surface 0; x and y are kept.
  if ((flags & kMovieFillWindow) && surface) {
    *placeWidth = static_cast<int>(surface->width());
    *placeHeight = static_cast<int>(surface->height());
  }
}

void cMOVIE::ShowDueFrame() {
  if (!(flags & kMoviePlaying)) return;
  cMovieStream::sPlace place;
  Place(&place.x, &place.y, &place.width, &place.height);
  // The movie time runs on past the header's duration until the last frame has shown.
  const double at = runFrom_ + (platform::TimeMilliseconds() - runSince_) / 1000.0 * rate_;
  // The time is clamped into the range a uint32_t of milliseconds can hold.
  const auto ms = static_cast<uint32_t>(std::clamp(at * 1000.0, 0.0, 4.0e9));
  // A true result ends the pass: a looping movie restarts from 0, others stop.
  if (!stream_->ShowUntil(ms, place)) return;
  if (flags & kMovieLoop) {
    Rewind();
    Run();
  } else {
    Stop();
  }
}

uint32_t cMOVIE::OnTick(cEVENT* event) {
  static_cast<cMOVIE*>(event->user)->ShowDueFrame();
  return 0;
}

void cMOVIE::DrawOverPrimary(platform::DisplaySurface& primary) {
  for (cMOVIE* movie = firstMovie; movie; movie = movie->next) {
    // Only movies with a stream that are playing or paused are drawn again over the primary
    // surface.
    if (!movie->stream_ || !(movie->flags & (kMoviePlaying | kMoviePaused))) continue;
    cMovieStream::sPlace place;
    movie->Place(&place.x, &place.y, &place.width, &place.height);
    movie->stream_->ShowAgain(place, &primary);
  }
}

intptr_t cMOVIE::OnMessage(void* user, platform::Window*, uint32_t message, uintptr_t wparam, intptr_t) {
  auto* movie = static_cast<cMOVIE*>(user);
  // A movie that never opened ignores messages, so stream_ is present in every case below.
  if (!(movie->flags & kMovieOpen)) return 0;
  cMovieStream::sPlace place;
  movie->Place(&place.x, &place.y, &place.width, &place.height);
  switch (message) {
    case platform::WM_SIZE:
      // The picture follows the window's size when it fills it.
      if (movie->flags & kMovieFillWindow) movie->stream_->ShowAgain(place);
      return 0;
    case platform::WM_PAINT:
      movie->stream_->ShowAgain(place);
      // 1 reports the paint as handled, unlike size and activation.
      return 1;
    case platform::WM_ACTIVATEAPP:
      // The picture is shown again only when the application gains activation.
      if (wparam) movie->stream_->ShowAgain(place);
      return 0;
    case kMovieMessagePlace:
      movie->stream_->ShowAgain(place);
      return 1;
    case kMovieMessageEvents:
      movie->ShowDueFrame();  // may stop the movie, and delete it
      return 1;
    default:
      return 0;
  }
}

void DeleteAllMovies() {
  while (cMOVIE::firstMovie) delete cMOVIE::firstMovie;
}

}  // namespace engine
