// The program's options record and the player profiles, through the engine's save stream.
#include "client/core/game_options.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "client/core/backdrop.h"
#include "client/core/mission_progress.h"
#include "client/core/shell_log.h"
#include "engine/files/save_stream.h"
#include "platform/file_io.h"
#include "platform/path_map.h"

namespace client {
namespace {

constexpr const char* kSaveFolder = ".\\Save";

bool IsBig5LeadByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

bool IsBig5TrailByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE);
}

std::string ProfilePath(const char* name) {
  return std::string(kSaveFolder) + "\\" + name + ".pof";
}

void TransferProfile(sPlayerProfile* profile, std::array<sHudLayout, kResolutionCount>* layouts) {
  engine::SaveLoadBlock(profile->Word.data(), sizeof(profile->Word));
  for (sHudLayout& layout : *layouts) engine::SaveLoadBlock(layout.Word.data(), sizeof(layout.Word));
}

// A switch is 0 or 1; a volume 0-127; a tip index -1 (none shown yet) or more; the opening movie's
// alternation -1, 0 or 1; a screen size the program does not know is taken as the smallest.
void KeepOptionsInRange(cGameOptions* options) {
  for (int32_t* flag : {&options->MusicOn, &options->EffectsOn, &options->ShowTips, &options->ShowLobbyTips})
    *flag = *flag != 0 ? 1 : 0;
  options->MusicVolume = std::clamp(options->MusicVolume, 0, kMaximumVolume);
  options->EffectsVolume = std::clamp(options->EffectsVolume, 0, kMaximumVolume);
  if (options->Resolution < 0 || options->Resolution >= kResolutionCount) options->Resolution = 0;
  options->TipIndex = std::max(options->TipIndex, -1);
  options->LobbyTipIndex = std::max(options->LobbyTipIndex, -1);
  options->IntroAlternate = std::clamp(options->IntroAlternate, -1, 1);
}

// Whether a layout leaves every panel and the board in view on its screen: each panel's place keeps at least
// kLayoutKeptShown pixels of the panel on it each way, and the status bar's place, where the board is drawn
// from, at least half of the screen each way.
bool LayoutInView(const sHudLayout& layout, int resolution) {
  const auto width = static_cast<int32_t>(kBackdropFiles[resolution].Width);
  const auto height = static_cast<int32_t>(kBackdropFiles[resolution].Height);
  for (int word : kLayoutPositions) {
    const int32_t x = layout.Word[static_cast<size_t>(word)];
    const int32_t y = layout.Word[static_cast<size_t>(word) + 1];
    if (x < 0 || x > width - kLayoutKeptShown || y < 0 || y > height - kLayoutKeptShown) return false;
  }
  return layout.Word[kLayoutStatusBarX] <= width / 2 && layout.Word[kLayoutStatusBarX + 1] <= height / 2;
}

// Save is made on the first write, so that a new installation can save at all.
void MakeSaveFolder() {
  platform::MakeDirectories(platform::MapPath(kSaveFolder));
}

}  // namespace

cGameOptions gGameOptions;
sPlayerProfile* gCurrentProfile = &gGameOptions.Profile;
sHudLayout* gCurrentHudLayout = &gGameOptions.HudLayouts[0];

void sHudLayout::SetDefaults(int resolution) {
  static constexpr int32_t kX[kResolutionCount] = {440, 590, 640};
  static constexpr int32_t kY[kResolutionCount] = {364, 480, 480};
  if (resolution < 0 || resolution >= kResolutionCount) return;
  const int32_t x = kX[resolution];
  const int32_t y = kY[resolution];
  Word = {0, 0, 1, x, 50, 4, 0, 1, 2, 4};
  for (int group = 0; group < 3; ++group) {
    for (int i = 0; i < 7; ++i) Word[10 + group * 7 + i] = i < 3 ? 0 : -1;
  }
  const int32_t tail[9] = {x, 270, x, 400, 0, 0, y, 0, y};
  std::memcpy(&Word[31], tail, sizeof(tail));
}

void sPlayerProfile::SetDefaults() {
  Word.fill(-1);
  const int32_t head[6] = {1, 1, 1, 0, 0, 1};
  std::memcpy(Word.data(), head, sizeof(head));
}

void cGameOptions::SetDefaults() {
  Version = kOptionsVersion;
  Revision = 1000;
  Reserved.fill(0);
  MusicOn = 1;
  MusicVolume = 64;
  EffectsOn = 1;
  EffectsVolume = 64;
  Resolution = 0;
  ShowTips = 1;
  TipIndex = -1;
  ShowLobbyTips = 1;
  LobbyTipIndex = -1;
  Spare.fill(-1);
  IntroAlternate = -1;
  Profile.SetDefaults();
  for (int r = 0; r < kResolutionCount; ++r) HudLayouts[r].SetDefaults(r);
}

