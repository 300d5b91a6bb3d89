// Image files chosen by extension: loading into pictures and saving pictures.
#include "engine/image_file.h"

#include <strings.h>

#include "engine/file.h"
#include "engine/file_sup.h"
#include "engine/heap_block.h"
#include "engine/path_extension.h"
#include "engine/pic_data.h"

namespace engine {

namespace {

using ImageReader = cPICDATA* (*)(const void* file, uint32_t size);

// Extensions are matched without regard to case, so ".bmp" and ".BMP" pick the same reader; any
// other extension, including an empty one, gives null and the load is refused.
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
  const ImageReader reader = ReaderFor(PathExtension(name));
  if (!reader) return nullptr;
  cFILE file(name, kFileReadOnly | kFileOpenExisting | kFileSequential);
  const int64_t size = file.GetSize();
  // The whole file is handed to the reader in one mapping, so failed opens, empty files and sizes
  // beyond 32 bits are refused before anything is mapped.
  if (!file.IsOpen() || size <= 0 || size > UINT32_MAX) return nullptr;
  const void* bytes = file.Map(0);
  if (!bytes) return nullptr;
  cPICDATA* picture = reader(bytes, static_cast<uint32_t>(size));
  // The mapping is released as soon as the reader returns, so a reader's picture cannot keep
  // pointers into the file bytes.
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
  // Only BMP and TGA can be written; any other extension, or a writer that fails, returns 0 before
  // the file is touched.
  if (!image) return 0;
  const uint32_t written = WriteWholeFile(name, image, size);
  BlockFree(image);
  // The encoded block is freed either way, and 1 comes back only when every byte of it was
  // written.
  return written == size ? 1 : 0;
}

}  // namespace engine
