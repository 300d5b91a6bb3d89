// The game's music tracks.
#include "client/hud/jukebox.h"

#include "client/core/cd_player.h"
#include "client/core/startup_banks.h"
#include "client/hud/system_texts.h"

namespace client {

namespace {

// With tracks starting at kFirstGameTrack (2), this gives 12 game tracks, or 18 with the
// expansion.
constexpr int kLastTrack = 13;
constexpr int kLastExpansionTrack = 19;

bool InRange(int track, int last) {
  // Both ends are inclusive.
  return track >= kFirstGameTrack && track <= last;
}

}  // namespace

int LastGameTrack() {
  return IsExpansionInstalled() ? kLastExpansionTrack : kLastTrack;
}

int PreviousTrack(int current, int last) {
  if (!InRange(current, last)) return -1;
  // Wraps at the ends. With last 13: current 2 gives 13, current 7 gives 6, and current 1 gives
  // -1.
  return current == kFirstGameTrack ? last : current - 1;
}

int NextTrack(int current, int last) {
  if (!InRange(current, last)) return -1;
  // With last 13: current 13 wraps to 2, and current 14 gives -1.
  return current == last ? kFirstGameTrack : current + 1;
}

const char* TrackTitle(int track, int last) {
  if (!InRange(track, last)) return SystemText(eSystemText::kNoSong);
  // Track 2 takes the kFirstSong text itself, and track 3 the one after it.
  return SystemText(Offset(eSystemText::kFirstSong, static_cast<size_t>(track - kFirstGameTrack)));
}

int CurrentTrack() {
  // Gives -1 while no CD player exists.
  return gCdPlayer ? gCdPlayer->GetCurrentTrack() : -1;
}

}  // namespace client
