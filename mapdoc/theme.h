// A theme: base names and colours, the twelve index lists, the picture blob with its face and way tables,
// and the layer maps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pixels/pixel_format.h"

namespace engine {
struct cPICDATA;
}  // namespace engine

namespace mapdoc {

constexpr uint32_t kThemeNameBytes = 16;
constexpr uint32_t kMaxThemeBases = 4;
constexpr uint32_t kThemeBaseColourBytes = 20;
constexpr uint32_t kThemeIndexListCount = 12;
constexpr uint32_t kThemeTableEntries = 256;
// The servers read every index text into a buffer of this size.
constexpr uint32_t kThemeIndexTextBytes = 255;
// The first word of a blob; offset 0 therefore names no picture.
constexpr uint32_t kThemeBlobMark = 0x44504D00;
constexpr uint32_t kThemeMaxVariants = 8;
// A layer-map code with this bit set: the cell added no picture.
constexpr uint32_t kLayerCodeEmpty = 0x80000000;

// A ground cell of a layer and of the colour mask.
constexpr uint32_t kThemeCellWidth = 160;
constexpr uint32_t kThemeCellHeight = 81;
constexpr uint32_t kThemeCellPixels = kThemeCellWidth * kThemeCellHeight;
// Rows of a layer lie this many pixels apart; every other row starts half a cell in.
constexpr uint32_t kThemeRowStep = 41;
constexpr uint32_t kThemeRowShift = 80;

// AddPsdLayer categories besides the bases 0-3.
constexpr uint32_t kLayerTransition = 4;
constexpr uint32_t kLayerRoad = 5;

// The files of a theme directory (Big5 names).
extern const char* const kThemeBaseFile;        // "基本類別.PSD" (base categories)
extern const char* const kThemeTransitionFile;  // "檢查類別.psd" (check categories)
extern const char* const kThemeRoadFile;        // "行走類別.psd" (walking categories)
extern const char* const kThemeIndexFile;       // "index.txt"

// The index lists, in file order.
enum : uint32_t {
  kFaceIndex,
  kWayIndex,
  kBuildIndex,
  kBuildInx0,
  kBuildInx1,
  kBuildInx2,
  kBuildInx3,
  kSpecIndex,
  kSpecInx0,
  kSpecInx1,
  kPlayIndex,
  kNpcIndex,
};
extern const char* const kThemeIndexListNames[kThemeIndexListCount];

// The theme's name, bases and blob sizes, as the theme file starts.
struct sThemeHeader {
  char name[kThemeNameBytes];
  uint32_t baseCount;  // 1-4 in a built theme
  uint32_t reserved;
  uint8_t baseColours[kThemeBaseColourBytes];  // red, green, blue of base b at 4b
  char baseNames[kMaxThemeBases][kThemeNameBytes];
  uint32_t blobCapacity;
};

#pragma pack(push, 1)
// Blob offsets by way key and by face code; 0 = no picture.
struct sThemeTables {
  uint32_t wayTable[kThemeTableEntries];
  uint32_t faceTable[kThemeTableEntries];
};

// The stored header of one layer map.
struct sThemeLayerMap {
  uint32_t columns;
  uint32_t rows;
  uint8_t unused[8];
};
#pragma pack(pop)
static_assert(sizeof(sThemeTables) == 2048);
static_assert(offsetof(sThemeTables, faceTable) == 1024);
static_assert(sizeof(sThemeLayerMap) == 16);
static_assert(offsetof(sThemeLayerMap, rows) == 4);

// One layer map: a grid of cell codes in MapData form, row by row.
struct cThemeLayerMap {
  sThemeLayerMap header;
  std::vector<uint32_t> codes;  // columns x rows
};

class cTHEME {
 public:
  cTHEME() { Clear(); }

  // Empties every field.
  void Clear();
  // Empties a theme that holds pictures; a theme without a blob is left as it is.
  void Release();

  // Reads the ".YTD" file of path (its extension replaced), its pictures converted to pixelType (see
  // ConvertPictures). 1 on success; 0 when the file does not open or is damaged, and the theme is then
  // unchanged.
  int Load(const char* path, uint32_t pixelType = engine::PT_RGB_565);
  // Writes the theme to path. 1 on success.
  int Save(const char* path);
  // The theme's items in the open save stream; reading refuses (0) what it cannot hold soundly. Writing
  // terminates the name fields and refuses (0, writing nothing) a theme that is not IsWritable.
  int Serialize(int saving);
  // False for more than four bases or layer maps whose codes do not match their size.
  bool IsWritable() const;

  // Replaces index list `list` with copies of count texts (each cut to what the servers read).
  void SetIndexList(uint32_t list, const char* const* texts, uint32_t count);

  // Builds the theme from a theme directory and writes it as programFolder\PicData\themes\<name>.YTD,
  // then holds its pictures converted to pixelType. colourMask is the 160 x 81 one-byte picture of cell
  // regions. 1 on success; 0 with the reason in why, and the theme unchanged, for a missing or unreadable
  // part, a picture smaller than a cell or a file that cannot be written.
  int MakeFromPsd(const char* directory, const engine::cPICDATA* colourMask, const char* programFolder,
                  std::string* why, uint32_t pixelType = engine::PT_RGB_565);
  // Cuts a layer into cells and stores their pictures; category 0-3 a base, kLayerTransition or kLayerRoad
  // (named after a base or not). 0, adding nothing, for a picture smaller than one cell.
  int AddPsdLayer(engine::cPICDATA* layer, uint32_t category, const char* layerName,
                  const uint8_t* colourMask);
  // Stores a 16-bit picture under a face or way table slot; code gets bit 31 when nothing was stored, else
  // the picture's variant.
  void AddPicture(const engine::cPICDATA* picture, uint32_t* slot, uint32_t* code);
  // Converts every stored picture (16-bit 565) to pixelType when that is another 16-bit format; a display
  // passes its own (DisplayPixelType).
  void ConvertPictures(uint32_t pixelType);

  // The 8-bit key of a road cell's picture: side k is the face's side k where the road leads out, else 3.
  static uint32_t WayKey(uint32_t cell);
  // The picture image in the blob for a MapData word, or null.
  const void* GetFacePicture(uint32_t cell) const;
  const void* GetWayPicture(uint32_t cell) const;
  uint32_t FaceVariantCount(uint32_t cell) const;
  uint32_t WayVariantCount(uint32_t cell) const;
  // Fits a MapData word to this theme; force draws new variants.
  void ResolveCell(uint32_t* cell, int force) const;

  // 1 for a blob entry that is a whole picture or picture list inside the blob.
  bool IsValidEntry(uint32_t offset) const;
  // Pictures an entry holds: 0 none, 1 a picture, else the list's count.
  uint32_t EntryVariantCount(uint32_t offset) const;
  // Picture `variant` of an entry, or null.
  const void* EntryPicture(uint32_t offset, uint32_t variant) const;

  sThemeHeader header;
  std::vector<std::string> indexLists[kThemeIndexListCount];
  sThemeTables tables;
  std::vector<uint8_t> blob;
  std::vector<cThemeLayerMap> layerMaps;
  // Colours of plain road on each base, learned from road layers; kept across builds.
  uint32_t roadColours[kMaxThemeBases] = {0x404040, 0x606060, 0x808080, 0xA0A0A0};

 private:
  // Masks one cell's 160 x 81 format-15 pixels, stores its picture and returns its layer-map code.
  uint32_t AddCell(std::vector<uint32_t>& pixels, uint32_t category, const char* layerName,
                   const uint8_t* colourMask);
};

}  // namespace mapdoc
