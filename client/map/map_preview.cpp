// A map's settings and small picture read without loading the map.
#include "client/map/map_preview.h"

#include <memory>
#include <vector>

#include "engine/files/save_stream.h"
#include "engine/pictures/pic_data.h"
#include "mapdoc/map_document.h"
#include "mapdoc/theme_display.h"

namespace client {

void cMapPreview::sFreePicture::operator()(engine::cPICDATA* picture) const {
  engine::FreePicData(picture);
}

cMapPreview gMapPreview;

cMapPreview::cMapPreview() = default;
cMapPreview::~cMapPreview() = default;

int cMapPreview::Load(const char* path) {
  if (!path || !engine::SaveLoadOpen(path, 0)) return 0;
  auto scenario = std::make_unique<sMapScenario>();
  std::vector<uint8_t> bytes;
  const int read = mapdoc::SerializeMapHead(*scenario, bytes, 0);
  const int closed = engine::SaveLoadClose();
  if (!read || !closed || !engine::CheckPicData(bytes.data(), static_cast<uint32_t>(bytes.size()))) return 0;
  std::unique_ptr<engine::cPICDATA, sFreePicture> picture(
      engine::ClonePicData(reinterpret_cast<const engine::cPICDATA*>(bytes.data())));
  if (!picture) return 0;
  picture->SetPixelFormat(mapdoc::DisplayPixelType(), nullptr);
  Scenario = *scenario;
  picture_ = std::move(picture);
  return 1;
}

bool MapFileReadsWhole(const char* path) {
  if (!path || !engine::SaveLoadOpen(path, 0)) return false;
  // The document keeps the lists it reads in lists of its own and frees them with itself.
  auto document = std::make_unique<mapdoc::cZANDMAP>();
  const int read = document->Serialize(0);
  const int closed = engine::SaveLoadClose();
  return read && closed;
}

}  // namespace client
