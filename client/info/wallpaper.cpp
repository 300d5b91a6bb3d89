// The wallpaper export.
#include "client/info/wallpaper.h"

#include <cstdio>

#include "engine/display/display.h"
#include "engine/display/page.h"
#include "engine/files/file_sup.h"
#include "engine/image_files/image_file.h"
#include "engine/pictures/pic_data.h"

namespace client {

namespace {

// Only ResetWallpaperCounter sets this back to 0. Each export moves it past the number it used.
int32_t gWallpaperCounter = 0;

}  // namespace

std::string WallpaperName(int32_t counter) {
  char name[64];
  // %04d pads to four digits, so counter 7 gives Zandor_0007.bmp; 10000 and up print in full.
  std::snprintf(name, sizeof name, ".\\Wallpaper\\Zandor_%04d.bmp", counter);
  return name;
}

void ExportWallpaper() {
  engine::cDISPLAY* display = engine::gDisplayObj;
  engine::cPAGE* page = display ? display->PrimaryPage : nullptr;
  if (!page) return;
  // The desktop is the window: the screen at the display's size, clipped to the page.
  engine::cPICDATA* picture = page->CaptureSurface(0, 0, static_cast<int32_t>(display->Width),
                                                   static_cast<int32_t>(display->Height), 0, nullptr);
  std::string name = WallpaperName(gWallpaperCounter);
  while (engine::FileExists(name.c_str())) name = WallpaperName(++gWallpaperCounter);
  if (picture) engine::SavePictureFile(name.c_str(), picture, display->Palette);
  if (picture) engine::FreePicData(picture);
  ++gWallpaperCounter;
}

void ResetWallpaperCounter() {
  gWallpaperCounter = 0;
}

}  // namespace client
