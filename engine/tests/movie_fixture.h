// Movies made by the ffmpeg program for the movie tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Runs ffmpeg with arguments (input and options before the output) writing a movie of format to path; the
// movie's bytes (empty when ffmpeg failed, which the test is told of).
std::vector<uint8_t> MakeMovie(const std::string& arguments, const std::string& path,
                               const char* format = "nut");

}  // namespace engine
