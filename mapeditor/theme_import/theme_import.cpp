// Importing a theme from a folder of layered pictures into PicData\themes, all or nothing.
#include "mapeditor/theme_import/theme_import.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/banks/bank_make.h"
#include "engine/banks/bank_read.h"
#include "engine/image_files/anm_file.h"
#include "engine/pictures/alpha_data.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "mapdoc/theme.h"
#include "mapdoc/theme_display.h"
#include "platform/path_map.h"

namespace mapeditor {

namespace fs = std::filesystem;

// The rows follow bank order A to H. A file name is prefix, the number in at least two digits,
// then suffix, so bank G's file 1 is B0100.PSD and bank A's file 0 is AA00.PSD. Only bank B keeps
// one picture a file. The captions 33 to 40 are the entries passed to progress.
const sElementBank kElementBanks[kElementBankCount] = {
    {'A', "AA", ".PSD", mapdoc::kBuildInx0, 33, false},  {'B', "AB", ".PSD", mapdoc::kBuildInx1, 34, true},
    {'C', "AC", ".PSD", mapdoc::kBuildInx2, 35, false},  {'D', "AD", ".PSD", mapdoc::kBuildInx3, 36, false},
    {'E', "AE", ".PSD", mapdoc::kSpecInx0, 37, false},   {'F', "AF", ".PSD", mapdoc::kSpecInx1, 38, false},
    {'G', "B", "00.PSD", mapdoc::kPlayIndex, 39, false}, {'H', "C", ".PSD", mapdoc::kNpcIndex, 40, false},
};

namespace {

// These are indexes into kElementBanks for the banks whose numbering differs: A (lots, from file
// 0), G (players, one file fewer than names) and H (NPCs, a fixed file count named from index 0).
constexpr size_t kLots = 0, kPlayers = 6, kNpcs = 7;
// The canvas point that becomes a picture's origin.
constexpr int32_t kOriginX = 160, kOriginY = 82;
// How the imported lists play: looped, 100 ms a frame.
constexpr uint32_t kImportPlayMode = 0x4C500014;
constexpr uint32_t kImportFrameTime = 100;
// Each file of a bank that is not single-picture is cut into this many equal runs, and each run is
// stored as its own entry.
constexpr uint32_t kFacings = 4;
// The staging folder under PicData, a name no theme can take.
constexpr const char* kStagingFolder = "PicData\\~import";

// The name of a bank entry: file number i's picture list for a facing (-1: the spots' single picture).
std::string EntryName(size_t bank, const mapdoc::cTHEME& theme, uint32_t number, int facing) {
  const auto& names = theme.indexLists[kElementBanks[bank].list];
  std::string name;
  // File 0 of the lots has no name in the list of its own.
  if (bank == kLots && number == 0) {
    name = "Land";
  } else {
    // NPC file n takes name n, so name 0 is never used; other banks take name n - 1. Example: bank
    // C, file 3, facing 1 gives names[2] + "1". A number past the list gives an empty name plus
    // the facing digit.
    const size_t index = bank == kNpcs ? number : number - 1;
    name = index < names.size() ? names[index] : std::string();
  }
  if (facing >= 0) name += std::to_string(facing);
  return name;
}

// A picture list of count frames, played as the import makes them.
engine::cPICLINK* ListOf(engine::cPICDATA* const* frames, uint32_t count) {
  engine::cPICLINK* list = engine::NewPicLink(engine::kPicLinkHeaderSize, frames, count, nullptr);
  if (list) {
    list->SetPlayMode(kImportPlayMode);
    list->FrameTime = kImportFrameTime;
    // Every caller passes at least one frame: MakeBank checks perFacing, and Anm_2_Piclink keeps
    // only lists of one or more layers.
    list->SetFrameRange(0, count - 1);
  }
  return list;
}

// Writes one bank from its element files into the staging themes folder.
bool MakeBank(size_t bank, const mapdoc::cTHEME& theme, const std::string& sourceFolder,
              const std::string& bankPath, std::string* why) {
  engine::cBANKMAKE maker(bankPath.c_str(), engine::kBankMakeEmpty);
  // counter is the entry index over the whole bank. It grows by one a file for bank B and by four
  // a file otherwise. Example: bank C with files 1 to 3 fills entries 0 to 11, and entry 4 is file
  // 2, facing 0.
  uint32_t first = 0, last = 0, counter = 0;
  ElementFileRange(bank, theme, &first, &last);
  for (uint32_t number = first; number <= last; ++number) {
    const std::string file = ElementFileName(bank, number);
    // Anm_2_Piclink has already written the reason. The bank is left unsaved.
    engine::cPICLINK* list = Anm_2_Piclink(sourceFolder + "\\" + file, why);
    if (!list) return false;
    bool stored = true;
    if (kElementBanks[bank].singlePicture) {
      // A frame lies inside the list's block: its size is its own.
      engine::cPICDATA* picture = list->Frame(0);
      stored = maker.SetEntry(counter, picture, picture->Size, 0, 0) &&
               maker.SetName(counter, EntryName(bank, theme, number, -1).c_str());
      ++counter;
    } else {
      // Frames past four equal runs are dropped. Example: 10 frames give 2 a facing, and frames 8
      // and 9 go unused.
      const uint32_t perFacing = list->FrameCount / kFacings;
      if (perFacing == 0) {
        engine::FreePicLink(list);
        *why = file + " holds fewer than 4 pictures, one a facing";
        return false;
      }
      // The loop stops at the first facing that fails, and counter still advances as it does.
      for (uint32_t facing = 0; stored && facing < kFacings; ++facing, ++counter) {
        std::vector<engine::cPICDATA*> frames;
        // Facing f takes frames f x perFacing up to (f + 1) x perFacing - 1 of the file's list.
        for (uint32_t k = 0; k < perFacing; ++k) frames.push_back(list->Frame(facing * perFacing + k));
        engine::cPICLINK* run = ListOf(frames.data(), perFacing);
        stored = run && maker.SetEntry(counter, run, 0, 0, 0) &&
                 maker.SetName(counter, EntryName(bank, theme, number, static_cast<int>(facing)).c_str());
        if (run) engine::FreePicLink(run);
      }
    }
    // The list is freed before the check, so the failure path below frees it too.
    engine::FreePicLink(list);
    if (!stored) {
      *why = "the pictures of " + file + " cannot be stored in bank " + kElementBanks[bank].letter;
      return false;
    }
  }
  // The bank is saved only after every one of its files has been stored.
  if (!maker.Save()) {
    *why = "bank " + std::string(1, kElementBanks[bank].letter) + " cannot be written";
    return false;
  }
  return true;
}

// Moves every file of the staging folder into the themes folder, over the file of the same name in any case.
bool MoveStaged(const fs::path& staged, const std::string& themesFolder, std::string* why) {
  std::error_code error;
  // Any error here is overwritten by the directory listing below, which reports its own status.
  fs::create_directories(platform::MapPath(themesFolder), error);
  for (const fs::directory_entry& entry : fs::directory_iterator(staged, error)) {
    const std::string target = platform::MapPath(themesFolder + "\\" + entry.path().filename().string());
    // The first rename that fails stops the move and returns its reason. Files moved before it
    // stay in the themes folder.
    fs::rename(entry.path(), target, error);
    if (error) {
      *why = "cannot move " + entry.path().filename().string() + " into " + themesFolder + ": " +
             error.message();
      return false;
    }
  }
  // After the loop, error holds the listing's status. A staging folder that cannot be listed gives
  // an empty loop and this reason.
  if (error) *why = "cannot list " + staged.string() + ": " + error.message();
  return !error;
}

}  // namespace

std::string ElementFileName(size_t bank, uint32_t number) {
  char digits[16];
  // %02u pads to two digits but does not cut: 7 gives "07", and 100 gives "100".
  std::snprintf(digits, sizeof digits, "%02u", number);
  return kElementBanks[bank].prefix + std::string(digits) + kElementBanks[bank].suffix;
}

uint32_t FirstElementFile(size_t bank) {
  return bank == kLots ? 0 : 1;
}

void ElementFileRange(size_t bank, const mapdoc::cTHEME& theme, uint32_t* first, uint32_t* last) {
  // Worked example with 5 names in the bank's list: the lots read files 0 to 5, with 0 being the
  // empty lot. Banks B to F read 1 to 5. The players read 1 to 4. The NPCs read 1 to 10 whatever
  // the list holds.
  const auto count = static_cast<uint32_t>(theme.indexLists[kElementBanks[bank].list].size());
  *first = FirstElementFile(bank);
  *last = bank == kNpcs ? kNpcFiles : bank == kPlayers ? count - 1 : count;
  // No players named: nothing to read (the count less one would wrap).
  if (bank == kPlayers && count == 0) *first = 1, *last = 0;
}

engine::cPICDATA* BankFormPicture(engine::cPICDATA* picture) {
  engine::cPICDATA* converted =
      engine::cPICDATA::Convert(picture,
                                engine::kConvertCopy | engine::kConvertFormat | engine::kConvertEncoded |
                                    engine::kConvertKeepVisible | engine::kConvertUnpacked,
                                engine::PT_RGB_565, nullptr, engine::kAlphaZeroClear, nullptr);
  // Convert hands back the picture itself when there is nothing to change, or when it cannot do the work.
  if (converted == picture) converted = engine::ClonePicData(picture);
  // Only an encoded 565 picture is returned. Any other result is freed and null is returned, so
  // the caller reports the layer.
  if (converted &&
      (!(converted->WorkFlag & engine::kPicEncoded) || converted->PixelType != engine::PT_RGB_565)) {
    engine::FreePicData(converted);
    return nullptr;
  }
  return converted;
}

engine::cPICLINK* Anm_2_Piclink(const std::string& path, std::string* why) {
  // The bare file name is used only in reasons.
  const std::string file = fs::path(platform::MapPath(path)).filename().string();
  engine::cANMFILE layers(path.c_str());
  if (layers.Kind != engine::kAnmKindPsd || layers.FrameCount == 0) {
    *why = file + " is missing or is not a layered picture";
    return nullptr;
  }
  // Layer 0 is never taken (the loop starts at 1), so a one-layer file has no pictures.
  if (layers.FrameCount < 2) {
    *why = file + " holds no pictures beyond its first layer";
    return nullptr;
  }
  // The count excludes layer 0: a file of 101 layers passes, and one of 102 layers, with 101
  // pictures, is refused.
  if (layers.FrameCount - 1 > kMaxElementPictures) {
    *why = file + " holds more than 100 pictures";
    return nullptr;
  }
  std::vector<engine::cPICDATA*> pictures;
  bool complete = true;
  for (uint32_t j = 1; complete && j < layers.FrameCount; ++j) {
    engine::cPICDATA* layer = layers.CopyFrame(static_cast<int32_t>(j));
    engine::cPICDATA* converted = layer ? BankFormPicture(layer) : nullptr;
    engine::FreePicData(layer);
    if (!converted) {
      complete = false;
      break;
    }
    // Canvas point (160, 82) becomes the origin. Example: a layer at offset (200, 100) ends up at
    // (40, 18).
    converted->OffsetX = static_cast<int16_t>(converted->OffsetX - kOriginX);
    converted->OffsetY = static_cast<int16_t>(converted->OffsetY - kOriginY);
    pictures.push_back(converted);
  }
  engine::cPICLINK* list =
      complete ? ListOf(pictures.data(), static_cast<uint32_t>(pictures.size())) : nullptr;
  // The loose pictures are freed on both paths, whether or not a list was made.
  for (engine::cPICDATA* picture : pictures) engine::FreePicData(picture);
  // A layer that fails to convert and a list that cannot be made give the same reason.
  if (!list) *why = file + " has a layer that cannot be read";
  return list;
}

bool ImportTheme(const std::string& workDir, const std::string& folder, mapdoc::cTHEME* theme,
                 std::string* why, const std::function<void(uint32_t caption)>& progress) {
  const std::string sourceFolder = workDir + "\\" + kThemeSourceFolder + "\\" + folder;
  const std::string themesFolder = workDir + "\\PicData\\themes";
  // The folder must be a single name directly under the source folder, so no separator, ".", ".."
  // or empty name is accepted.
  if (folder.empty() || folder.find_first_of("\\/") != std::string::npos || folder == "." || folder == "..") {
    *why = "\"" + folder + "\" is not a folder of " + kThemeSourceFolder;
    return false;
  }
  // Names of kThemeNameBytes bytes or more are refused.
  if (folder.size() >= mapdoc::kThemeNameBytes) {
    *why = "the folder name " + folder + " is longer than a theme name's 15 bytes";
    return false;
  }
  const fs::path staging = platform::MapPath(workDir + "\\" + kStagingFolder);
  std::error_code error;
  // Leftovers from an earlier run are cleared so they cannot be moved along with this import.
  fs::remove_all(staging, error);
  const std::string stagingThemes = workDir + "\\" + kStagingFolder + "\\PicData\\themes";
  fs::create_directories(platform::MapPath(stagingThemes), error);
  if (error) {
    *why = "cannot make " + staging.string() + ": " + error.message();
    return false;
  }

  bool done = false;
  mapdoc::cTHEME built;
  // The mask is freed at the end on every path, success or failure.
  engine::cPICDATA* mask = mapdoc::LoadColourMask(workDir.c_str());
  std::string reason;
  // MakeFromPsd is given the staging root rather than workDir, so what it writes stays out of
  // PicData\themes until the move.
  if (!built.MakeFromPsd(sourceFolder.c_str(), mask, (workDir + "\\" + kStagingFolder).c_str(), &reason)) {
    *why = folder + ": " + reason;
  } else if (built.indexLists[mapdoc::kNpcIndex].size() < kNpcFiles + 1) {
    *why = std::string(mapdoc::kThemeIndexFile) + " of " + folder +
           ": NpcIndex names fewer than the 11 names bank H takes";
  } else {
    const std::string name(built.header.name);
    done = true;
    for (size_t bank = 0; done && bank < kElementBankCount; ++bank) {
      if (progress) progress(kElementBanks[bank].caption);
      // The bank path is the bank letter plus the theme name, so theme "Snow" gives CSnow.Qrx for
      // bank C.
      const std::string bankPath = stagingThemes + "\\" + kElementBanks[bank].letter + name + ".Qrx";
      done = MakeBank(bank, built, sourceFolder, bankPath, why);
    }
    // The move runs only when all eight banks were made. A failure before it leaves PicData\themes
    // untouched.
    done = done && MoveStaged(platform::MapPath(stagingThemes), themesFolder, why);
  }
  engine::FreeBankEntry(mask);
  // Staging is removed on every path, and an error here is ignored.
  fs::remove_all(staging, error);
  // The caller's theme changes only on success.
  if (done) *theme = std::move(built);
  return done;
}

}  // namespace mapeditor
