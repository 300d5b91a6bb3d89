// zandor_sample_data <folder>: makes the sample world the game and the servers load.
#include <cstdio>
#include <string>

#include "tools/sample_world.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  std::string why;
  if (!tools::MakeSampleWorld(argv[1], &why)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], why.c_str());
    return 1;
  }
  return 0;
}
