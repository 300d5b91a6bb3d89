// Natives 480-497: the CD audio player the host made (music on or off, volume, play, position, door and
// track table).
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/sound/cd_audio.h"

namespace engine {
namespace {

// Player: with no CD player on the host it fails the call with kIrErrorNoObject and still returns
// the null pointer, so every native below checks it and returns 0.
cMCIPLAYER* Player() {
  if (!gIrScript.cdPlayer) IrFail(kIrErrorNoObject);
  return gIrScript.cdPlayer;
}

uint32_t EnableMusic(const uint32_t*, uint32_t) {
  // Setting the flag only allows music again; nothing starts playing until a play native is
  // called.
  if (cMCIPLAYER* player = Player()) player->flags |= kCdMusicEnabled;
  return 0;
}

uint32_t DisableMusic(const uint32_t*, uint32_t) {
  cMCIPLAYER* player = Player();
  if (!player) return 0;
  player->flags &= ~kCdMusicEnabled;
  // Clearing the flag alone would leave a track already playing, so playback is stopped here as
  // well.
  player->Stop();
  return 0;
}

uint32_t SetVolume(const uint32_t* words, uint32_t count) {
  if (cMCIPLAYER* player = Player()) player->SetVolume(IrInt(words, count, 0));
  return 0;
}

// Do: one native for each player method that takes no arguments, chosen by the template argument;
// the int result is cast to uint32_t, so -1 reaches the script as 0xFFFFFFFF.
template <int (cMCIPLAYER::*kDo)()>
uint32_t Do(const uint32_t*, uint32_t) {
  cMCIPLAYER* player = Player();
  return player ? static_cast<uint32_t>((player->*kDo)()) : 0;
}

// (track, repeat count)
uint32_t PlayTrack(const uint32_t* words, uint32_t count) {
  cMCIPLAYER* player = Player();
  // Word 0 is the track and word 1 the repeat count; no player gives 0.
  return player ? static_cast<uint32_t>(player->PlayTrack(IrInt(words, count, 0), IrInt(words, count, 1))) : 0;
}

// (from, length, repeat count)
uint32_t PlayRange(const uint32_t* words, uint32_t count) {
  cMCIPLAYER* player = Player();
  if (!player) return 0;
  return static_cast<uint32_t>(
      player->PlayRange(IrInt(words, count, 0), IrInt(words, count, 1), IrInt(words, count, 2)));
}

uint32_t Seek(const uint32_t* words, uint32_t count) {
  cMCIPLAYER* player = Player();
  // Word 0 is the position passed to Seek; its result is returned cast like the others.
  return player ? static_cast<uint32_t>(player->Seek(IrInt(words, count, 0))) : 0;
}

uint32_t TrackCount(const uint32_t*, uint32_t) {
  cMCIPLAYER* player = Player();
  // Table 0 is the only track table read here; a missing player or table counts as 0 tracks.
  const sCdTrackTable* table = player ? player->GetTrackTable(0) : nullptr;
  return table ? static_cast<uint32_t>(table->count) : 0;
}

// (track, start variable, length variable): track 0 gives the first track's start and the whole length.
// 1 when the track exists.
uint32_t Track(const uint32_t* words, uint32_t count) {
  cMCIPLAYER* player = Player();
  const sCdTrackTable* table = player ? player->GetTrackTable(0) : nullptr;
  const uint32_t track = IrWord(words, count, 0);
  // Valid tracks are 1 to tracks.size(), plus 0: with 3 tracks, track 3 reads entry 2 and track 4
  // returns 0. The empty check stops track 0 from indexing an empty vector.
  if (!table || table->tracks.empty() || track > table->tracks.size()) return 0;
  const sCdTrack& entry = table->tracks[track ? track - 1 : 0];
  IrWriteInteger(IrWord(words, count, 1), entry.start);
  // Track 0 reads entry 0 for the start but writes table->total as the length.
  IrWriteInteger(IrWord(words, count, 2), track ? entry.length : table->total);
  return 1;
}

// The index in this table is the native number minus 480, so GetVolume at index 3 is 483.
constexpr IrNative kCdAudioFunctions[] = {
    &EnableMusic,
    &DisableMusic,
    &SetVolume,
    &Do<&cMCIPLAYER::GetVolume>,
    &Do<&cMCIPLAYER::GetStatus>,
    &PlayTrack,
    &PlayRange,
    &Do<&cMCIPLAYER::Stop>,
    &Do<&cMCIPLAYER::Pause>,
    &Do<&cMCIPLAYER::Resume>,
    &Do<&cMCIPLAYER::GetPosition>,
    &Seek,
    &Do<&cMCIPLAYER::OpenDoor>,
    &Do<&cMCIPLAYER::CloseDoor>,
    nullptr,  // 494 holds no function
    &Do<&cMCIPLAYER::GetCurrentTrack>,
    &TrackCount,
    &Track,
};
// The assert keeps this table at the 18 entries that kIrCdAudioNatives declares; change both
// together.
static_assert(sizeof kCdAudioFunctions / sizeof kCdAudioFunctions[0] == 18);

}  // namespace

// The module covers 18 natives from 480, which is 480 to 497.
const sIrNativeModule kIrCdAudioNatives = {480, 18, kCdAudioFunctions};

}  // namespace engine
