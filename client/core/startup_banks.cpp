// The manifest of the start-up banks and their opening.
#include "client/core/startup_banks.h"

#include <array>
#include <cstdio>

#include "client/core/dialog_pictures.h"
#include "engine/banks/bank_read.h"
#include "engine/files/file_sup.h"
#include "platform/file_io.h"
#include "platform/path_map.h"

namespace client {

engine::cBANKREAD* gRezadoZarivoBank = nullptr;
engine::cBANKREAD* gCaculatorBank = nullptr;
engine::cBANKREAD* gBulletinBank = nullptr;
engine::cBANKREAD* gInterfaceBank = nullptr;
engine::cBANKREAD* gLoginBank = nullptr;
engine::cBANKREAD* gShareBank = nullptr;
engine::cBANKREAD* gExternBank = nullptr;
engine::cBANKREAD* gEventAnimBank = nullptr;
engine::cBANKREAD* gBasePicBank = nullptr;
engine::cBANKREAD* gNpcAnimBank = nullptr;
engine::cBANKREAD* gMovieLogoBank = nullptr;
engine::cBANKREAD* gMovieStaffBank = nullptr;
engine::cBANKREAD* gMovieEndBank = nullptr;
engine::cBANKREAD* gMoviePlusBank = nullptr;
engine::cBANKREAD* gScreenPlusBank = nullptr;

namespace {

using enum BankEntryKind;

constexpr sBankEntryPlan kOnePicture[] = {{kPicture, 0x808080, 0}};
// The cursors, and the lot signs; labelled pictures between them.
constexpr auto kBasePictures = [] {
  std::array<sBankEntryPlan, kLotSignsEntry + 1> entries{};
  entries.fill({kPicture, 0x808080, 0});
  entries[kBasePicturesEntry] = {kCursors, 0xF0F0F0, 0};
  // A frame per resolution; a portrait waiting, ready and gone; the ready panel's frame 2 is shown.
  entries[kStartPictureEntry] = {kList, 0x204060, 0, 3};
  for (uint32_t k = 0; k < kPortraitEntries; ++k)
    entries[kPortraitEntryBase + k] = {kList, 0x406080 + k * 0x050300, 0, 3};
  entries[kReadyPanelEntry] = {kList, 0x303030, 0, 3};
  entries[kLotSignsEntry] = {kLotSigns, 0xE0C020, 0};
  return entries;
}();
constexpr sBankEntryPlan kLogoMovies[kOpeningMovieEntries] = {{kMovie, 0xC03030, 2}, {kMovie, 0x3030C0, 2}};
constexpr sBankEntryPlan kStaffMovies[kStaffMovieEntries] = {{kMovie, 0x30A030, 1}, {kMovie, 0x30A0A0, 1}};
constexpr sBankEntryPlan kEndingMovies[kEndingMovieEntries] = {
    {kMovie, 0x602020, 1}, {kMovie, 0x206020, 1}, {kMovie, 0x202060, 1}, {kMovie, 0x606020, 1},
    {kMovie, 0x602060, 1}, {kMovie, 0x206060, 1}, {kMovie, 0x804020, 1}, {kMovie, 0x208040, 1},
    {kMovie, 0x402080, 1}, {kMovie, 0x808020, 1}, {kMovie, 0x802080, 1}, {kMovie, 0x208080, 1}};
// Picture lists of four frames, each entry its own colour.
template <size_t N>
constexpr std::array<sBankEntryPlan, N> Lists(uint32_t colour) {
  std::array<sBankEntryPlan, N> lists{};
  for (size_t i = 0; i < N; ++i) {
    lists[i] = {kList, static_cast<uint32_t>(colour + i * 0x030507), 0, 4};
  }
  return lists;
}
constexpr auto kEventAnimations = Lists<kEventAnimEntries>(0x604020);
constexpr auto kNpcAnimations = Lists<kNpcAnimEntries>(0x206040);
constexpr sBankEntryPlan kPlusMovies[kPlusMovieEntries] = {
    {kMovie, 0x3060C0, 2}, {kMovie, 0xC06030, 1}, {kMovie, 0x60C030, 1}, {kMovie, 0x30C060, 1},
    {kMovie, 0xC03060, 1}, {kMovie, 0x6030C0, 1}, {kMovie, 0xA0A030, 1}, {kMovie, 0xE0E0E0, 2}};

// Colours as the sample writer takes them (0xBBGGRR). The title: the background, then the normal and pressed
// pictures of single play, multiplayer, options and leaving.
constexpr sPanelPlan kTitlePanels[] = {
    {0, 0, 640, 480, 0x785830, "ZANDOR"},     {232, 190, 176, 36, 0x70C0D8, "SINGLE"},
    {232, 190, 176, 36, 0x4090A8, "SINGLE"},  {232, 240, 176, 36, 0x70C0D8, "MULTI"},
    {232, 240, 176, 36, 0x4090A8, "MULTI"},   {232, 290, 176, 36, 0x70C0D8, "OPTIONS"},
    {232, 290, 176, 36, 0x4090A8, "OPTIONS"}, {232, 340, 176, 36, 0x70C0D8, "LEAVE"},
    {232, 340, 176, 36, 0x4090A8, "LEAVE"}};
constexpr sBankEntryPlan kLoginEntriesPlan[kLoginEntries] = {{kPicture, 0x808080, 0},
                                                             {kPicture, 0x808080, 0},
                                                             {kPicture, 0x808080, 0},
                                                             {kPicture, 0x808080, 0},
                                                             {kPanels, 0, 0, 0, kTitlePanels}};
// The message box's panel around the text's 240 x 120 area at (220, 70).
constexpr sPanelPlan kMessagePanels[] = {{200, 50, 280, 160, 0xC8E8F0, ""}};
// The tip box: the panel, the check box off and on, next and close (normal, pressed).
constexpr sPanelPlan kTipPanels[] = {
    {180, 52, 320, 208, 0xD8F0E8, ""},    {176, 187, 14, 14, 0xFFFFFF, ""},
    {176, 187, 14, 14, 0x40A040, ""},     {300, 220, 88, 28, 0x70C0D8, "NEXT"},
    {300, 220, 88, 28, 0x4090A8, "NEXT"}, {400, 220, 88, 28, 0x70C0D8, "CLOSE"},
    {400, 220, 88, 28, 0x4090A8, "CLOSE"}};
// The notes' backgrounds by frame, around the text at (263, 96).
constexpr sPanelPlan kNotePanels[] = {{255, 85, 155, 105, 0xB0F0F8, ""},
                                      {255, 85, 155, 105, 0xF8E8C8, ""},
                                      {255, 85, 155, 105, 0xC8C8F8, ""},
                                      {255, 85, 155, 105, 0xC8F0D0, ""}};
// The question box: the panel, OK and cancel (normal, pressed).
constexpr sPanelPlan kQuestionPanels[] = {{160, 80, 320, 170, 0xC8E8F0, ""},
                                          {200, 206, 96, 30, 0x70C0D8, "OK"},
                                          {200, 206, 96, 30, 0x4090A8, "OK"},
                                          {344, 206, 96, 30, 0x70C0D8, "CANCEL"},
                                          {344, 206, 96, 30, 0x4090A8, "CANCEL"}};
constexpr sBankEntryPlan kShareEntriesPlan[kShareEntries] = {{kPanels, 0, 0, 0, kMessagePanels},
                                                             {kPanels, 0, 0, 0, kTipPanels},
                                                             {kPanels, 0, 0, 0, kNotePanels},
                                                             {kPanels, 0, 0, 0, kQuestionPanels}};

// The countdowns' digits (the land-trade freeze, the time limit), then the pick hints with the status bar
// hidden and shown.
constexpr sBankEntryPlan kScreenPlus[] = {
    {kDigits, 0xE0C020, 0}, {kDigits, 0xE04020, 0}, {kPicture, 0x2060A0, 0}, {kPicture, 0x20A060, 0}};

constexpr std::array kBanks = {
    sStartupBank{".\\PicData\\RezadoZarivo.qrx", &gRezadoZarivoBank, false, kOnePicture},
    sStartupBank{".\\PicData\\Caculator.qrx", &gCaculatorBank, false, kCaculatorPlan},
    sStartupBank{".\\PicData\\Bulletin_PicBank.qrx", &gBulletinBank, false, kOnePicture},
    sStartupBank{".\\PicData\\Interface_PicBank.QRX", &gInterfaceBank, false, kInterfacePlan},
    sStartupBank{".\\PicData\\Login_PicBank.QRX", &gLoginBank, false, kLoginEntriesPlan},
    sStartupBank{".\\PicData\\Share_PicBank.QRX", &gShareBank, false, kShareEntriesPlan},
    sStartupBank{".\\PicData\\Extern_PicBank.QRX", &gExternBank, false, kExternPlan},
    sStartupBank{".\\PicData\\ManData\\EventAnim.qrx", &gEventAnimBank, false, kEventAnimations},
    sStartupBank{".\\PicData\\BasePic.qrx", &gBasePicBank, false, kBasePictures},
    sStartupBank{".\\PicData\\ManData\\NPCAnim.qrx", &gNpcAnimBank, false, kNpcAnimations},
    sStartupBank{".\\PicData\\MovieLogo_Bank.qrx", &gMovieLogoBank, false, kLogoMovies},
    sStartupBank{".\\PicData\\MovieStaff_Bank.QRX", &gMovieStaffBank, false, kStaffMovies},
    sStartupBank{".\\PicData\\MovieEnd_Bank.QRX", &gMovieEndBank, false, kEndingMovies},
    sStartupBank{".\\PicData\\MoviePlus_Bank.QRX", &gMoviePlusBank, true, kPlusMovies},
    sStartupBank{".\\PicData\\ScreenPlus.QRX", &gScreenPlusBank, false, kScreenPlus},
};

constexpr std::array<const char*, 10> kExpansionFiles = {
    ".\\PicData\\MoviePlus_Bank.qrx",     ".\\PicData\\ManData\\Man18Anim.QRX",
    ".\\PicData\\ManData\\Man17Anim.QRX", ".\\PicData\\ManData\\Man16Anim.QRX",
    ".\\PicData\\ManData\\Man15Anim.QRX", ".\\PicData\\ManData\\Man14Anim.QRX",
    ".\\PicData\\ManData\\Man13Anim.QRX", ".\\PicData\\Themes\\Afantasy.Qrx",
    ".\\PicData\\Themes\\Ccity.Qrx",      ".\\PicData\\Themes\\Fvillage.Qrx"};

}  // namespace

std::span<const sStartupBank> StartupBanks() {
  return kBanks;
}

std::vector<std::string> StartupDataFiles(bool expansion) {
  std::vector<std::string> files;
  for (const sStartupBank& bank : kBanks) {
    if (!bank.ExpansionOnly || expansion) files.push_back(bank.Path);
  }
  files.push_back(kSoundBankPath);
  for (uint32_t track = 1; track <= kMusicTracks; ++track) {
    char name[32];
    std::snprintf(name, sizeof name, "%s\\Track%02u.wav", kMusicFolder, track);
    files.push_back(name);
  }
  return files;
}

std::span<const char* const> ExpansionFiles() {
  return kExpansionFiles;
}

bool IsExpansionInstalled() {
  for (const char* file : kExpansionFiles) {
    if (!engine::FileExists(file)) return false;
  }
  return true;
}

bool OpenStartupBanks(bool expansion, const char** missing) {
  for (const sStartupBank& bank : kBanks) {
    if (bank.ExpansionOnly && !expansion) continue;
    if (*bank.Global) continue;
    if (!engine::FileExists(bank.Path)) {
      *missing = bank.Path;
      return false;
    }
    *bank.Global = new engine::cBANKREAD(bank.Path);
  }
  return true;
}

void CloseStartupBanks() {
  for (const sStartupBank& bank : kBanks) {
    delete *bank.Global;
    *bank.Global = nullptr;
  }
}

}  // namespace client
