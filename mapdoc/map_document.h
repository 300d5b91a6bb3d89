// The map document: cell arrays, placed objects, object lists, scenario block and stored small map.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/scenario_block.h"
#include "mapdoc/theme.h"

namespace mapdoc {

constexpr uint32_t kObjectSlots = 2048;
// Placing refuses beyond this many objects.
constexpr uint32_t kPlaceLimit = 2000;
constexpr uint32_t kFolderBytes = 256;
constexpr uint32_t kMapNameBytes = 64;
// The small map written with a map.
constexpr uint32_t kSmallMapSide = 120;
// A small map is at most this many pixels a side.
constexpr uint32_t kSmallMapMaxSide = 4096;

// sMapListMask: the groups of bits naming the lists a file carries.
constexpr uint32_t kListMaskPlayers = 0x000F0000;
constexpr uint32_t kListMaskNpcs = 0x00F00000;
constexpr uint32_t kListMaskItems = 0x0F000000;
constexpr uint32_t kListMaskSpeItems = 0x10000000;

// The small map the drawing side keeps of a document (cSmallMap): the document tells it when its cells
// change as a whole and asks it for the picture a written file stores.
class cSmallMapView {
 public:
  virtual ~cSmallMapView() = default;
  // The map was made, read or given a theme.
  virtual void Redraw() = 0;
  // Before a write: draws the picture the file stores into the document's smallMapPicture.
  virtual void StorePicture() = 0;
};

// The scenario block and the small-map picture that begin every map file, in the open save stream. Reading
// ends the scenario's texts within their fields and refuses (0) a picture whose stored size is not the size
// written before it.
int SerializeMapHead(sMapScenario& scenario, std::vector<uint8_t>& smallMapPicture, int saving);

class cZANDMAP {
 public:
  enum : uint32_t { kFlagTheme = 1, kFlagLoaded = 2, kFlagModified = 4 };

  cZANDMAP();
  // Destroys the placed objects and empties the global object lists.
  ~cZANDMAP();
  cZANDMAP(const cZANDMAP&) = delete;
  cZANDMAP& operator=(const cZANDMAP&) = delete;

  // Attaches a theme (not owned), fits the cells to it and copies its name into the scenario.
  void SetTheme(cTHEME* theme);
  // An empty map (width and height rounded up to even) in the MapData folder. Needs a theme; 0 without one
  // or for a size no map may have.
  int NewMap(const char* name, int32_t width, int32_t height);
  // Reads a map file. Needs a theme. 0 when the file does not open or is damaged; the document is then
  // unchanged.
  int Load(const char* path);
  // Writes folder\name.YMD, or the given path; renumbers the objects first, as the file needs. 1 on success,
  // which clears the modified flag.
  int Save();
  int SaveAs(const char* path);

  // Fits every MapData word to the theme, keeping variants it still has.
  void ResolveCells();
  // Drops placed objects no cell names and gives the rest indexes 0, 1, ... in cell order.
  void RenumberObjects();
  // Places an object on its cell (x, y), which must exist and hold no object. Above kPlaceLimit objects
  // renumbers and refuses. 1 when placed; a refused object is destroyed.
  int PlaceObject(std::unique_ptr<cPlacedObject> object);
  // Removes and destroys the object on a cell; 0 when there is none.
  int RemoveObject(int32_t x, int32_t y);
  cPlacedObject* ObjectAt(int32_t x, int32_t y) const;

  // The map file's items in the open save stream (the caller opens and closes it). Reading expects a new
  // document and refuses (0) a file it cannot hold soundly.
  int Serialize(int saving);
  void SerializeScenario();
  int SerializeLists(int saving);

  uint32_t flags = 0;
  cTHEME* theme = nullptr;
  std::vector<uint32_t> mapData;  // sMapDataCell words
  std::vector<uint32_t> mapSym;   // sMapSymCell words
  sMapGrid grid{0, 0};
  uint32_t smallMapWidth = 0;
  uint32_t smallMapHeight = 0;
  char folder[kFolderBytes] = {};
  char name[kMapNameBytes] = {};
  std::unique_ptr<cPlacedObject> objects[kObjectSlots];
  uint32_t kinds[kObjectSlots] = {};
  uint32_t objectCount = 0;
  uint32_t editedMark = 0;
  // 1: files carry the list section; 0 reads the terrain only.
  uint32_t listFlag = 1;
  sMapScenario scenario = {};
  std::vector<uint8_t> smallMapPicture;  // as read from the file, or drawn for the last save
  // Not owned; without one a written file keeps the picture held.
  cSmallMapView* smallMapView = nullptr;

 private:
  void DestroyObjects();
  void TakeContents(cZANDMAP& other);
  int Write(const char* path);
  int ReadObjects();
  // False while a temporary document of Load reads into the global lists.
  bool ownsLists_ = true;
};

}  // namespace mapdoc
