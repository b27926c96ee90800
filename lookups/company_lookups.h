// Existence lookups of companies: in the installation's company register and as a company's own
// record. Each seeks through the facade's shared table object and leaves it on the row found.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the register holds the company (index 1). An empty id answers false without a seek.
// A missing company raises zv::Exception with the not-exists text when raiseIfMissing is set.
bool CompanyExists(TzvDefaultDatabase& db, const std::string& companyId, bool raiseIfMissing);

// Whether the company's own record (in the folder of the database's company) is there, by its
// company id; otherwise as CompanyExists.
bool GeCompanyExists(TzvDefaultDatabase& db, const std::string& companyId, bool raiseIfMissing);

}  // namespace zv
