// A path's extension and bare name, with either slash or backslash between its folders.
#pragma once

#include <string>

namespace engine {

// The extension with its dot ("" when the last component has none), pointing into path.
const char* PathExtension(const char* path);
// The path without its extension.
std::string PathWithoutExtension(const char* path);
// The last component without its extension.
std::string PathBareName(const char* path);

}  // namespace engine
