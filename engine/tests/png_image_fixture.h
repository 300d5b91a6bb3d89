// A small PNG writer and reader (8-bit RGB, stored deflate blocks) for golden-image tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

// Writes width x height RGB bytes; false when the file cannot be written.
bool WritePng(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb);
// Reads a PNG of the form WritePng writes; false for anything else.
bool ReadPng(const std::string& path, uint32_t* width, uint32_t* height, std::vector<uint8_t>* rgb);

}  // namespace engine::test
