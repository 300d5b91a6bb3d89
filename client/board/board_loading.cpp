// Loading the board when a game starts.
#include "client/board/board_loading.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "client/board/board_map.h"
#include "client/core/game_options.h"
#include "client/core/shell_log.h"
#include "client/map/board_theme.h"
#include "client/map/map_files.h"
#include "client/map/theme_banks.h"
#include "client/world/game_world.h"
#include "engine/files/file_sup.h"
#include "platform/message_box.h"

namespace client {

namespace {

// The scenario's theme name when it names a file inside the theme folder whose bank A exists, else "Normal"
// written into the field.
const char* ChooseThemeName(char (&field)[16]) {
  const bool terminated = strnlen(field, sizeof field) < sizeof field;
  if (terminated && IsSafeProfileName(field) &&
      engine::FileExists(ThemeBankPath(kThemeBankLots, field).c_str()))
    return field;
  std::memset(field, 0, sizeof field);
  std::strcpy(field, kFallbackThemeName);
  return field;
}

// The room's map file ("name.ymd", "\name.ymd" from the lobby, or a mission's "\Single\name.ymd") under
// ".\MapData"; empty for an unsafe name.
std::string BoardMapPath(const char* mapFile, size_t capacity) {
  std::string_view name(mapFile, strnlen(mapFile, capacity));
  constexpr std::string_view kExtension = ".ymd";
  if (name.size() > kExtension.size() &&
      strncasecmp(name.data() + name.size() - kExtension.size(), kExtension.data(), kExtension.size()) == 0)
    name.remove_suffix(kExtension.size());
  if (name.starts_with("\\Single\\")) return MissionMapPath(std::string(name).c_str());
  if (!name.empty() && name.front() == '\\') name.remove_prefix(1);
  return MapFilePath(std::string(name).c_str());
}

}  // namespace

void EndForMissingTheme(const std::string& file) {
  ShellLog("theme file missing or damaged: %s", file.c_str());
  platform::ShowMessageBox(nullptr, "Zandor", "Missing theme file: " + file, platform::MessageBoxButtons::kOk,
                           platform::MessageBoxIcon::kError);
  std::exit(1);
}

int LoadBoard() {
  cGameWorld& world = *gGameWorld;
  const char* name = ChooseThemeName(world.Scenario.ThemeName);
  world.ThemeBanks = std::make_unique<cThemeBanks>(name);
  world.Theme = std::make_unique<cTHEME>();
  const std::string themePath = std::string(kThemeFolder) + name;
  if (!world.Theme->Load(themePath.c_str())) EndForMissingTheme(themePath + ".YTD");
  world.Map = std::make_unique<cZANDMAP>();
  world.Map->SetTheme(world.Theme.get());
  const std::string mapPath = BoardMapPath(world.RoomData.MapFile, sizeof world.RoomData.MapFile);
  return !mapPath.empty() && world.Map->Load(mapPath.c_str());
}

}  // namespace client
