// The present time from a network time server, with the local clock as fall-back.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/date_time.h"

namespace zv {

// Where the time is asked and how long an answer is awaited. Process-wide; set at start-up (or by
// tests) before threads ask. The defaults are a public pool on the protocol's port, 2,500 ms.
struct TNetworkTimeSettings {
  std::string Host = "pool.ntp.org";
  uint16_t Port = 123;
  int TimeoutMs = 2500;
};
TNetworkTimeSettings& NetworkTimeSettings();

// The present local time from the configured time server; the local clock's present time when
// there is no acceptable answer within the time-out (see AskNetworkTime). Never raises.
TDateTime GetNTPDateTime();
// GetNTPDateTime as date and time in the process's format ("c").
std::string GetNTPDateString();

}  // namespace zv
