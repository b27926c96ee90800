// Lookups of the project registers: phases. Each seeks through the facade's shared table of its
// register (by table id) and leaves it on the record found.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the phase exists (index 1); a miss raises 'Verkþáttur "<number>" er ekki til.' when
// raiseIfNot is set.
bool PjPhaseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The phase's Description; '' when there is none.
std::string PjPhaseName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
