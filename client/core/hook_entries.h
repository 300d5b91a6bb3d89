// The entries of a struct of hooks by name, and whether each is set: what the wiring checks after it has
// installed every folder's entries.
#pragma once

#include <string_view>

namespace client {

struct sHookEntry {
  std::string_view Name;
  bool Set = false;
};

}  // namespace client
