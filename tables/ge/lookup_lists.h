// Services of the facade that serve forms and importers: records of a table sorted in memory by
// up to three fields, the pick lists of enumerated or linked fields, the distinct values of fields
// over a key range, and the tokens of a purchase-invoice text template. They work on any module's
// table, by table class and field name, through the facade's shared tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/table_class.h"

namespace zv {

class TField;
class TzvDefaultDatabase;
class TzvTable;
class Variant;

// A record in sorted order: its bookmark as text and its 4-byte position.
struct TzvSortedRecord {
  std::string BookmarkText;
  int32_t Bookmark = 0;
};

// One entry per record of the table as it presents itself (index, range, filter), ordered by
// field1, then field2 and field3 (either may be null; field3 counts only with field2): texts in
// Icelandic order without regard to case, integers, floats and dates by value. The fields are made
// active first. Raises zv::Exception "Unknown data type" for a field of another kind.
std::vector<TzvSortedRecord> Sort(TzvTable& table, TField* field1, TField* field2, TField* field3);

// The pick list of the field of the table (the list is cleared first): by the table's class and the
// field, the lookup tables of communications and activities, the activity-link kinds, the linkable
// tables of attributes, the fixed lists of member applications and dated texts, the courses of
// course students, and, for any field pointing at the groups (view id 10336), the groups of its
// type. Other fields get an empty list. Table errors pass on.
void GetLookupList(TzvDefaultDatabase& db, TzvTable& table, TField& field, std::vector<TzvLookupListEntry>& list);

// Lists[i] gets the distinct display texts of fieldNames[i] over the records of the class's shared
// table in the index's order, limited to rangeFrom .. rangeTo when rangeFrom holds a value; texts in
// the order first met. Only the named fields are read meanwhile; the table reads whole records
// again afterwards, also when this raises.
void GetItemsLookup(TzvDefaultDatabase& db, TzvTableClass tableClass, int indexNumber,
                    const std::vector<Variant>& rangeFrom, const std::vector<Variant>& rangeTo,
                    const std::vector<std::string>& fieldNames, std::vector<std::vector<std::string>>& lists);

// The template with the first occurrence of each token replaced, tokens matched without regard to
// case: "<N>" by the vendor's name, "<L>" by its number, "<R>" by the invoice number, "<TXT>" by
// text. A vendor that is missing leaves the vendor table's current record as it stands.
std::string ReplaceStringToken(TzvDefaultDatabase& db, const std::string& vendor, const std::string& invoiceNumber,
                               const std::string& text, const std::string& theString);

// Points the database's pick-list hook (OnGetLookupList) at GetLookupList.
void InstallLookupListHook(TzvDefaultDatabase& db);

}  // namespace zv
