// The save check: whether a map is usable by the game, and the summary it writes into the scenario block.
#pragma once

#include <string>

struct sMapScenario;
namespace mapdoc {
class cZANDMAP;
class cTHEME;
}  // namespace mapdoc

namespace mapeditor {

// Renumbers the map's objects, checks the map's rules and fills the scenario's summary fields (usable flag,
// version, size, start flags, finish laps, road cells, lots, the MapData copy and the theme's name). The
// problem texts (GBK), each followed by a line feed, in rule order; empty for a usable map.
std::string MapSaveCheck(mapdoc::cZANDMAP& map, const mapdoc::cTHEME& theme);
// The version field as the save check writes it: cleared, then the version (gEditorVersion, or the one a
// message file gives) without its terminating zero, at most kEditorVersionBytes of it.
void WriteEditorVersion(sMapScenario& scenario, const std::string& version);

}  // namespace mapeditor
