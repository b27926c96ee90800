// Lookups of the item registers: item groups. Each seeks through the facade's shared table of its
// register (by table id) and leaves it on the record found.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the item group exists (index 1); a miss raises 'Vöruflokkur "<number>" er ekki til.'
// when raiseIfNot is set.
bool ItemGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The group's Description; '' when there is none.
std::string ItemGroupName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
