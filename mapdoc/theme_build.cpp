// Building a theme from a theme directory: the layered picture files cut into cells, and the index lists.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/files/file_sup.h"
#include "engine/image_files/anm_file.h"
#include "engine/image_files/image_bytes.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/theme.h"

namespace mapdoc {

// MakeFromPsd reads these beneath the theme directory in this order; the base file must come first
// because transition and road layers use the base colours and names it sets.
const char* const kThemeBaseFile = "\xB0\xF2\xA5\xBB\xC3\xFE\xA7\x4F.PSD";        // base categories
const char* const kThemeTransitionFile = "\xC0\xCB\xAC\x64\xC3\xFE\xA7\x4F.psd";  // check categories
const char* const kThemeRoadFile = "\xA6\xE6\xA8\xAB\xC3\xFE\xA7\x4F.psd";        // walking categories
const char* const kThemeIndexFile = "index.txt";

namespace {

// Where the sides in directions 0-3 are sampled for road exits.
constexpr uint32_t kSampleX[4] = {118, 118, 40, 40};
// These are sample points inside each side's region. AddCell reads them from the raw cell before
// masking, and any nonzero pixel marks that side as a road exit.
constexpr uint32_t kSampleY[4] = {20, 60, 60, 20};
// A kept pixel that would pack to the transparent 0 of 16-bit pixels.
constexpr uint32_t kNearBlack = 0x080808;

// Channel sums and pixel counts of the kept pixels for each mask region 1-4; index 0 stays unused.
struct sRegionSums {
  uint64_t sum[5][3] = {};
  uint32_t count[5] = {};

  // Average colour of region 1-4, or of every region with 0.
  uint32_t Average(uint32_t region) const {
    // Passing 0 sums regions 1-4 together. Channels are averaged separately and packed low byte
    // first, like the pixels. A region without pixels gives 0.
    uint64_t total[3] = {}, pixels = 0;
    for (uint32_t m = region ? region : 1; m <= (region ? region : 4); ++m) {
      for (uint32_t c = 0; c < 3; ++c) total[c] += sum[m][c];
      pixels += count[m];
    }
    if (!pixels) return 0;
    return static_cast<uint32_t>(total[0] / pixels | (total[1] / pixels) << 8 | (total[2] / pixels) << 16);
  }
  uint32_t Total() const { return count[1] + count[2] + count[3] + count[4]; }
};

// Squared distance over the three low bytes; it is at most 3 * 255 * 255 = 195075, so it cannot
// overflow.
uint32_t Distance(uint32_t a, uint32_t b) {
  uint32_t d = 0;
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    const int32_t delta =
        static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
    d += static_cast<uint32_t>(delta * delta);
  }
  return d;
}

// The index of the colour nearest to colour; on equal distance the later one.
uint32_t Nearest(uint32_t colour, const uint32_t* colours, uint32_t count) {
  // With count 0 the loop never runs and index 0 is returned.
  uint32_t best = 0, bestDistance = UINT32_MAX;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t d = Distance(colour, colours[i]);
    if (d <= bestDistance) best = i, bestDistance = d;
  }
  return best;
}

// A new format-15 picture of the cell's pixels; null when memory runs out.
engine::cPICDATA* CellPicture(const std::vector<uint32_t>& pixels) {
  engine::cPICDATA* picture =
      engine::NewImagePicture(kThemeCellWidth, kThemeCellHeight, engine::PT_XBGR_8888);
  if (picture) std::memcpy(picture->GetPixels(), pixels.data(), kThemeCellPixels * 4);
  return picture;
}

std::string LastComponent(std::string path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Splits a line of index.txt at spaces, tabs and equals signs.
std::vector<std::string> Tokens(const char* line) {
  // Runs of separators produce no empty tokens: "FaceIndex = a b" gives FaceIndex, a and b.
  std::vector<std::string> tokens;
  std::string token;
  for (const char* at = line;; ++at) {
    const char c = *at;
    if (c == 0 || c == ' ' || c == '=' || c == '\t' || c == '\r' || c == '\n') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
      if (c == 0) break;
    } else {
      token += c;
    }
  }
  return tokens;
}

}  // namespace

