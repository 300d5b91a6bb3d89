// A layered or animated picture file made into one picture list for the theme's object banks.
#include <vector>

#include "engine/image_files/anm_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "mapdoc/theme_display.h"

namespace mapdoc {

engine::cPICLINK* PsdToPicLink(const char* file) {
  if (!file) return nullptr;
  engine::cANMFILE frames(file);
  const uint32_t type = DisplayPixelType();
  std::vector<engine::cPICDATA*> pictures;
  engine::cPICLINK* list = nullptr;
  bool complete = frames.FrameCount > 0;
  for (uint32_t i = 0; complete && i < frames.FrameCount; ++i) {
    engine::cPICDATA* frame = frames.GetFrame(static_cast<int32_t>(i));
    engine::cPICDATA* converted =
        frame ? engine::cPICDATA::Convert(frame,
                                          engine::kConvertCopy | engine::kConvertFormat |
                                              engine::kConvertPlain | engine::kConvertUnpacked,
                                          type, nullptr, 0, nullptr)
              : nullptr;
    // Convert hands back the frame itself when there is nothing to change.
    if (converted == frame && frame) converted = engine::ClonePicData(frame);
    if (!converted || converted->PixelType != type) complete = false;
    if (converted) pictures.push_back(converted);
  }
  if (complete)
    list = engine::NewPicLink(engine::kPicLinkHeaderSize, pictures.data(),
                              static_cast<uint32_t>(pictures.size()), nullptr);
  for (engine::cPICDATA* picture : pictures) engine::FreePicData(picture);
  return list;
}

}  // namespace mapdoc
