// One virtual clock serves every module of the process, a library loaded with dlopen included.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

TEST(SharedClock, LoadedModuleSeesTheVirtualClock) {
  void* module = dlopen(CLOCK_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto read = reinterpret_cast<uint32_t (*)()>(dlsym(module, "ReadClockFromModule"));
  ASSERT_NE(read, nullptr);
  {
    platform::VirtualClock clock(1234);
    EXPECT_EQ(read(), 1234u);
    clock.Advance(500);
    EXPECT_EQ(read(), 1734u);
  }
  dlclose(module);
}

}  // namespace
