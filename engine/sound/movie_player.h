// The movie player (cMOVIE): a movie file decoded by the engine's movie stream and shown in the game
// window's primary surface at the movie's time on the engine clock, with its states, position, rate and end
// callback.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/sys_event.h"
#include "platform/window_messages.h"

namespace platform {
class DisplaySurface;
}

namespace engine {

class cMESSAGE;
class cMOVIE;
class cMovieStream;
using MovieEndCallback = void (*)(cMOVIE* movie);

// Flags given at opening.
constexpr uint32_t kMoviePlayNow = 0x1;
constexpr uint32_t kMovieLoop = 0x2;
constexpr uint32_t kMovieHideCursor = 0x4;
constexpr uint32_t kMovieFillWindow = 0x8;
constexpr uint32_t kMovieDeleteWhenStopped = 0x10;
constexpr uint32_t kMovieOpeningFlags = 0x1F;
// State bits.
constexpr uint32_t kMoviePlaying = 0x100;
constexpr uint32_t kMoviePaused = 0x200;
constexpr uint32_t kMovieStopped = 0x400;
constexpr uint32_t kMovieMayPlay = 0x1000;
constexpr uint32_t kMovieMayPause = 0x2000;
constexpr uint32_t kMovieMayStop = 0x4000;
constexpr uint32_t kMovieOpen = 0x8000;

// The movie's own window messages: place the picture over the owner again; take the decoder's events.
constexpr uint32_t kMovieMessagePlace = platform::WM_USER + 101;
constexpr uint32_t kMovieMessageEvents = platform::WM_USER + 102;

// States answered.
constexpr int kMovieStateNotOpen = 0;
constexpr int kMovieStatePlaying = 1;
constexpr int kMovieStatePaused = 2;
constexpr int kMovieStateStopped = 3;

class cMOVIE {
 public:
  // In the whole owner window (null: the active window).
  cMOVIE(void* owner, const char* fileName, uint32_t flags);
  // At a rectangle of the owner window; a width or height of 0 keeps the movie's own.
  cMOVIE(int x, int y, int width, int height, void* owner, const char* fileName, uint32_t flags);
  // Stops the movie (its end callback runs when it was playing or paused) and unlinks it.
  ~cMOVIE();
  cMOVIE(const cMOVIE&) = delete;
  cMOVIE& operator=(const cMOVIE&) = delete;

  int GetState() const;
  int Play();
  int Pause();
  int Resume();
  // Runs the end callback; with kMovieDeleteWhenStopped the movie is deleted and 0 answered.
  int Stop();
  double GetPosition() const;  // seconds
  void SetPosition(double seconds);
  double GetRate() const;
  void SetRate(double rate);
  void SetEndCallback(MovieEndCallback callback) { endCallback = callback; }

  // The hook on the game window's messages: size changes, repaints, activation and the movie's own.
  static intptr_t OnMessage(void* user, platform::Window* window, uint32_t message, uintptr_t wparam,
                            intptr_t lparam);
  // Frames whose time has come since the movie was opened.
  uint32_t FramesShown() const;

  // The open movies.
  static cMOVIE* firstMovie;
  static int movieCount;

  double duration = 0;  // seconds
  uint32_t flags = 0;
  cMOVIE* next = nullptr;
  cMOVIE* previous = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  MovieEndCallback endCallback = nullptr;
  void* owner = nullptr;

 private:
  void Open(const char* fileName, uint32_t openingFlags);
  void Run();
  void SetState(uint32_t state);
  // Back to the movie's start.
  void Rewind();
  void ShowCursor(bool show);
  // The picture's place: over the whole window with kMovieFillWindow, else at (x, y) at the given size.
  void Place(int* left, int* top, int* placeWidth, int* placeHeight) const;
  // Shows the frame due now; at the end plays again (kMovieLoop) or stops.
  void ShowDueFrame();
  // On every clock pass while playing.
  static uint32_t OnTick(cEVENT* event);
  // The display's frames go under the movies: each playing or paused movie's picture again over the primary.
  static void DrawOverPrimary(platform::DisplaySurface& primary);

  std::unique_ptr<cMovieStream> stream_;
  cMESSAGE* hook_ = nullptr;
  cEVENT* timer_ = nullptr;
  double rate_ = 1.0;
  double runFrom_ = 0;     // position when the graph last started, or where it stands
  uint32_t runSince_ = 0;  // engine clock at that start
};

// Deletes every open movie (an exit function).
void DeleteAllMovies();

// The game's flag for its main loop: 1 while a movie plays modally for a script (the loop then ticks the
// clock after each burst of messages and does no idle work).
extern int32_t gModalLoop;

}  // namespace engine
