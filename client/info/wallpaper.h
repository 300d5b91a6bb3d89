// The screen exported as a wallpaper: ".\Wallpaper\Zandor_<nnnn>.bmp", the first free number from a
// counter that lives for the program's run.
#pragma once

#include <cstdint>
#include <string>

namespace client {

// Saves the shown screen under the first free name from the counter and advances the counter past it; a
// missing Wallpaper folder makes the save fail without a message.
void ExportWallpaper();
// The file name of a counter value.
std::string WallpaperName(int32_t counter);
void ResetWallpaperCounter();

}  // namespace client
