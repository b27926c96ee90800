// Lookups of the public reference lists the bank links need: post codes and their place names.
// Each seeks through the facade's shared table of the list and leaves it on the row found.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the post-code list holds the number (index 1). A miss raises the list's not-exists
// error when raiseIfMissing is set.
bool PostCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);

// The post code's place name (City); '' for an empty or unknown post code.
std::string PostCodeName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
