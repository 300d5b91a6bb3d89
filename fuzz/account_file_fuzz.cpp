// Fuzzes the local accounts file's reader: any file bytes give the names or none, never more than fit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/front/account_file.h"
#include "scratch_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz_support::ScratchPath("account_file");
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  std::vector<std::string> names;
  const client::eAccountFileRead read = client::ReadAccountFile(path.c_str(), &names);
  if (read != client::eAccountFileRead::kRead && !names.empty()) std::abort();
  for (const std::string& name : names) {
    if (name.empty() || name.size() >= client::kAccountNameCapacity) std::abort();
  }
  return 0;
}
