// Lookups of the donation registers: supporters. Each seeks through the facade's shared table of
// its register (by table id) and leaves it on the record found.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the supporter exists (index 1); a miss raises 'Stuðningsaðili "<number>" er ekki til.'
// when raiseIfNot is set.
bool DoSupporterExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The supporter's name, surname first ("Dal, Eva"); '' when there is none.
std::string DoSupporterName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
