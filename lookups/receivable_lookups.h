// Lookups of the customer file: whether a customer of any record type exists, and its name.
// Each seeks through the facade's shared customer table and leaves it on the customer found.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the customer file holds that number (index 1), whatever the record type. A miss raises
// 'Skuldunautur "<number>" er ekki til.' when raiseIfNot is set.
bool CustomerExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);

// The customer's Name; '' when there is none. Never raises for a missing customer.
std::string CustomerName(TzvDefaultDatabase& db, const std::string& number);
// The same by the customer's RecordId (index 0).
std::string CustomerName(TzvDefaultDatabase& db, int32_t recordId);

// Whether the customer posting group exists (index 1); 'Bókunarflokkur skuldunauta "<code>" er
// ekki til.' on a miss when raiseIfNot is set. The shared table stays on the group found.
bool CustomerLedgerCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The posting group's Description; '' when there is none.
std::string ARLedgerCodesName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
