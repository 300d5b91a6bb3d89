// The manifest of the start-up banks and their opening.
#include "client/core/startup_banks.h"

#include <array>
#include <cstdio>

#include "engine/banks/bank_read.h"
#include "engine/files/file_sup.h"
#include "platform/file_io.h"
#include "platform/path_map.h"

namespace client {

// Each global starts null. OpenStartupBanks fills only those still null, and CloseStartupBanks
// deletes and nulls every one, so through these functions a global is non-null only while its bank
// is open.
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

// OpenStartupBanks opens in this order. MoviePlus is the only entry marked expansion-only, so the
// base edition skips it and leaves gMoviePlusBank null.
constexpr std::array kBanks = {
    sStartupBank{".\\PicData\\RezadoZarivo.qrx", &gRezadoZarivoBank, false},
    sStartupBank{".\\PicData\\Caculator.qrx", &gCaculatorBank, false},
    sStartupBank{".\\PicData\\Bulletin_PicBank.qrx", &gBulletinBank, false},
    sStartupBank{".\\PicData\\Interface_PicBank.QRX", &gInterfaceBank, false},
    sStartupBank{".\\PicData\\Login_PicBank.QRX", &gLoginBank, false},
    sStartupBank{".\\PicData\\Share_PicBank.QRX", &gShareBank, false},
    sStartupBank{".\\PicData\\Extern_PicBank.QRX", &gExternBank, false},
    sStartupBank{".\\PicData\\ManData\\EventAnim.qrx", &gEventAnimBank, false},
    sStartupBank{".\\PicData\\BasePic.qrx", &gBasePicBank, false},
    sStartupBank{".\\PicData\\ManData\\NPCAnim.qrx", &gNpcAnimBank, false},
    sStartupBank{".\\PicData\\MovieLogo_Bank.qrx", &gMovieLogoBank, false},
    sStartupBank{".\\PicData\\MovieStaff_Bank.QRX", &gMovieStaffBank, false},
    sStartupBank{".\\PicData\\MovieEnd_Bank.QRX", &gMovieEndBank, false},
    sStartupBank{".\\PicData\\MoviePlus_Bank.QRX", &gMoviePlusBank, true},
    sStartupBank{".\\PicData\\ScreenPlus.QRX", &gScreenPlusBank, false},
};

// IsExpansionInstalled reports the expansion only when all ten of these files exist.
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

// Lists the manifest banks in order, then the sound bank, then Track01 up to kMusicTracks. With
// kMusicTracks 2 and no expansion, that is 14 banks + 1 + 2 = 17 paths.
std::vector<std::string> StartupDataFiles(bool expansion) {
  std::vector<std::string> files;
  for (const sStartupBank& bank : kBanks) {
    if (!bank.ExpansionOnly || expansion) files.push_back(bank.Path);
  }
  files.push_back(kSoundBankPath);
  for (uint32_t track = 1; track <= kMusicTracks; ++track) {
    char name[32];
    // The %02u format pads the number, so track 1 gives ".\\Music\\Track01.wav".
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

// Banks already open are skipped, so a call after a failure goes on from the first bank still
// missing. The function stops at the first absent file, and *missing is written only then.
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

// Runs over every entry whatever the edition, since deleting a null global does nothing; banks
// never opened pass through harmlessly.
void CloseStartupBanks() {
  for (const sStartupBank& bank : kBanks) {
    delete *bank.Global;
    *bank.Global = nullptr;
  }
}

}  // namespace client
