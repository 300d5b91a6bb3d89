// Map files under ".\MapData": their digest and the one place where a map name becomes a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace client {

// ".\MapData\<name>.Ymd" mapped onto the file system; empty for a name that could leave the folder (empty,
// "..", "/", "\" outside a Big5 pair, a control byte).
std::string MapFilePath(const char* name);
// The longest map name the lobby's 32-byte name field holds whole, with its zero.
constexpr size_t kLobbyMapNameMax = 31;
// MapFilePath of a map asked of the lobby: empty too for a name longer than its field, so that the name asked
// for is the name written.
std::string LobbyMapFilePath(const std::string& name);
// A mission's map, "\Single\<name>" (or a plain name), as ".\MapData\Single\<name>.ymd"
// (".\MapData\<name>.ymd") mapped onto the file system; empty for a name that could leave the folder.
std::string MissionMapPath(const char* mapName);
// The MD5 digest of the whole map file into digest16; false when the file is missing or the name unsafe.
bool ComputeMapDigest(const char* name, uint8_t* digest16);
bool ComputeMapDigestLan(const char* name, uint8_t* digest16);
// True when the file opens for reading.
bool CanOpenFile(const char* path);
// Makes the folder ".\MapData" when it is missing.
void MakeMapFolder();

}  // namespace client
