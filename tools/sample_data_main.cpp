// zandor_sample_data [--expansion] <folder>: makes the sample world the game and the servers load.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/sample_world.h"

int main(int argc, char** argv) {
  const bool expansion = argc == 3 && std::strcmp(argv[1], "--expansion") == 0;
  if (argc != 2 && !expansion) {
    std::fprintf(stderr, "usage: %s [--expansion] <output folder>\n", argv[0]);
    return 2;
  }
  std::string why;
  if (!tools::MakeSampleWorld(argv[argc - 1], &why, expansion)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], why.c_str());
    return 1;
  }
  return 0;
}
