#include "facade/network_time.h"

#include "foundation/date_format.h"
#include "platform/network_time.h"

namespace zv {

namespace {

constexpr double kUnixEpoch = 25569.0;  // 1 January 1970 as a TDateTime
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

TNetworkTimeSettings& NetworkTimeSettings() {
  static TNetworkTimeSettings settings;
  return settings;
}

TDateTime GetNTPDateTime() {
  try {
    const TNetworkTimeSettings& s = NetworkTimeSettings();
    if (auto seconds = AskNetworkTime(s.Host, s.Port, s.TimeoutMs)) {
      // The server speaks universal time; the zone's offset is the local clock's.
      const TDateTime zoneOffset = LocalNow() - UtcNow();
      return kUnixEpoch + *seconds / kSecondsPerDay + zoneOffset;
    }
  } catch (...) {
  }
  return LocalNow();
}

std::string GetNTPDateString() { return FormatDateTime("c", GetNTPDateTime()); }

}  // namespace zv
