// The local waiting room's map property panel (the map, leave, start and the two tabs) and its map
// information panel (the first tab).
#pragma once

#include "client/front/map_property_panels.h"

namespace engine {
class cBANKREAD;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

class cLocalMapProperty {
 public:
  // Opens the panel on the room's bank (owner: the address of its holder) with its first tab, or returns the
  // open one.
  static cLocalMapProperty* New(engine::cBANKREAD** owner);
  static void Delete();
  static cLocalMapProperty* Current();
  static engine::cTASK* Task();
  // Tab 0 the map information, 1 the game information; the chosen tab drawn in front. The current tab again
  // changes nothing.
  void SelectTab(int32_t tab);

  cMapPropertyPanel Panel;
  ~cLocalMapProperty();
};

class cLocalMapInfo {
 public:
  // Opens the panel on the map property panel's picture group (owner: its address), or returns the open one.
  static cLocalMapInfo* New(engine::cPICLINK** owner);
  static void Delete();
  static cLocalMapInfo* Current();
  static engine::cTASK* Task();

  cMapInfoPanel Panel;
  ~cLocalMapInfo();
};

}  // namespace client
