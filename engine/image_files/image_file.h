// Image files: BMP, PCX, TGA and TIFF (and Photoshop through multi-frame images) into pictures; pictures
// written as BMP and TGA.
#pragma once

#include <cstdint>

namespace engine {

class cPALETTE;
struct cPICDATA;

// Readers refuse pictures beyond these sizes (the formats' own fields allow far more than any file holds).
constexpr uint32_t kImageMaxSide = 32767;
constexpr uint64_t kImageMaxBytes = 256u << 20;

// A new plain picture read from the file, chosen by its extension; null when the file cannot be read, the
// extension has no reader, or the file is not a variant its reader knows.
cPICDATA* LoadPictureFile(const char* name);
// Writes picture as BMP or TGA by the name's extension; 1 when written, 0 otherwise (other extensions too).
uint32_t SavePictureFile(const char* name, cPICDATA* picture, cPALETTE* palette);

// Readers of whole files' bytes: a new plain picture, or null for a file they cannot read.
cPICDATA* ReadBmp(const void* file, uint32_t size);
cPICDATA* ReadPcx(const void* file, uint32_t size);
cPICDATA* ReadTga(const void* file, uint32_t size);
cPICDATA* ReadTif(const void* file, uint32_t size);

// Writers: a heap block holding the whole file (its byte count through size), or null.
void* WriteBmp(cPICDATA* picture, cPALETTE* palette, uint32_t* size);
void* WriteTga(cPICDATA* picture, cPALETTE* palette, uint32_t* size);

}  // namespace engine
