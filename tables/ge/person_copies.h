// The copies between a person row and the customer or prospect it stands for, by the fixed
// correspondence of their fields. The customer and prospect tables are reached by field name, so
// the persons register needs none of their classes. Each function works on the tables' current
// records and raises what their posts raise.
#pragma once

#include <string>

namespace zv {

class TzvTable;
class _TTableGePerson;

// Writes the person into its customer (the table must stand on the customer, or be inserting;
// a browsing table is put into edit): every field of the correspondence but Number and FirstName;
// Blocked only while the customer is not blocked; each link-field copy of the person table back
// into its link field. Posts the customer; the person's LinkRecordId becomes its RecordId.
// Raises "Vitlaus týpa í TPersonController.UpdateCustomer" for a person table of a type other
// than 1, 7, 10 or 11.
void UpdateCustomer(_TTableGePerson& person, TzvTable& customer);
// The person's address lines, post code, city, county and country into the customer, posted.
// The same types and message as UpdateCustomer; LinkRecordId is not set.
void UpdateCustomerAddress(_TTableGePerson& person, TzvTable& prospect);
// Writes a person of type 0 into its prospect (edit, or the insert under way): IdNumber := Number
// and the rest of the correspondence, the link-field copies back; posts it; LinkRecordId := the
// prospect's RecordId. Raises "Vitlaus týpa í TPersonController.UpdateProspect" for another type.
void UpdateProspect(_TTableGePerson& person, TzvTable& prospect);

// The upper-case names of the customer and prospect fields that the correspondence fills from a
// person (and the numbers), each followed by ";": a person row shows no copy of them, since the
// copy would write back over the person's own value.
std::string CorrespondingFieldNames();

// The customer's current record into the person's (in edit or insert): every field of the
// correspondence but Number, FirstName as the customer's Name, Blocked, and LinkRecordId := the
// customer's RecordId.
void AssignCustomerToGePerson(TzvTable& customer, _TTableGePerson& person);
// The customer's address subset into the person's current record.
void AssignCustomerAddressToGePerson(TzvTable& customer, _TTableGePerson& person);
// The prospect's current record into the person's: the correspondence (Number from IdNumber),
// LinkRecordId := the prospect's RecordId, Inactive and Blocked false.
void AssignProspectToGePerson(TzvTable& prospect, _TTableGePerson& person);

}  // namespace zv
