// A path's last name, extension and bare name: folders end at a slash or a backslash, and a Big5 character
// whose second byte is a backslash is never taken for one.
#pragma once

#include <string>

namespace engine {

// The start of the last name of path (just after its last separator), pointing into path.
const char* PathLastName(const char* path);
// The extension with its dot ("" when the last name has none), pointing into path.
const char* PathExtension(const char* path);
// The path without its extension.
std::string PathWithoutExtension(const char* path);
// The last name without its extension.
std::string PathBareName(const char* path);

}  // namespace engine
