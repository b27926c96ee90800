// The payables module's running numbers: new vendor numbers counted on a company control
// string.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The next vendor number (12 characters at most), counted on company control string 53
// ("AP-CURRENTAUTOVENDORNUMBER") and written back under a waiting lock; "" without the row.
std::string GetNextAPVendorNumber(TzvDefaultDatabase& db);

}  // namespace zv
