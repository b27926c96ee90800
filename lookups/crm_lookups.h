// Lookups of the CRM registers. Each seeks through the facade's shared table and leaves it on the
// record found.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether a prospect holds the number (index 1). A miss raises
// 'Mögulegur viðskiptavinur "<number>" er ekki til.' when raiseIfNot is set.
bool CRProspectExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);

}  // namespace zv
