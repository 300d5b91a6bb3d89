// The game's movies: bank entries played into the primary page on the game clock, and PlayMovie's numbers.
#pragma once

#include <cstdint>

namespace client {

// Starts a movie from a bank entry held in memory (null: no data, the movie ends at the next step). Sets
// gMoviePlaying.
void PlayMovieData(const void* data, uint32_t size);
// One step: draws a frame when one is due. 1 when the movie has ended (it is then closed), else 0.
int MovieStep();
void MoviePause(int pause);
bool IsMovieOpen();
void CloseMovie();
// A movie by its number (0-23); 0 and gMoviePlaying cleared for a number that names none.
int PlayMovie(int number);

}  // namespace client
