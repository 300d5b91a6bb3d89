// The game's movies and PlayMovie's numbers.
#include "client/play/movie_playback.h"

#include <memory>

#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/display/display.h"
#include "engine/sound/movie_stream.h"

namespace client {
namespace {

// Only one stream exists at a time. Each PlayMovieData replaces it.
std::unique_ptr<engine::cMovieStream> gMovie;

// An inclusive range of movie numbers is mapped to consecutive bank entries from FirstEntry.
// ExpansionOnly numbers need the world's expansion, and State is stored in gMovieState when the
// movie starts.
struct sMovieNumber {
  int First, Last;
  engine::cBANKREAD** Bank;
  int FirstEntry;
  bool ExpansionOnly;
  uint8_t State;
};

// Number 5 gives end-bank entry 1, number 18 gives plus-bank entry 1+18-16 = 3, and number 23
// gives plus-bank entry 7.
constexpr sMovieNumber kMovieNumbers[] = {
    {0, 1, &gMovieLogoBank, 0, false, kMovieStateNothingAfter},
    {2, 3, &gMovieStaffBank, 0, false, kMovieStateNothingAfter},
    {4, 15, &gMovieEndBank, 0, false, kMovieStateNothingAfter},
    {16, 21, &gMoviePlusBank, 1, true, kMovieStateExpansion},
    {22, 22, &gMoviePlusBank, 0, true, kMovieStateNothingAfter},
    {23, 23, &gMoviePlusBank, 7, true, kMovieStateFinal},
};

}  // namespace

void PlayMovieData(const void* data, uint32_t size) {
  // The flag is set and a stream made even without data or when Open fails, so IsMovieOpen reports
  // true until MovieStep or CloseMovie clears it.
  gMoviePlaying = 1;
  gMovie = std::make_unique<engine::cMovieStream>();
  if (!data) {
    ShellLog("movie: no data");
    return;
  }
  if (!gMovie->Open(data, size)) ShellLog("movie: %s", gMovie->Error().c_str());
}

// 0 means no movie or a step that has not finished. When Step returns true, the stream is released
// and 1 returned.
int MovieStep() {
  if (!gMovie) return 0;
  if (!gMovie->Step()) return 0;
  gMovie.reset();
  return 1;
}

void MoviePause(int pause) {
  if (gMovie) gMovie->Pause(pause != 0);
}

bool IsMovieOpen() {
  return gMovie != nullptr;
}

void CloseMovie() {
  gMovie.reset();
}

// The first range holding the number is used. Every matched number returns 1, even if nothing
// plays. Only numbers outside all ranges return 0, after clearing gMoviePlaying.
int PlayMovie(int number) {
  for (const sMovieNumber& movie : kMovieNumbers) {
    if (number < movie.First || number > movie.Last) continue;
    // Without the expansion these numbers play nothing; the flag is cleared so the loop does not wait for
    // a movie that never runs.
    if (movie.ExpansionOnly && !(gGameWorld && gGameWorld->Expansion)) {
      gMoviePlaying = 0;
      return 1;
    }
    // Movies play at 640x480, so any other display width is reset first.
    if (engine::gDisplayObj && engine::gDisplayObj->Width != 640) engine::SetScreenSize(640, 480);
    gMovieState = movie.State;
    const uint32_t entry = static_cast<uint32_t>(movie.FirstEntry + number - movie.First);
    void* data = *movie.Bank ? (*movie.Bank)->GetEntry(entry, engine::kBankUnpack) : nullptr;
    PlayMovieData(data, data ? engine::BlockSize(data) : 0);
    // The unpacked entry is freed once PlayMovieData returns.
    if (data) engine::BlockFree(data);
    return 1;
  }
  gMoviePlaying = 0;
  return 0;
}

}  // namespace client
