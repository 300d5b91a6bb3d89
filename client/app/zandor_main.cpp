// The game program Zandor.
#include "client/app/shell.h"

int main(int argc, char** argv) {
  return client::ZandorMain(argc, argv);
}
