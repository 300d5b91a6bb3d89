// The sample theme's system bank and theme directory: grass and sand ground, their transitions and roads.
#include "tools/sample_theme.h"

#include <fstream>
#include <string>
#include <vector>

#include "engine/banks/bank_make.h"
#include "engine/image_files/image_bytes.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "mapdoc/theme.h"
#include "tools/psd_writer.h"
#include "tools/sample_banks.h"
#include "tools/tile_art.h"

namespace tools {

const char* const kSampleBaseNames[kSampleBaseCount] = {"\xAF\xF3\xA6\x61",
                                                        "\xA8\x46\xA6\x61"};  // grass, sand
const uint32_t kSampleBaseColours[kSampleBaseCount] = {0x3C963C, 0x6EB4C8};

namespace {

// Cells are laid in rows of five, every other cell row, so that no two overlap.
constexpr uint32_t kCellsPerRow = 5;

uint32_t CanvasHeight(uint32_t cells) {
  const uint32_t rows = (cells + kCellsPerRow - 1) / kCellsPerRow;
  return 82 * rows - 1;
}

constexpr uint32_t kCanvasWidth = 160 * kCellsPerRow;

void CellPlace(uint32_t i, uint32_t* left, uint32_t* top) {
  *left = 160 * (i % kCellsPerRow);
  *top = 82 * (i / kCellsPerRow);
}

// "<stem>1 <stem>2 ... <stem>count".
std::string NumberedNames(const char* stem, uint32_t count) {
  std::string names;
  for (uint32_t i = 1; i <= count; ++i) names += (i > 1 ? " " : "") + std::string(stem) + std::to_string(i);
  return names;
}

std::string Join(const std::string& directory, const char* name) {
  return directory + "/" + name;
}

// A cell-sized frame: the diamond's outline in a colour and a label in its middle.
engine::cPICDATA* MarkFrame(uint32_t colour, const std::string& label) {
  sRgbaImage image(mapdoc::kThemeCellWidth, mapdoc::kThemeCellHeight);
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      const bool inside = CellRegion(x, y) != 0;
      const bool edge = inside && (x == 0 || y == 0 || x + 1 == image.width || y + 1 == image.height ||
                                   !CellRegion(x - 1, y) || !CellRegion(x + 1, y) || !CellRegion(x, y - 1) ||
                                   !CellRegion(x, y + 1));
      if (edge) image.At(x, y) = colour | kOpaque;
    }
  }
  DrawLabel(image, 60, 34, label, colour, 2);
  return PictureOf(image, 0, 0);
}

// Stores a picture list of labelled frames; false when it cannot be made.
bool AddMarks(engine::cBANKMAKE& maker, uint32_t index, uint32_t colour,
              std::initializer_list<const char*> labels) {
  std::vector<engine::cPICDATA*> frames;
  for (const char* label : labels) frames.push_back(MarkFrame(colour, label));
  bool made = true;
  for (engine::cPICDATA* frame : frames) made = made && frame;
  engine::cPICLINK* list = made ? engine::NewPicLink(engine::kPicLinkHeaderSize, frames.data(),
                                                     static_cast<uint32_t>(frames.size()), nullptr)
                                : nullptr;
  made = list && maker.SetEntry(index, list, 0, 0, engine::kBankEntryPack);
  if (list) engine::FreePicLink(list);
  for (engine::cPICDATA* frame : frames) engine::FreePicData(frame);
  return made;
}

}  // namespace

bool WriteSystemBank(const std::string& programFolder) {
  engine::cPICDATA* mask =
      engine::NewImagePicture(mapdoc::kThemeCellWidth, mapdoc::kThemeCellHeight, engine::PT_PAL_8);
  if (!mask) return false;
  uint8_t* pixels = mask->GetPixels();
  for (uint32_t y = 0; y < mapdoc::kThemeCellHeight; ++y) {
    for (uint32_t x = 0; x < mapdoc::kThemeCellWidth; ++x) *pixels++ = CellRegion(x, y);
  }
  const std::string path = programFolder + "/PicData/MapPic.QRX";
  bool written = false;
  {
    // The editor's marks: 1 the grid cell and the refused and allowed cursors, 3 the lot facings, 4 the
    // highlight, 5 the road-cell marks; entry 2 is not used.
    engine::cBANKMAKE maker(path.c_str(), engine::kBankMakeEmpty);
    written = maker.SetEntry(0, mask, 0, 0, engine::kBankEntryPack) &&
              AddMarks(maker, 1, 0xE0E0E0, {"GRID", "NO", "OK"}) && maker.InsertEntry(2) == 2 &&
              AddMarks(maker, 3, 0x40C0FF, {"F0", "F1", "F2", "F3"}) &&
              AddMarks(maker, 4, 0xFFE040, {"MARK", "MARK"}) &&
              AddMarks(maker, 5, 0xFF6060, {"ROAD", "SPOT", "ITEM", "STOP"}) && maker.Save();
  }
  engine::FreePicData(mask);
  return written;
}

