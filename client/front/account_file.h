// The local accounts file, Save\Account.dat: through the save stream, a 32-bit count, then each name as a
// 16-bit length (its bytes and zero), its bytes and its zero, in list order.
#pragma once

#include <string>
#include <vector>

namespace client {

constexpr const char* kAccountFile = ".\\Save\\Account.dat";
// The longest name the file may hold: the reading buffer is 256 bytes with the zero.
constexpr size_t kAccountNameCapacity = 256;

enum class eAccountFileRead {
  kRead,     // the names as stored
  kMissing,  // no file: no names
  kDamaged,  // cut short, garbage, or bytes after the last name: no names
};

// Reads the names of the file; anything but a whole, well-formed file gives no names. A name must be 1 to 255
// bytes without control bytes.
eAccountFileRead ReadAccountFile(const char* path, std::vector<std::string>* names);
// Writes every name in order (making the Save folder); false when the file could not be written.
bool WriteAccountFile(const char* path, const std::vector<std::string>& names);

}  // namespace client
