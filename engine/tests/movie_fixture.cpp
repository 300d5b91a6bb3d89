/*
 * Runs the ffmpeg program through a shell command to write a movie, then returns the file's bytes.
 */
#include "movie_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "testing/run_command.h"

namespace engine {

std::vector<uint8_t> MakeMovie(const std::string& arguments, const std::string& path, const char* format) {
  int status = 0;
  testing_support::RunCommand(
      "ffmpeg -nostdin -loglevel error -y " + arguments + " -f " + format + " '" + path + "'", &status);
  // A nonzero exit fails the test, naming the arguments, but the file is still read.
  EXPECT_EQ(status, 0) << arguments;
  std::ifstream in(path, std::ios::binary);
  // A file that could not be opened yields an empty vector.
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace engine
