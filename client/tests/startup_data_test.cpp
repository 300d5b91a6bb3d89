// The sample world holds every entry the program reads: the character banks of their manifest, the cursors,
// the movies PlayMovie and the opening sequence name, the sound effects and the music tracks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "client/core/startup_banks.h"
#include "client/players/character_banks.h"
#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "platform/path_map.h"

namespace {

namespace fs = std::filesystem;

std::string DataPath(const char* windowsPath) {
  return std::string(ZANDOR_BINARY_DIR "/data/") + platform::ToSlashes(windowsPath).substr(2);
}

// The character banks of the standard edition, all eighteen characters' and the fallback: every group of the
// manifest, lists where it says lists.
TEST(StartupDataTest, EveryCharacterBankHoldsTheEntriesOfItsManifest) {
  for (const int32_t number : client::CharacterBankNumbers()) {
    const std::string path = client::CharacterBankPath(number);
    engine::cBANKREAD bank(DataPath(path.c_str()).c_str());
    ASSERT_EQ(bank.Count, client::kCharacterBankEntries) << path;
    for (const client::sCharacterEntryPlan& group : client::CharacterBankEntries()) {
      for (uint32_t index = group.First; index < group.First + group.Count; ++index) {
        void* entry = bank.GetEntry(index, engine::kBankUnpack);
        ASSERT_NE(entry, nullptr) << path << " " << index;
        const uint32_t tag = engine::BlockTag(entry, engine::BlockSize(entry));
        EXPECT_EQ(tag, group.List ? engine::kPicLinkTag : engine::kPicTag) << path << " " << index;
        engine::FreeBankEntry(entry);
      }
    }
  }
}

TEST(StartupDataTest, EntriesTheCodeNamesExist) {
  engine::cBANKREAD base(DataPath(".\\PicData\\BasePic.qrx").c_str());
  auto* cursors =
      static_cast<engine::cPICLINK*>(base.GetEntry(client::kBasePicturesEntry, engine::kBankUnpack));
  ASSERT_NE(cursors, nullptr);
  EXPECT_EQ(cursors->FrameCount, 2u);
  engine::FreeBankEntry(cursors);
  struct Bank {
    const char* path;
    uint32_t entries;
  };
  // The movies the opening sequence and PlayMovie play: the two logos, the two staff rolls and the twelve
  // endings.
  for (const Bank& movies :
       {Bank{".\\PicData\\MovieLogo_Bank.qrx", 2}, Bank{".\\PicData\\MovieStaff_Bank.QRX", 2},
        Bank{".\\PicData\\MovieEnd_Bank.QRX", 12}}) {
    EXPECT_EQ(engine::cBANKREAD(DataPath(movies.path).c_str()).Count, movies.entries) << movies.path;
  }
  engine::cBANKREAD sounds(DataPath(client::kSoundBankPath).c_str());
  EXPECT_EQ(sounds.Count, client::kSoundEffects);
  for (uint32_t i = 0; i < sounds.Count; ++i) {
    void* entry = sounds.GetEntry(i, engine::kBankUnpack);
    ASSERT_NE(entry, nullptr) << i;
    const bool riff = std::string(static_cast<const char*>(entry), 4) == "RIFF";
    EXPECT_EQ(riff, i != client::kMp3Effect) << i;
    engine::FreeBankEntry(entry);
  }
  // The dialogs' picture lists hold every frame their code shows.
  struct sList {
    const char* path;
    uint32_t entry, frames;
  };
  const sList lists[] = {
      {".\\PicData\\Extern_PicBank.QRX", 2, 7},      {".\\PicData\\Interface_PicBank.QRX", 8, 48},
      {".\\PicData\\Interface_PicBank.QRX", 16, 77}, {".\\PicData\\Interface_PicBank.QRX", 17, 10},
      {".\\PicData\\Interface_PicBank.QRX", 18, 22}, {".\\PicData\\Interface_PicBank.QRX", 19, 22},
      {".\\PicData\\Interface_PicBank.QRX", 21, 4},  {".\\PicData\\Interface_PicBank.QRX", 26, 6},
      {".\\PicData\\Interface_PicBank.QRX", 30, 10}, {".\\PicData\\Interface_PicBank.QRX", 106, 2},
      {".\\PicData\\Caculator.qrx", 0, 40},          {".\\PicData\\Caculator.qrx", 1, 10},
      {".\\PicData\\Caculator.qrx", 2, 19},          {".\\PicData\\Caculator.qrx", 3, 7},
      {".\\PicData\\Caculator.qrx", 4, 25},          {".\\PicData\\Caculator.qrx", 5, 15},
      {".\\PicData\\Login_PicBank.QRX", 7, 92},      {".\\PicData\\Login_PicBank.QRX", 3, 59},
      {".\\PicData\\RezadoZarivo.qrx", 11, 34},      {".\\PicData\\Extern_PicBank.QRX", 14, 34},
  };
  for (const sList& list : lists) {
    engine::cBANKREAD bank(DataPath(list.path).c_str());
    auto* pictures = static_cast<engine::cPICLINK*>(bank.GetEntry(list.entry, engine::kBankUnpack));
    ASSERT_NE(pictures, nullptr) << list.path << " " << list.entry;
    EXPECT_GE(pictures->FrameCount, list.frames) << list.path << " " << list.entry;
    engine::FreeBankEntry(pictures);
  }
  for (uint32_t track = 1; track <= client::kMusicTracks; ++track) {
    char name[32];
    std::snprintf(name, sizeof name, ".\\Music\\Track%02u.wav", track);
    EXPECT_TRUE(fs::exists(DataPath(name))) << name;
  }
}

}  // namespace