int cTHEME::AddPsdLayer(engine::cPICDATA* layer, uint32_t category, const char* layerName,
                        const uint8_t* colourMask) {
  // The layer must hold at least one whole cell; a refused layer leaves layerMaps unchanged.
  if (!layer || !colourMask || category > kLayerRoad || layer->Width < kThemeCellWidth ||
      layer->Height < kThemeCellHeight) {
    return 0;
  }
  // Works on an 8888 copy so that every cell reads 32-bit pixels.
  engine::cPICDATA* canvas = engine::PlainPictureOf(layer, engine::PT_XBGR_8888);
  if (!canvas) return 0;
  const uint32_t width = layer->Width;
  const uint32_t columns = width / kThemeCellWidth;
  // Rows lie 41 pixels apart and each is 81 tall, and the count is always odd. For height 246: 247
  // / 82 = 3, times 2 minus 1 gives 5 rows, the last spanning y 164-244.
  const uint32_t rows = (layer->Height + 1) / (2 * kThemeRowStep) * 2 - 1;
  cThemeLayerMap map{{columns, rows, {}}, std::vector<uint32_t>(size_t{columns} * rows, 0)};
  const auto* source = reinterpret_cast<const uint32_t*>(canvas->GetPixels());
  std::vector<uint32_t> cell(kThemeCellPixels);
  // With an even column count the first row starts half a cell in. The start toggles on each row,
  // and a shifted row holds one cell fewer, leaving its last code 0. For width 480 there are 3
  // columns, so rows alternately hold 3 cells from x 0 and 2 cells from x 80.
  uint32_t start = columns % 2 == 0 ? kThemeRowShift : 0;
  for (uint32_t r = 0; r < rows; ++r, start ^= kThemeRowShift) {
    const uint32_t cells = start ? columns - 1 : columns;
    for (uint32_t c = 0; c < cells; ++c) {
      const uint32_t left = start + kThemeCellWidth * c, top = kThemeRowStep * r;
      for (uint32_t y = 0; y < kThemeCellHeight; ++y) {
        // Copies the 160 x 81 block one row at a time into the scratch cell, which AddCell then
        // masks in place.
        std::memcpy(&cell[size_t{y} * kThemeCellWidth], source + size_t{top + y} * width + left,
                    kThemeCellWidth * 4);
      }
      // Codes are stored row by row, with the full column count as the stride.
      map.codes[size_t{r} * columns + c] = AddCell(cell, category, layerName, colourMask);
    }
  }
  // The layer itself belongs to the caller; only a converted copy is freed.
  if (canvas != layer) engine::FreePicData(canvas);
  layerMaps.push_back(std::move(map));
  return 1;
}

