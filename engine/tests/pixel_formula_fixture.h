// Pixel formulas written out per format, independent of the engine's mask arithmetic, for tests.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::test {

// A colour value (red low) packed for an id 2-15, and a pixel of an id 2-15 unpacked.
uint32_t PackFormula(uint32_t type, uint32_t color);
uint32_t UnpackFormula(uint32_t type, uint32_t pixel);
// Nearest of 256 entries by squared distance: the highest exact match, else the lowest nearest.
uint32_t NearestFormula(const uint32_t* entries, uint32_t color);
// The 3-3-2 colour of an index.
uint32_t Rgb332Formula(uint32_t index);
// Extremes, channel edges and a spread of pseudo-random colours.
const std::vector<uint32_t>& SampleColors();

}  // namespace engine::test
