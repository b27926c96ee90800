// A CRM prospect becomes a customer or a vendor: the record is made under the prospect's number
// from its data, its contacts are copied, what points to it moves to the new record, and the
// prospect goes, all in one transaction.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// A field of the record made of a prospect, and the prospect's field it takes its value from.
struct TProspectFieldPair {
  const char* Target;
  const char* Source;
};

// Copies the prospect's fields into the record being made, by name; a target field the table does
// not have raises the field list's error. A text longer than its target keeps (a prospect's bank
// account of 26 characters into a customer's of 10) is refused by the field, naming it: cut, it
// would be another account or number.
void CopyProspectFields(TzvTable& target, TzvTable& prospect, std::span<const TProspectFieldPair> pairs);
// Inserts a copy of each of the prospect's contacts (its number as stored) into `target`, the
// contacts of the new record, whose ownerField takes the number; with the job title when asked.
void CopyProspectContacts(TzvDefaultDatabase& db, TzvTable& target, const char* ownerField, const std::string& number,
                          bool withJobTitle);
// Re-points the memos and file links of the prospect to the new record (its table id and record id).
void MoveProspectPages(TzvDefaultDatabase& db, int32_t prospectRecordId, int32_t tableId, int32_t recordId);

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
