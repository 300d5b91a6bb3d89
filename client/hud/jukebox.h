// The CD tracks of the game's music: the system menu's track buttons, the jukebox and the song titles.
#pragma once

namespace client {

constexpr int kFirstGameTrack = 2;

// 13, or 19 in the expansion edition.
int LastGameTrack();
// The track before the current one (the last before the first); -1 for a track outside the game's.
int PreviousTrack(int current, int last);
// The track after the current one (the first after the last); -1 for a track outside the game's.
int NextTrack(int current, int last);
// The theme song of the track, or the text of no song.
const char* TrackTitle(int track, int last);
// The track now playing; -1 for none.
int CurrentTrack();

}  // namespace client
