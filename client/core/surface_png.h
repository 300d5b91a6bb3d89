// A display surface written as a PNG file (8-bit RGB), for the harness's screenshots.
#pragma once

#include <string>

namespace platform {
class DisplaySurface;
}

namespace client {

// False when the surface has an unknown layout or the file cannot be written.
bool WriteSurfacePng(const platform::DisplaySurface& surface, const std::string& path);

}  // namespace client