void cGameOptions::TransferOptions() {
  engine::SaveLoadInt(&Version);
  engine::SaveLoadInt(&Revision);
  engine::SaveLoadBlock(Reserved.data(), sizeof(Reserved));
  for (int32_t* value : {&MusicOn, &MusicVolume, &EffectsOn, &EffectsVolume, &Resolution, &ShowTips,
                         &TipIndex, &ShowLobbyTips, &LobbyTipIndex}) {
    engine::SaveLoadInt(value);
  }
  for (int32_t& value : Spare) engine::SaveLoadInt(&value);
  engine::SaveLoadInt(&IntroAlternate);
}

void cGameOptions::Load() {
  if (!engine::SaveLoadOpen(kOptionsFile, 0)) return;
  cGameOptions scratch = *this;
  sMissionProgress progress = gMissionProgress;
  scratch.TransferOptions();
  SerializeMissionProgress(&progress, scratch.Version);
  if (!engine::SaveLoadClose()) {
    ShellLog("options file %s is damaged; the defaults stay", kOptionsFile);
    return;
  }
  KeepOptionsInRange(&scratch);
  *this = scratch;
  gMissionProgress = progress;
}

bool cGameOptions::Save() {
  MakeSaveFolder();
  Version = kOptionsVersion;
  if (!engine::SaveLoadOpen(kOptionsFile, 1)) return false;
  TransferOptions();
  SerializeMissionProgress(&gMissionProgress, Version);
  if (!engine::SaveLoadClose()) {
    ShellLog("could not write %s", kOptionsFile);
    return false;
  }
  return true;
}

bool cGameOptions::LoadProfile(const char* name) {
  if (!IsSafeProfileName(name)) {
    ShellLog("profile name refused");
    return false;
  }
  if (!engine::SaveLoadOpen(ProfilePath(name).c_str(), 0)) {
    for (int r = 0; r < kResolutionCount; ++r) HudLayouts[r].SetDefaults(r);
    return true;
  }
  sPlayerProfile profile = Profile;
  std::array<sHudLayout, kResolutionCount> layouts = HudLayouts;
  TransferProfile(&profile, &layouts);
  if (!engine::SaveLoadClose()) {
    ShellLog("profile of %s is damaged; the defaults stay", name);
    for (int r = 0; r < kResolutionCount; ++r) HudLayouts[r].SetDefaults(r);
    return false;
  }
  for (int r = 0; r < kResolutionCount; ++r) {
    sHudLayout& layout = layouts[static_cast<size_t>(r)];
    if (LayoutInView(layout, r)) continue;
    ShellLog("profile of %s: layout %d leaves the board or a panel out of view; the default layout", name, r);
    layout.SetDefaults(r);
  }
  Profile = profile;
  HudLayouts = layouts;
  return true;
}

bool cGameOptions::SaveProfile(const char* name) {
  if (!IsSafeProfileName(name)) {
    ShellLog("profile name refused");
    return false;
  }
  MakeSaveFolder();
  if (!engine::SaveLoadOpen(ProfilePath(name).c_str(), 1)) return false;
  TransferProfile(&Profile, &HudLayouts);
  if (!engine::SaveLoadClose()) {
    ShellLog("could not write the profile of %s", name);
    return false;
  }
  return true;
}

sHudLayout* SelectHudLayout() {
  int r = gGameOptions.Resolution;
  if (r < 0 || r >= kResolutionCount) r = 0;
  gCurrentProfile = &gGameOptions.Profile;
  gCurrentHudLayout = &gGameOptions.HudLayouts[r];
  return gCurrentHudLayout;
}

bool IsSafeProfileName(const char* name) {
  if (!name || !*name) return false;
  const size_t length = std::strlen(name);
  if (length > 200) return false;
  if (std::strstr(name, "..")) return false;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (IsBig5LeadByte(c)) {
      // A whole pair, whose second byte may be a backslash; a cut pair or a byte no pair ends with is
      // refused.
      if (i + 1 >= length || !IsBig5TrailByte(static_cast<unsigned char>(name[i + 1]))) return false;
      ++i;
      continue;
    }
    if (c < 0x20 || c >= 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

int32_t VolumeBarWidth(int32_t volume) {
  return static_cast<int32_t>(volume * 0.9765);
}

}  // namespace client
