// The round-trip probe: one ICMP echo to an IPv4 address, its time in ms or a negative failure code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace client {

// Failure codes of the probe.
constexpr int32_t kProbeNoSocket = -2;
constexpr int32_t kProbeNoReceiveTimeout = -3;
constexpr int32_t kProbeNoSendTimeout = -4;
constexpr int32_t kProbeSendTimedOut = -7;
constexpr int32_t kProbeSendFailed = -8;
constexpr int32_t kProbeNoReply = -9;
constexpr int32_t kProbeReceiveFailed = -10;
constexpr int32_t kProbeShortReply = -11;
constexpr int32_t kProbeNotAReply = -12;
constexpr int32_t kProbeOtherIdentifier = -13;
// Not a result: the raw socket's copy of the probe's own request to this computer, passed over.
constexpr int32_t kProbeOwnRequest = -100;

constexpr uint32_t kEchoRequestBytes = 44;
constexpr int32_t kProbeTimeoutMs = 2000;

// The 44-byte echo request of an identifier and time stamp: type 8, code 0, the Internet checksum (RFC 1071)
// stored as summed, identifier and time stamp in the machine's byte order, 32 bytes 'E'.
std::array<uint8_t, kEchoRequestBytes> EchoRequest(uint16_t identifier, uint32_t timeStamp);

// What a received packet answers: the round trip at now, a failure code, or kProbeOwnRequest. With the
// request sent, the packet came to a raw socket with its IP header first; without, to the echo socket, bare.
int32_t ReadEchoReply(const uint8_t* reply, size_t size,
                      const std::array<uint8_t, kEchoRequestBytes>* request, uint32_t now);

// The round trip to a dotted IPv4 address, or a failure code. Blocks for up to about 2 seconds. The first
// packet received answers, except the raw socket's copy of a request to this computer itself.
int32_t PingAddress(const char* dottedAddress);

// A probe a test puts in place of PingAddress; empty in the program.
extern int32_t (*gPingAddress)(const char* dottedAddress);
// The round trip the waiting rooms and the server list show: gPingAddress when a test put one, else
// PingAddress.
int32_t MeasureRoundTrip(const char* dottedAddress);

}  // namespace client
