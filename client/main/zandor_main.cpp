// The game program Zandor.
#include "client/core/shell.h"

int main(int argc, char** argv) {
  return client::ZandorMain(argc, argv);
}
