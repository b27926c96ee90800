// The member a remittance-journal line names: made from the national register when he is new,
// marked a member when he is a plain customer.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// In one transaction: a plain customer or beneficiary of the number becomes customer and member;
// a number the file lacks becomes a member (blocked when setting 24733 is on) with the register's
// name, address, post code, gender, citizenship and VAT number, or, missing from the register,
// named "Finnst ekki í þjóðskrá" without gender. A member is left alone. Looks under a lock of the
// number's making (held to the end of the caller's transaction), so two users naming one new
// member at once make him once.
void ORCreateMemberFromJournal(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
