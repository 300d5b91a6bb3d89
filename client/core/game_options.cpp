// The program's options record and the player profiles, through the engine's save stream.
#include "client/core/game_options.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "client/core/backdrop.h"
#include "client/core/mission_progress.h"
#include "client/core/shell_log.h"
#include "engine/files/save_stream.h"
#include "platform/big5_bytes.h"
#include "platform/file_io.h"
#include "platform/path_map.h"

namespace client {
namespace {

constexpr const char* kSaveFolder = ".\\Save";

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

// Whether a panel's place keeps at least kLayoutKeptShown pixels of the panel on its screen each way.
bool PlaceInView(const int32_t* place, int resolution) {
  const auto width = static_cast<int32_t>(kBackdropFiles[resolution].Width);
  const auto height = static_cast<int32_t>(kBackdropFiles[resolution].Height);
  return place[0] >= 0 && place[0] <= width - kLayoutKeptShown && place[1] >= 0 &&
         place[1] <= height - kLayoutKeptShown;
}

// The words of one panel of a layout: its first word and how many there are.
struct sPanelWords {
  int First, Count;
};

// Each panel of a layout whose place is out of view on its screen takes its default words, the others stay
// as stored; a window count the HUD cannot hold takes the default one. Returns how many panels fell back.
int KeepPanelsInView(sHudLayout* layout, int resolution) {
  sHudLayout defaults{};
  defaults.SetDefaults(resolution);
  const auto takeDefault = [&](int first, int count) {
    std::copy_n(defaults.Word.begin() + first, count, layout->Word.begin() + first);
  };
  int fallen = 0;
  const int32_t windows = layout->Word[kLayoutWindowCount];
  if (windows < 0 || windows > kLayoutWindows) {
    takeDefault(kLayoutWindowCount, 1);
    ++fallen;
  }
  // The place's words, then the words that go with it: a window's tabs, the chat panel's open flag before it.
  static constexpr sPanelWords kPanels[] = {{kLayoutStatusBarX, 2},
                                            {kLayoutFirstWindow, kLayoutWindowWords},
                                            {kLayoutFirstWindow + kLayoutWindowWords, kLayoutWindowWords},
                                            {kLayoutFirstWindow + 2 * kLayoutWindowWords, kLayoutWindowWords},
                                            {kLayoutFirstWindow + 3 * kLayoutWindowWords, kLayoutWindowWords},
                                            {kLayoutCommandPanelX, 2},
                                            {kLayoutSubMenuX, 2},
                                            {kLayoutChatOpen, 3}};
  static_assert(std::size(kPanels) == std::size(kLayoutPositions));
  for (size_t p = 0; p < std::size(kPanels); ++p) {
    if (PlaceInView(&layout->Word[static_cast<size_t>(kLayoutPositions[p])], resolution)) continue;
    takeDefault(kPanels[p].First, kPanels[p].Count);
    ++fallen;
  }
  return fallen;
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
    if (const int fallen = KeepPanelsInView(&layouts[static_cast<size_t>(r)], r))
      ShellLog("profile of %s: layout %d has %d panels out of view, each at its default place", name, r,
               fallen);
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
    if (platform::IsBig5Lead(c)) {
      // A whole pair, whose second byte may be a backslash; a cut pair or a byte no pair ends with is
      // refused.
      if (i + 1 >= length || !platform::IsBig5Trail(static_cast<unsigned char>(name[i + 1]))) return false;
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
