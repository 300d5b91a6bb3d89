// Image files chosen by extension: loading into pictures and saving pictures.
#include "engine/image_files/image_file.h"

#include <strings.h>

#include <algorithm>

#include "engine/image_files/anm_file.h"
#include "engine/files/file.h"
#include "engine/files/file_sup.h"
#include "engine/base/heap_block.h"
#include "engine/files/path_extension.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "engine/pixels/row_convert.h"

namespace engine {

namespace {

using ImageReader = cPICDATA* (*)(const void* file, uint32_t size);

// Puts a layer onto picture (same format) at its own offsets: zero pixels leave the picture as it is, and
// 4-byte pixels blend by their fourth byte.
void PutLayerPicture(cPICDATA* picture, cPICDATA* layer) {
  const uint32_t bytes = PixelBytes(picture->PixelType);
  uint32_t needsTable = 0;
  const RowConverter convert = GetRowConverter(picture->PixelType, picture->PixelType,
                                               bytes == 4 ? kRowAlpha : kRowTransparent, &needsTable);
  if (!convert || layer->PixelType != picture->PixelType) return;
  const int64_t left = std::max<int64_t>(0, layer->OffsetX),
                right = std::min<int64_t>(picture->Width, int64_t{layer->OffsetX} + layer->Width);
  for (uint32_t row = 0; row < layer->Height && left < right; ++row) {
    const int64_t y = int64_t{layer->OffsetY} + row;
    if (y < 0 || y >= int64_t{picture->Height}) continue;
    convert(layer->PixelAddress(static_cast<uint32_t>(left - layer->OffsetX), row),
            picture->PixelAddress(static_cast<uint32_t>(left), static_cast<uint32_t>(y)),
            static_cast<uint32_t>(right - left), nullptr, nullptr);
  }
}

// A Photoshop file: the canvas with the first layer, then every layer put onto it in order. The layers are
// put straight onto the picture, so a canvas of any width gets them all.
cPICDATA* LoadPsd(const char* name) {
  cANMFILE file(name);
  cPICDATA* picture = ClonePicData(file.GetFrame(0));
  if (!picture) return nullptr;
  for (uint32_t i = 0; i < file.FrameCount; ++i) {
    cPICDATA* layer = file.CopyFrame(static_cast<int32_t>(i));
    if (layer) PutLayerPicture(picture, layer);
    FreePicData(layer);
  }
  return picture;
}

ImageReader ReaderFor(const char* extension) {
  if (strcasecmp(extension, ".BMP") == 0) return ReadBmp;
  if (strcasecmp(extension, ".PCX") == 0) return ReadPcx;
  if (strcasecmp(extension, ".TGA") == 0) return ReadTga;
  if (strcasecmp(extension, ".TIF") == 0) return ReadTif;
  return nullptr;
}

}  // namespace

cPICDATA* LoadPictureFile(const char* name) {
  if (!name) return nullptr;
  if (strcasecmp(PathExtension(name), ".PSD") == 0) return LoadPsd(name);
  const ImageReader reader = ReaderFor(PathExtension(name));
  if (!reader) return nullptr;
  cFILE file(name, kFileReadOnly | kFileOpenExisting | kFileSequential);
  const int64_t size = file.GetSize();
  if (!file.IsOpen() || size <= 0 || size > UINT32_MAX) return nullptr;
  const void* bytes = file.Map(0);
  if (!bytes) return nullptr;
  cPICDATA* picture = reader(bytes, static_cast<uint32_t>(size));
  file.Unmap();
  return picture;
}

uint32_t SavePictureFile(const char* name, cPICDATA* picture, cPALETTE* palette) {
  if (!name || !picture) return 0;
  const char* extension = PathExtension(name);
  uint32_t size = 0;
  void* image = nullptr;
  if (strcasecmp(extension, ".BMP") == 0) {
    image = WriteBmp(picture, palette, &size);
  } else if (strcasecmp(extension, ".TGA") == 0) {
    image = WriteTga(picture, palette, &size);
  }
  if (!image) return 0;
  const uint32_t written = WriteWholeFile(name, image, size);
  BlockFree(image);
  return written == size ? 1 : 0;
}

}  // namespace engine
