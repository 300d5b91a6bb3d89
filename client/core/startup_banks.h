// The picture banks opened at start-up, as one manifest: the file and the global that keeps it; and the
// entries the program reads. The sample world's writer makes each bank of the manifest from its own plan.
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

struct sStartupBank {
  const char* Path;  // Windows-style, from the data folder
  engine::cBANKREAD** Global;
  bool ExpansionOnly;
};

// In the order the program opens them.
std::span<const sStartupBank> StartupBanks();

// Entries the code reads.
constexpr uint32_t kBasePicturesEntry = 0;
constexpr uint32_t kLotSignsEntry = 24;
// The login bank's map property panels and waiting room; the extern bank's expansion title and the waiting
// room's character portraits.
constexpr uint32_t kMapPropertyEntry = 3;
constexpr uint32_t kRoomEntry = 7;
// The lobby screens' pictures (chat room, its panels and the map-file list).
constexpr uint32_t kLobbyPictureEntry = 8;
constexpr uint32_t kCharacterPortraitEntry = 0;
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
// The interface bank's HUD pictures: the status bar (frame 0) with the colour marks (frame colour + 1), the
// portraits by character, the command panel's frames, the move cards (frame value, 15 + value while
// walking), the team mates' colour frames (by colour) and faces (12 + character * 2), the state icons.
constexpr uint32_t kStatusBarEntry = 0;
constexpr uint32_t kPortraitsEntry = 1;
constexpr uint32_t kCommandPanelEntry = 3;
constexpr uint32_t kMoveCardsEntry = 4;
constexpr uint32_t kTeamMatesEntry = 8;
constexpr uint32_t kStateIconsEntry = 42;
// The card faces the board shows over a card's user, by kind (entry kCardPicturesEntry + kind).
constexpr uint32_t kCardPicturesEntry = 46;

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
