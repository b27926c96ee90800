// The client side of the simple network time protocol: one question over UDP, one checked answer.
// The facade turns the answer into the present time with the local clock as fall-back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

// Asks the time server at host:port (a name or an IPv4 address) once and waits at most
// timeoutMs for its answer. Answers the server's transmit time in seconds since 1 January 1970
// (universal time), or nothing when there is no acceptable answer: the name does not resolve,
// nothing arrives in time, or every datagram that arrives fails the checks (it must come from
// the address and port asked, be a server reply (mode 4) without the alarm leap indicator (3),
// of stratum 1 to 15, echo the nonce the question carried as its originate time, and carry a
// transmit time other than zero). Never throws; safe from any thread.
std::optional<double> AskNetworkTime(const std::string& host, uint16_t port, int timeoutMs);

}  // namespace zv