bool WriteThemeDirectory(const std::string& directory) {
  std::vector<sPsdLayerImage> bases;
  for (uint32_t b = 0; b < kSampleBaseCount; ++b) {
    sPsdLayerImage layer{kSampleBaseNames[b], sRgbaImage(kCanvasWidth, CanvasHeight(kSampleBaseVariants))};
    const uint32_t sides[4] = {kSampleBaseColours[b], kSampleBaseColours[b], kSampleBaseColours[b],
                               kSampleBaseColours[b]};
    for (uint32_t v = 0; v < kSampleBaseVariants; ++v) {
      uint32_t left, top;
      CellPlace(v, &left, &top);
      DrawGroundCell(layer.image, left, top, sides, v);
    }
    bases.push_back(std::move(layer));
  }

  // Every face code of two bases whose sides are not all one base.
  sPsdLayerImage transition{"mix", sRgbaImage(kCanvasWidth, CanvasHeight(kSampleTransitionFaces))};
  for (uint32_t face = 1, i = 0; face < 15; ++face, ++i) {
    uint32_t sides[4];
    for (uint32_t k = 0; k < 4; ++k) sides[k] = kSampleBaseColours[(face >> k) & 1];
    uint32_t left, top;
    CellPlace(i, &left, &top);
    DrawGroundCell(transition.image, left, top, sides, 0);
  }

  // One road layer per base, named after it: every set of exits, none too (the editor lays a road cell
  // before linking it).
  std::vector<sPsdLayerImage> roads;
  for (uint32_t b = 0; b < kSampleBaseCount; ++b) {
    sPsdLayerImage layer{kSampleBaseNames[b], sRgbaImage(kCanvasWidth, CanvasHeight(kSampleRoadShapes))};
    for (uint32_t exits = 0; exits < kSampleRoadShapes; ++exits) {
      uint32_t left, top;
      CellPlace(exits, &left, &top);
      DrawRoadCell(layer.image, left, top, exits, kSampleRoadColour + 0x0A0A0A * b);
    }
    roads.push_back(std::move(layer));
  }

  if (!WritePsd(Join(directory, mapdoc::kThemeBaseFile), kCanvasWidth, CanvasHeight(kSampleBaseVariants),
                bases) ||
      !WritePsd(Join(directory, mapdoc::kThemeTransitionFile), kCanvasWidth,
                CanvasHeight(kSampleTransitionFaces), {transition}) ||
      !WritePsd(Join(directory, mapdoc::kThemeRoadFile), kCanvasWidth, CanvasHeight(kSampleRoadShapes),
                roads)) {
    return false;
  }
  std::ofstream index(Join(directory, mapdoc::kThemeIndexFile), std::ios::binary);
  // Entry 0 of FaceIndex, WayIndex, BuildIndex, SpecIndex and NpcIndex is the list's title. BuildIndex
  // entries 1-4 head BuildInx0-3: building types 1-10, the 15 spot kinds, scenery and world-scene kinds;
  // SpecInx0 the item kinds, SpecInx1 the special-item groups (box, start flag, finish flag, fork gate,
  // traffic light); the lists name as many pictures as the object banks hold.
  index << "FaceIndex = Ground " << kSampleBaseNames[0] << " " << kSampleBaseNames[1] << "\r\n"
        << "WayIndex = Ways Road Lot\r\n"
        << "BuildIndex = Objects Buildings Spots Scenery Scenes\r\n"
        << "BuildInx0 = 1F 2F 3F 4F 5F 6F 7F 8F Chain Park\r\n"
        << "BuildInx1 = Airport Insurance Bank Go Shop Magic Spot6 Lottery Jail Hospital Points10 Points30 "
           "Points50 Jail2 Hospital2\r\n"
        << "BuildInx2 = Tree Bush\r\n"
        << "BuildInx3 = Tower\r\n"
        << "SpecIndex = Special Items SpecialItems Players NPCs\r\n"
        << "SpecInx0 = Airport Bank Jail Hospital Walker Transfer Placed Facing Spare\r\n"
        << "SpecInx1 = Box Start Finish Gate Light\r\n"
        // The import reads player files 1 to the count less one, and NPC files 1-10 by names 1-10.
        << "PlayIndex = " << NumberedNames("Player", kPlayerEntries / 4) << " End\r\n"
        << "NpcIndex = NPCs Wealth Luck Poverty Misfortune Death Angel Demon Box Earth Dog\r\n";
  return static_cast<bool>(index);
}

}  // namespace tools
