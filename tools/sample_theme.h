// The sample theme: the system bank with the colour mask, and a theme directory of drawn cells.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

// The theme's name; the servers fall back to a theme of this name.
constexpr const char* kSampleThemeName = "Normal";
constexpr uint32_t kSampleBaseCount = 2;
// Base names (Big5) and colours (red in the low byte).
extern const char* const kSampleBaseNames[kSampleBaseCount];
extern const uint32_t kSampleBaseColours[kSampleBaseCount];
constexpr uint32_t kSampleRoadColour = 0x5A5A5A;
// Cells a theme directory draws: base variants per base, transition faces, road exit sets per base.
constexpr uint32_t kSampleBaseVariants = 2;
constexpr uint32_t kSampleTransitionFaces = 14;
constexpr uint32_t kSampleRoadShapes = 16;

// Writes programFolder\PicData\MapPic.QRX with the colour mask as entry 0; false when it cannot be written.
bool WriteSystemBank(const std::string& programFolder);
// Writes the three layered files and index.txt of the sample theme into directory (which must exist).
bool WriteThemeDirectory(const std::string& directory);

}  // namespace tools
