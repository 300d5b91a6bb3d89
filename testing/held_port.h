// Ports for the servers that tests start: outside the kernel's range of ephemeral ports, so that no outgoing
// connection of any process takes one, and each locked for as long as the test process lives, so that no
// other test on this machine is handed it meanwhile.
#pragma once

#include <cstdint>

namespace testing_support {

// The folder of the lock files, one per port, shared by every test process of the machine.
constexpr const char* kHeldPortFolder = "/tmp/zandor-test-ports";

// A port no other test holds, bindable on every address for TCP and UDP when asked, held until this process
// ends: a server may listen on it, a client find it closed, any time later. Throws std::runtime_error when
// none is left.
uint16_t HeldPort();

}  // namespace testing_support
