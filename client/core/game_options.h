// The program's options record (gGameOptions) and the player profile with its three HUD layouts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace client {

constexpr int32_t kOptionsVersion = 1100;
constexpr const char* kOptionsFile = ".\\Save\\ZandorOption.dat";
constexpr int kResolutionCount = 3;
constexpr int32_t kMaximumVolume = 127;

// The layout's words that start a panel's x, y pair: the status bar, the four information windows, the
// command panel, the function menu and the chat panel. A panel of a layout read from a profile keeps its
// place when at least kLayoutKeptShown pixels of it show each way on its screen; else it takes its default
// place.
constexpr int kLayoutPositions[] = {0, 3, 10, 17, 24, 31, 33, 36};
constexpr int32_t kLayoutKeptShown = 32;

// The positions and states of the HUD panels for one screen size.
struct sHudLayout {
  std::array<int32_t, 40> Word;
  // Defaults for resolution 0-2; other values leave the layout unchanged.
  void SetDefaults(int resolution);
};
static_assert(sizeof(sHudLayout) == 160);

// Places in the HUD layout's words.
constexpr int kLayoutStatusBarX = 0;
constexpr int kLayoutWindowCount = 2;
constexpr int kLayoutFirstWindow = 3;
constexpr int kLayoutWindowWords = 7;
constexpr int kLayoutWindows = 4;
constexpr int kLayoutWindowTabs = 4;
constexpr int kLayoutCommandPanelX = 31;
constexpr int kLayoutSubMenuX = 33;
constexpr int kLayoutChatOpen = 35;

// The in-game panel settings of one player; Word[0] the notice panel's message lines.
struct sPlayerProfile {
  std::array<int32_t, 20> Word;
  void SetDefaults();
};
static_assert(sizeof(sPlayerProfile) == 80);

class cGameOptions {
 public:
  cGameOptions() { SetDefaults(); }

  void SetDefaults();
  // Reads the options file into a scratch record and takes it only when it was read whole, every value
  // brought into its range; a missing or damaged file leaves the record as it is.
  void Load();
  // Writes the file with Version 1100; false when it could not be written.
  bool Save();
  // Reads the profile of a player, each panel of a layout that would be out of view at its default place; a
  // missing file resets the layouts and keeps the profile block. A name that is not safe
  // as a file name reads nothing and is refused (false).
  bool LoadProfile(const char* name);
  bool SaveProfile(const char* name);

  int32_t Version = kOptionsVersion;
  int32_t Revision = 1000;
  std::array<uint8_t, 20> Reserved{};
  int32_t MusicOn = 1;
  int32_t MusicVolume = 64;
  int32_t EffectsOn = 1;
  int32_t EffectsVolume = 64;
  int32_t Resolution = 0;
  int32_t ShowTips = 1;
  int32_t TipIndex = -1;
  int32_t ShowLobbyTips = 1;
  int32_t LobbyTipIndex = -1;
  std::array<int32_t, 13> Spare{};
  int32_t IntroAlternate = -1;
  sPlayerProfile Profile{};
  std::array<sHudLayout, kResolutionCount> HudLayouts{};

 private:
  // Moves the file's fields through the open save stream in its direction.
  void TransferOptions();
};

extern cGameOptions gGameOptions;
extern sPlayerProfile* gCurrentProfile;
extern sHudLayout* gCurrentHudLayout;

// Points the current selections at the profile and at the layout of Resolution (0 when out of range).
sHudLayout* SelectHudLayout();

// A player name usable as a file name under Save: not empty, no "..", whole Big5 pairs (lead byte 0x81-0xFE,
// second byte 0x40-0x7E or 0xA1-0xFE, a backslash among them) and printable ASCII bytes other than "/", "\"
// and ":".
bool IsSafeProfileName(const char* name);

// A volume bar's width for a volume 0-127: 0 to 124 pixels.
int32_t VolumeBarWidth(int32_t volume);

}  // namespace client