// Masks the pixels and sums each region's colours, then by category stores a face picture (base or
// transition) or a way picture and builds the MapData code naming it. An empty cell, or a
// transition cell missing a side, returns kLayerCodeEmpty alone.
uint32_t cTHEME::AddCell(std::vector<uint32_t>& pixels, uint32_t category, const char* layerName,
                         const uint8_t* colourMask) {
  uint32_t samples[4];
  for (uint32_t k = 0; k < 4; ++k) samples[k] = pixels[kSampleY[k] * kThemeCellWidth + kSampleX[k]];
  sRegionSums sums;
  for (uint32_t i = 0; i < kThemeCellPixels; ++i) {
    const uint32_t region = colourMask[i];
    uint32_t pixel = pixels[i];
    // Pixels outside regions 1-4, or with a zero top byte, become 0, the transparent value.
    if (region == 0 || region > 4 || (pixel >> 24) == 0) {
      pixels[i] = 0;
      continue;
    }
    pixel &= 0xFFFFFF;
    // Pure black, and whatever else packs to 0, would turn transparent.
    if (engine::PackRgb<engine::PT_RGB_565>(pixel) == 0) pixel = kNearBlack;
    pixels[i] = pixel;
    for (uint32_t c = 0; c < 3; ++c) sums.sum[region][c] += (pixel >> (8 * c)) & 0xFF;
    ++sums.count[region];
  }
  uint32_t code = kLayerCodeEmpty;
  if (sums.Total() == 0) return code;
  // A transition cell names the base of each side; a side without pixels has none.
  if (category == kLayerTransition &&
      (header.baseCount == 0 || std::find(sums.count + 1, sums.count + 5, 0u) != sums.count + 5)) {
    return code;
  }
  engine::cPICDATA* wide = CellPicture(pixels);
  // The cell is built at 8888 and converted to 565, the form stored in the blob; the wide copy is
  // freed when the conversion made a new one.
  engine::cPICDATA* picture = wide ? engine::PlainPictureOf(wide, engine::PT_RGB_565) : nullptr;
  if (wide && picture != wide) engine::FreePicData(wide);
  if (!picture) return code;

  if (category < kMaxThemeBases) {
    const uint32_t average = sums.Average(0);
    // Every non-empty cell of a base layer overwrites the base colour, so the last such cell of
    // the layer sets it.
    for (uint32_t c = 0; c < 3; ++c) header.baseColours[4 * category + c] = (average >> (8 * c)) & 0xFF;
    code |= sMapDataCell::PlainFace(category);
    // The face slot is the plain face of this base (0x55 for base 1); AddPicture puts the variant
    // into code.
    AddPicture(picture, &tables.faceTable[code & 0xFF], &code);
  } else if (category == kLayerTransition) {
    uint32_t bases[kMaxThemeBases];
    for (uint32_t b = 0; b < header.baseCount; ++b) {
      bases[b] = header.baseColours[4 * b] | header.baseColours[4 * b + 1] << 8 |
                 header.baseColours[4 * b + 2] << 16;
    }
    // Each side's region average picks the nearest base colour; sides nearest to bases 0, 1, 1, 2
    // give face code 0 | 1<<2 | 1<<4 | 2<<6 = 0x94.
    for (uint32_t k = 0; k < 4; ++k) code |= Nearest(sums.Average(k + 1), bases, header.baseCount) << (2 * k);
    AddPicture(picture, &tables.faceTable[code & 0xFF], &code);
  } else {
    uint32_t named = kMaxThemeBases;
    // A layer named after a base ties every side to that base; if several base names are equal,
    // the last matching base wins.
    for (uint32_t b = 0; b < header.baseCount && layerName; ++b) {
      if (std::strncmp(layerName, header.baseNames[b], kThemeNameBytes) == 0) named = b;
    }
    // fields holds each side's base; in an unnamed layer, a side without pixels gets 0.
    uint32_t fields[4];
    code |= sMapDataCell::kRoadBit;
    for (uint32_t k = 0; k < 4; ++k) {
      // Without a base in its name, each side takes the nearest of the road colours learned so far. Only the
      // theme's own bases (of the first three) are candidates, on purpose: a road on a base the theme lacks
      // could never be drawn.
      fields[k] = named < kMaxThemeBases ? named
                  : sums.count[k + 1]    ? Nearest(sums.Average(k + 1), roadColours,
                                                   std::clamp<uint32_t>(header.baseCount, 1, 3))
                                         : 0;
      code |= fields[k] << (2 * k);
    }
    // The key is built the way WayKey builds it from the returned code, with fields where exit bit
    // 12+k is set and 3 elsewhere, so the slot filled here is the one later lookups find.
    uint32_t key = 0;
    for (uint32_t k = 0; k < 4; ++k) {
      if (samples[k] != 0) {
        code |= 1u << (12 + k);
        key |= fields[k] << (2 * k);
      } else {
        key |= 3u << (2 * k);
      }
    }
    AddPicture(picture, &tables.wayTable[key], &code);
    // A named road whose key equals its base's plain face, e.g. 0x55 for base 1 with all four
    // exits, sets that base's road colour from the cell's overall average; road layers without a
    // base name that follow then use it.
    if (named < kMaxThemeBases && key == sMapDataCell::PlainFace(named)) roadColours[named] = sums.Average(0);
  }
  engine::FreePicData(picture);
  return code;
}

