// The Big5 texts of the LAN link and of the lobby screens, by name.
#pragma once

namespace client {

enum class eLanText {
  kConnectFailed,
  kConnecting,
  kServerRefused,  // the LAN server refused the room
  kRoomFull,
  kWrongVersion,
  kMapMissing,
  kMapDiffers,
  kGameListTitle,
  kPlayerListTitle,
  kChatTitle,
  kChooseMap,
  kMapIncomplete,
  kMapNameFormat,  // the map information's six lines (printf formats)
  kThemeFormat,
  kMapSizeFormat,
  kRoadCellsFormat,
  kLandCellsFormat,
  kPlayerLimitFormat,
  kCount
};

const char* LanText(eLanText text);

}  // namespace client
