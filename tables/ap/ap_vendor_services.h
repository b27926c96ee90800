// The database's operations on a vendor beside its numbers: a vendor made from the national
// register, whether the vendor's open items offset each other and the dissolving of a settlement.
// They move the facade's shared tables and leave them where their lookups ended. Used on the
// thread of the database.
#pragma once

#include <cstdint>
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
// Dissolves the vendor settlement settledId that the ledger entry recordId took part in, on the
// shared settlement table and the shared vendor ledger: the group's other entries lose what was
// settled with it and its settlement rows go, in one transaction. Nothing for settledId 0 or while
// a dissolve already runs on the database. Raises what the ledger's posts raise.
void APSettleDissolve(TzvDefaultDatabase& db, int32_t recordId, int32_t settledId);

}  // namespace zv
