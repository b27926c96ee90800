// A CRM prospect becomes a customer or a vendor: the record is made under the prospect's number
// from its data, its contacts are copied, what points to it moves to the new record, and the
// prospect goes, all in one transaction.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Makes the prospect (leading blanks ignored) a customer, a member-only one when makeAsMember.
// Raises "Skuldunautur %s er þegar til. ..." (3021363) when a customer has the number and
// "Mögulegur viðskiptavinur %s er ekki til. ..." (3021364) when no prospect has it; any later
// error rolls everything back and passes on. The customer table refuses prospects' numbers again
// at every exit, whether the conversion succeeded or not.
void MakeCRProspectARCustomer(TzvDefaultDatabase& db, const std::string& number, bool makeAsMember);
// Makes the prospect a vendor (3030949 / 3030950 as above). Its activity links, attribute values
// and sample lines are not moved: the prospect's delete removes them.
void MakeCRProspectAPVendor(TzvDefaultDatabase& db, const std::string& number);
// Has no effect: supporters take no prospects.
void MakeCRProspectDOSupporter(TzvDefaultDatabase& db, const std::string& number);
// Deletes the prospect with its contacts and its row in the persons register (and, through the
// prospect's own delete, what points to it), in one transaction; nothing when it does not exist.
void DeleteCRProspect(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