int cTHEME::MakeFromPsd(const char* directory, const engine::cPICDATA* colourMask, const char* programFolder,
                        std::string* why, uint32_t pixelType) {
  // Every failure returns 0 before *this is touched, because the build happens in a local theme.
  auto refuse = [why](const std::string& reason) {
    if (why) *why = reason;
    return 0;
  };
  if (!directory || !programFolder) return refuse("no theme directory given");
  // The mask must be a plain, unpacked 160 x 81 picture of one byte per pixel, with its pixels
  // following the header.
  if (!colourMask || (colourMask->WorkFlag & engine::kTagMask) != engine::kPicTag ||
      !(colourMask->WorkFlag & engine::kPicPlain) || (colourMask->WorkFlag & engine::kPicPacked) ||
      colourMask->Width != kThemeCellWidth || colourMask->Height != kThemeCellHeight ||
      engine::PixelBytes(colourMask->PixelType) != 1 ||
      colourMask->Size < engine::kPicHeaderSize + kThemeCellPixels) {
    return refuse("the colour mask is missing or is not a 160 x 81 picture of one byte per pixel");
  }
  const auto* mask = reinterpret_cast<const uint8_t*>(colourMask) + engine::kPicHeaderSize;
  const std::string name = LastComponent(directory);
  // At most 15 characters, so the name keeps a terminating zero in its 16-byte field, which Clear
  // has already zeroed.
  if (name.empty() || name.size() >= kThemeNameBytes)
    return refuse("the theme directory's name must have 1 to 15 characters");

  cTHEME built;
  // Road colours learned by earlier builds seed this one and come back with the move at the end.
  std::copy(std::begin(roadColours), std::end(roadColours), built.roadColours);
  std::memcpy(built.header.name, name.data(), name.size());

  const char* const files[] = {kThemeBaseFile, kThemeTransitionFile, kThemeRoadFile};
  for (uint32_t part = 0; part < 3; ++part) {
    const std::string path = std::string(directory) + "\\" + files[part];
    engine::cANMFILE file(path.c_str());
    if (file.Kind != engine::kAnmKindPsd)
      return refuse(std::string(files[part]) + " is missing or not layered");
    if (file.FrameCount == 0) return refuse(std::string(files[part]) + " has no layers");
    if (part == 0) {
      // At most four bases; each base layer's index becomes its base number, and its name becomes
      // a base name.
      if (file.FrameCount > kMaxThemeBases)
        return refuse(std::string(files[part]) + " has more than 4 layers");
      built.header.baseCount = file.FrameCount;
    }
    for (uint32_t l = 0; l < file.FrameCount; ++l) {
      engine::cPICDATA* layer = file.GetFrame(static_cast<int32_t>(l));
      const char* layerName = file.FrameName(static_cast<int32_t>(l));
      const std::string where = std::string(files[part]) + " layer " + std::to_string(l);
      if (!layer || !layerName) return refuse(where + " cannot be read");
      uint32_t category = part == 0 ? l : part == 1 ? kLayerTransition : kLayerRoad;
      if (part == 0) {
        if (!layerName[0] || std::strlen(layerName) >= kThemeNameBytes)
          return refuse(where + ": a base layer needs a name of 1 to 15 characters");
        std::strcpy(built.header.baseNames[l], layerName);
      }
      // Every layer adds one layer map, in file order.
      if (!built.AddPsdLayer(layer, category, layerName, mask))
        return refuse(where + " is smaller than one cell (160 x 81)");
    }
  }

  const std::string indexPath = std::string(directory) + "\\" + kThemeIndexFile;
  if (!engine::FileExists(indexPath.c_str())) return refuse(std::string(kThemeIndexFile) + " is missing");
  int count = 0;
  char** lines = engine::ReadTextLines(indexPath.c_str(), nullptr, &count, 1);
  for (int i = 0; lines && i < count; ++i) {
    // A line's first token picks the list and the rest become its texts; a repeated list name
    // replaces the earlier list, and lines naming no list are ignored.
    const std::vector<std::string> tokens = Tokens(lines[i]);
    if (tokens.empty()) continue;
    for (uint32_t list = 0; list < kThemeIndexListCount; ++list) {
      if (tokens[0] != kThemeIndexListNames[list]) continue;
      std::vector<const char*> values;
      for (size_t t = 1; t < tokens.size(); ++t) values.push_back(tokens[t].c_str());
      built.SetIndexList(list, values.data(), static_cast<uint32_t>(values.size()));
    }
  }
  engine::BlockFree(lines);

  const std::string themes = std::string(programFolder) + "\\PicData\\themes";
  // The theme is saved before conversion, so the file holds the pictures as built, in 565.
  if (!built.Save(engine::MakePathName(themes.c_str(), built.header.name, ".YTD")))
    return refuse("the theme file cannot be written in " + themes);
  // Only after a successful save does the built theme replace this one, with its pictures
  // converted for display.
  built.ConvertPictures(pixelType);
  *this = std::move(built);
  return 1;
}

}  // namespace mapdoc
