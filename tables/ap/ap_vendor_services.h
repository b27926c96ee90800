// The database's operations on a vendor beside its numbers: a vendor made from the national
// register and whether the vendor's open items offset each other. They move the facade's shared
// tables and leave them where their lookups ended. Used on the thread of the database.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;
class _TTableAPVendor;

// Fills a vendor from the national register's entry of the first 10 characters of number (without
// leading blanks): number, identity number, name, gender (but 3), address, post code and county.
// Without a table, on the shared vendor table in a new record that is posted here; a caller's
// table (in insert or edit state) is left for the caller to post. Nothing for a number the
// register does not hold. Raises what the post raises.
void CreateFromNationVendor(TzvDefaultDatabase& db, const std::string& number, _TTableAPVendor* vendorTable = nullptr);
// Whether nothing of the vendor's open or partly settled entries is left to settle between them
// (no positive entry beside a negative one; exchange-difference entries left out); balance gets
// the open amount in the entries' currencies. The range stays on the shared ledger table.
bool APVendorIsFullySettled(TzvDefaultDatabase& db, const std::string& vendorNumber, double& balance);

}  // namespace zv
