// The play-state block of a saved game: the play interface's words, the kick votes, the players' results
// and the waiting game events, after the world's own data in the open save stream.
#pragma once

#include <cstdint>
#include <vector>

#include "client/dialogs/play_ui_state.h"
#include "client/info/player_results.h"
#include "localserver/economy/kick_votes.h"

namespace client {

struct sPlayStateImage {
  struct sEvent {
    int32_t Step, Seat, Kind, Sub, Value, Second;
  };
  // The game hours carried over into a game made from the slot: those of the saved game and of the games
  // it was loaded from.
  int32_t HourOffset = 0;
  int32_t HourMark = 0, Phase = 0, PhaseHold = 0;
  sPlayUiState Ui;
  std::vector<localserver::sKickVote> Votes;
  std::vector<sPlayerResult> Results;
  std::vector<sEvent> Events;
};

// The running play interface's state.
void CapturePlayState(sPlayStateImage* image);
// Writes or reads the block; reading refuses (false) counts and values out of range and changes nothing
// outside the image.
bool TransferPlayState(sPlayStateImage* image, bool saving);
// Puts a read block into the play interface.
void ApplyPlayState(const sPlayStateImage& image);

}  // namespace client
