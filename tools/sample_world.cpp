// Making the sample world, step by step, into one output folder.
#include "tools/sample_world.h"

#include <filesystem>
#include <system_error>

#include "engine/banks/bank_read.h"
#include "engine/base/random.h"
#include "engine/pictures/pic_data.h"
#include "mapdoc/object_drawing.h"
#include "mapdoc/theme.h"
#include "mapdoc/theme_display.h"
#include "mapeditor/theme_import/theme_import.h"
#include "platform/path_map.h"
#include "tools/news_writer.h"
#include "tools/sample_backdrops.h"
#include "tools/sample_banks.h"
#include "tools/sample_character_banks.h"
#include "tools/sample_editor_files.h"
#include "tools/sample_element_files.h"
#include "tools/sample_help_files.h"
#include "tools/sample_maps.h"
#include "tools/sample_missions.h"
#include "tools/sample_sounds.h"
#include "tools/sample_startup_banks.h"
#include "tools/sample_theme.h"

namespace tools {

namespace fs = std::filesystem;

// The path is joined with backslashes and passed through platform::MapPath before it is returned,
// so callers get it in whatever form that mapping produces.
std::string ThemeSourceDirectory(const std::string& folder) {
  return platform::MapPath(folder + "\\" + mapeditor::kThemeSourceFolder + "\\" + kSampleThemeName);
}

// refuse stores the reason only when why is non-null and always returns false, so each failing
// step below can end with a single return.
bool MakeSampleWorld(const std::string& folder, std::string* why, bool expansion) {
  auto refuse = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  const std::string themeDirectory = ThemeSourceDirectory(folder);
  const std::string themes = folder + "/PicData/Themes";
  // With the error_code overload, create_directories reports failure instead of throwing, and a
  // directory that already exists is not an error, so running again into the same folder goes on.
  for (const std::string& path : {themeDirectory, themes, folder + "/MapData", folder + "/News"}) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return refuse("cannot make " + path + ": " + error.message());
  }
  // The same bytes every run: map cells draw their variants from the engine's generator.
  engine::gRandomSeed = 7;

  // The order matters: LoadColourMask below reads the mask from the system bank this writes, and
  // MakeFromPsd reads the theme directory written next.
  if (!WriteSystemBank(folder)) return refuse("cannot write the system bank PicData/MapPic.QRX");
  if (!WriteThemeDirectory(themeDirectory) || !WriteElementFiles(themeDirectory))
    return refuse("cannot write the theme directory " + themeDirectory);
  engine::cPICDATA* mask = mapdoc::LoadColourMask(folder.c_str());
  mapdoc::cTHEME theme;
  std::string reason;
  const int built = theme.MakeFromPsd(themeDirectory.c_str(), mask, folder.c_str(), &reason);
  // The mask is released as soon as MakeFromPsd returns, whether or not the theme was built.
  engine::FreeBankEntry(mask);
  if (!built) return refuse("theme " + std::string(kSampleThemeName) + ": " + reason);
  if (!WriteObjectBanks(themes, kSampleThemeName))
    return refuse("cannot write the object banks in " + themes);

  // The spots' pictures show on the small maps; the other banks are not needed to write a map.
  engine::cBANKREAD spotBank(ObjectBankPath(themes, 'B', kSampleThemeName).c_str());
  mapdoc::cDisplayObjectBank spots(&spotBank);
  // gSpecialBank points at the local spots for the map and mission writers, and it is cleared
  // before either error return, so it never outlives spots.
  mapdoc::gSpecialBank = &spots;
  const char* failed = nullptr;
  for (const sSampleMapPlan& plan : kSampleMaps) {
    if (!WriteSampleMap(plan, theme, folder)) {
      failed = plan.name;
      break;
    }
  }
  // Missions are written only when every map was; a failed map name is reported before any mission
  // reason.
  const bool missions = !failed && WriteSampleMissions(folder, theme, expansion, &reason);
  mapdoc::gSpecialBank = nullptr;
  if (failed) return refuse(std::string("cannot write map ") + failed);
  if (!missions) return refuse(reason);
  if (!WriteNewsDatabase(folder + "/News/" + kSampleNewsFile, SampleCompanies(), SampleNews()))
    return refuse("cannot write the news database");
  // These writers share reason and stop at the first that fails, so reason holds that one's
  // message.
  if (!WriteCharacterBanks(folder, &reason) || !WriteStartupBanks(folder, expansion, &reason) ||
      !WriteSampleSounds(folder, &reason) || !WriteBackdrops(folder, &reason) ||
      !WriteHelpFiles(folder, &reason))
    return refuse(reason);
  if (!WriteEditorFiles(folder)) return refuse("cannot write the editor's files in CodeIndex");
  return true;
}

}  // namespace tools
