// The picture banks opened at start-up, as one manifest: the file, the global that keeps it, and the entries
// the program uses. The sample world's writer makes each bank from the same table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {
class cBANKREAD;
}

namespace client {

extern engine::cBANKREAD* gRezadoZarivoBank;
extern engine::cBANKREAD* gCaculatorBank;
extern engine::cBANKREAD* gBulletinBank;
extern engine::cBANKREAD* gInterfaceBank;
extern engine::cBANKREAD* gLoginBank;
extern engine::cBANKREAD* gShareBank;
extern engine::cBANKREAD* gExternBank;
extern engine::cBANKREAD* gEventAnimBank;
extern engine::cBANKREAD* gBasePicBank;
extern engine::cBANKREAD* gNpcAnimBank;
extern engine::cBANKREAD* gMovieLogoBank;
extern engine::cBANKREAD* gMovieStaffBank;
extern engine::cBANKREAD* gMovieEndBank;
extern engine::cBANKREAD* gMoviePlusBank;
extern engine::cBANKREAD* gScreenPlusBank;

// What an entry holds.
enum class BankEntryKind : uint8_t {
  kPicture,    // a picture (the sample writer makes a placeholder tile)
  kCursors,    // a picture list: the normal cursor, the cursor over controls
  kMovie,      // a movie
  kList,       // a picture list of Frames frames
  kLotSigns,   // a picture list: the signs of raised prices and of a sealed lot
  kDigits,     // a picture list: the digits 0 to 9
  kPanels,     // a picture list: one framed panel per plan of Layout, at its place on the screen
  kMoveCards,  // a picture list: a move card's face per plan of Layout, its label the card's value
  kCardIcons,  // a picture list: a card kind's icon per plan of Layout, the kind its index
  kToolIcons,  // a picture list: a tool kind's icon per plan of Layout, the kind its index
  kTitle,      // a picture list: the title picture of Layout's first plan (its label the name), then panels
  kPortraits,  // a picture list: a portrait of the character (its index) per plan of Layout, on its colour
  kEvent,      // a picture list of Frames frames: the event animation of the entry's number, on its cell
  kNpcFigure,  // a picture list of Frames frames: the NPC figure the entry's number stands for, on its cell
};

// A panel of a screen's or popup's picture list: its place on the 640 x 480 screen (or from its panel's
// position), its colour and the label written on it (letters and digits). The Parts plans that follow it are
// drawn onto the same frame, each at its place within the panel.
struct sPanelPlan {
  int16_t X, Y;
  uint16_t Width, Height;
  uint32_t Colour;
  const char* Label;
  uint8_t Parts = 0;
};

struct sBankEntryPlan {
  BankEntryKind Kind;
  uint32_t Colour;                          // 0xRRGGBB of the picture or of the movie's first frame
  uint16_t Seconds;                         // movies: length
  uint16_t Frames = 0;                      // lists: frames; digits: their height (0: 48)
  std::span<const sPanelPlan> Layout = {};  // panels: a frame each
};

struct sStartupBank {
  const char* Path;  // Windows-style, from the data folder
  engine::cBANKREAD** Global;
  bool ExpansionOnly;
  std::span<const sBankEntryPlan> Entries;
};

// In the order the program opens them.
std::span<const sStartupBank> StartupBanks();

// Entries the code reads.
constexpr uint32_t kBasePicturesEntry = 0;
constexpr uint32_t kLotSignsEntry = 24;
// The login bank's options, multiplayer menu, title, account lists and the waiting room's pictures; the share
// bank's popups; the extern bank's expansion title and the waiting room's character portraits.
constexpr uint32_t kLoginEntries = 9;
constexpr uint32_t kMapPropertyEntry = 3;
constexpr uint32_t kRoomEntry = 7;
// The lobby screens' pictures (chat room, its panels and the map-file list).
constexpr uint32_t kLobbyPictureEntry = 8;
constexpr uint32_t kCharacterPortraitEntry = 0;
constexpr uint32_t kShareEntries = 4;
// The extern bank's entries end with the expansion edition's news animations (info_pictures.h).
constexpr uint32_t kExternEntries = 136;
constexpr uint32_t kExpansionTitleEntry = 12;
// The single-player screens: the expansion's selector and menu in the extern bank; the level
// select and the menu in the RezadoZarivo bank (the portraits: portrait_pictures.h).
constexpr uint32_t kExpansionSelectorEntry = 13;
constexpr uint32_t kExpansionMenuEntry = 14;
constexpr uint32_t kLevelSelectEntry = 9;
constexpr uint32_t kSingleMenuEntry = 11;
// The game's start picture, the portraits by character (entry 3 + character) and the ready screen's panel.
constexpr uint32_t kStartPictureEntry = 2;
constexpr uint32_t kPortraitEntryBase = 3;
constexpr uint32_t kPortraitEntries = 18;
constexpr uint32_t kReadyPanelEntry = 22;
constexpr uint32_t kOpeningMovieEntries = 2;
// The interface bank's HUD pictures: the status bar (frame 0) with the colour marks (frame colour + 1), the
// portraits by character, the command panel's frames, the move cards (frame value, 15 + value while
// walking), the team mates' colour frames (by colour) and faces (12 + character * 2), the state icons.
constexpr uint32_t kStatusBarEntry = 0;
constexpr uint32_t kPortraitsEntry = 1;
constexpr uint32_t kCommandPanelEntry = 3;
constexpr uint32_t kMoveCardsEntry = 4;
constexpr uint32_t kTeamMatesEntry = 8;
constexpr uint32_t kStateIconsEntry = 42;
// The play dialogs' pictures follow, up to the last character's Cancel picture list (72 + 2 x 17), then the
// news page's animations (info_pictures.h) and the game end's result pictures (single_pictures.h).
constexpr uint32_t kInterfaceEntries = 209;
constexpr uint32_t kStaffMovieEntries = 2;
constexpr uint32_t kEndingMovieEntries = 12;
constexpr uint32_t kPlusMovieEntries = 8;
// The event animations the board shows: 0 construction to 17 the police car, 71 the hit star (a frame per
// facing) and 72 the coma stars; the skill and tool results' pictures run up to 74 (the nuke's flight) and
// 75 (a target pushed away).
constexpr uint32_t kEventAnimEntries = 76;
// NPCs: picture base + facing, walking lists from 50, standing from 40 and held from 90 by NPC number, and
// the dog's walking lists 36-39.
constexpr uint32_t kNpcAnimEntries = 162;

// The sound-effect bank, opened after the others: RIFF wave images, and one entry of MP3 data.
constexpr const char* kSoundBankPath = ".\\PicData\\Sound.qrx";
constexpr uint32_t kSoundEffects = 172;
constexpr uint32_t kMp3Effect = 171;
// The CD music: Music\TrackNN.wav from 01.
constexpr const char* kMusicFolder = ".\\Music";
constexpr uint32_t kMusicTracks = 2;

// Every data file the program opens at start-up (Windows-style): the banks of the edition, the sound bank and
// the music tracks.
std::vector<std::string> StartupDataFiles(bool expansion);

// The files whose presence makes the expansion edition.
std::span<const char* const> ExpansionFiles();
bool IsExpansionInstalled();

// Opens every bank of the manifest (the expansion ones only in the expansion edition). False with the
// missing file in *missing when a bank file does not exist; the banks opened so far stay open.
bool OpenStartupBanks(bool expansion, const char** missing);
void CloseStartupBanks();

}  // namespace client
