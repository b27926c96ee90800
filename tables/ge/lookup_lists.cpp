/*
 * Builds lists in memory for callers: sorted bookmarks, pick lists, distinct display texts and a
 * filled-in text template. A pick-list request enters through the database hook, is sent by table
 * class and then by field to one source, and comes back as text and value pairs in the caller's
 * list. The scans written out here over shared tables set their own index and range and move the
 * current record. Sorting copies values and bookmarks out of the given table and leaves its rows
 * where they are.
 */
#include "tables/ge/lookup_lists.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "tables/ge/calendar_types.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/ge_ports.h"
#include "vocabulary/attribute_link_tables.h"
#include "vocabulary/combo_types.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

// ---- sorting

// What a sort value holds.
enum TSortKind : uint8_t { kSortText = 1, kSortInteger = 3, kSortFloat = 6, kSortDateTime = 11 };

// One sort value of a record: its kind (TSortKind) and the value in the matching member.
class TSortField {
public:
  uint8_t datatype = 0;
  std::string string;
  int64_t integer = 0;
  double float_ = 0;
  double datetime = 0;
};

// A record's sort values in order and its bookmark.
class TSortItem {
public:
  std::vector<TSortField> fList;
  std::string fbookmark;
  int32_t bookmark = 0;
};

// Picks the comparison for a field's type: blobs and memos count as text, booleans as integers.
// Sort asks once per field and record, so an unsupported type raises at the first record and an
// empty table raises nothing.
uint8_t SortType(TField& field) {
  switch (field.DataType()) {
    case ftString: case ftFixedChar: case ftWideString: case ftBlob: case ftMemo: case ftGraphic:
    case ftFmtMemo:
      return kSortText;
    case ftSmallint: case ftInteger: case ftWord: case ftBoolean: case ftAutoInc: case ftLargeint:
      return kSortInteger;
    case ftFloat: case ftCurrency:
      return kSortFloat;
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
      return kSortDateTime;
    default:
      throw Exception("Unknown data type");
  }
}

TSortField SortValue(TField& field) {
  TSortField v;
  v.datatype = SortType(field);
  if (v.datatype == kSortText) v.string = field.AsString();
  if (v.datatype == kSortInteger) v.integer = field.AsLargeInt();
  if (v.datatype == kSortFloat) v.float_ = field.AsFloat();
  if (v.datatype == kSortDateTime) v.datetime = field.AsDateTime();
  return v;
}

// Floats and dates by their values. Counting values less than a half apart as equal is no order
// at all (0.0 and 0.3 equal, 0.3 and 0.6 equal, 0.0 before 0.6): the sort then put 0.9 before 0.3.
int CompareValues(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

// Lets the first difference decide: (2, "b") against (2, "a") ties on 2 and is settled by the
// text. Both items must be built from the same fields, since the kind and the number of values are
// taken from the first item alone.
int Compare(const TSortItem& a, const TSortItem& b) {
  for (size_t i = 0; i < a.fList.size(); ++i) {
    const TSortField& x = a.fList[i];
    const TSortField& y = b.fList[i];
    int c = 0;
    if (x.datatype == kSortText) c = StringMin(x.string, y.string);
    if (x.datatype == kSortInteger) c = x.integer < y.integer ? -1 : x.integer > y.integer ? 1 : 0;
    if (x.datatype == kSortFloat) c = CompareValues(x.float_, y.float_);
    if (x.datatype == kSortDateTime) c = CompareValues(x.datetime, y.datetime);
    if (c != 0) return c;
  }
  return 0;
}

// ---- pick lists

bool IsClass(TzvTable& table, std::string_view className) {
  // Starts at the table's own class and climbs through the parents, so a class derived from the
  // named one also matches.
  for (TzvTableClass c = table.TableClass(); c != nullptr; c = c->Parent)
    if (c->ClassName == className) return true;
  return false;
}

bool SameText(const std::string& a, const char* b) { return StringMin(a, b) == 0; }

// Every row of a lookup table on the index, first to last: its text field and RecordId. A table
// whose class is not built here gives nothing.
void AddRows(TzvDefaultDatabase& db, int32_t tableId, int index, const char* textField,
             std::vector<TzvLookupListEntry>& list) {
  if (GetzvTableClassFromId(tableId) == nullptr) return;
  TzvTable& t = db.SharedTable(tableId);
  // The table is shared, so a range set by an earlier user could still hide rows.
  t.CancelRange();
  t.SetIndexNumber(index);
  for (t.First(); !t.Eof(); t.Next())
    list.push_back({t.FieldByNameZv(textField)->AsString(), t.FieldByNameZv("RecordId")->AsInteger()});
}

void AddFixed(std::vector<TzvLookupListEntry>& list, std::initializer_list<TzvLookupListEntry> entries) {
  list.insert(list.end(), entries);
}

const std::vector<TzvLookupListEntry>& ApplicationJobTitles() {
  // Built once, at the first call. The values are not unique: 17 goes with the blank entry and
  // with the four texts that begin with Synjun, so a value alone does not give back its text.
  static const std::vector<TzvLookupListEntry> titles = {
      {"", 17},
      {"Verkfræðingur", 40},
      {"Tæknifræðingur", 214},
      {"Tölvunarfræðingur", 223},
      {"Byggingarfræðingur", 42},
      {"Synjun um starfsheitið Verkfræðingur", 17},
      {"Synjun um starfsheitið Tæknifræðingur", 17},
      {"Synjun um starfsheitið Tölvunarfræðingur", 17},
      {"Synjun um starfsheitið Byggingarfræðingur", 17},
  };
  return titles;
}

}  // namespace

// Reads the whole table once, then orders the collected items; the table is left past its last
// record. Records that tie on every field come out in no fixed order, because std::sort is not
// stable.
std::vector<TzvSortedRecord> Sort(TzvTable& table, TField* field1, TField* field2, TField* field3) {
  std::vector<TField*> fields;
  if (field1 != nullptr) fields.push_back(field1);
  if (field2 != nullptr) {
    fields.push_back(field2);
    if (field3 != nullptr) fields.push_back(field3);
  }
  for (TField* f : fields)
    if (auto* zf = dynamic_cast<TzvField*>(f)) zf->SetActive(true);
  std::vector<TSortItem> items;
  for (table.First(); !table.Eof(); table.Next()) {
    TSortItem item;
    for (TField* f : fields) item.fList.push_back(SortValue(*f));
    const TBookmark bookmark = table.GetBookmark();
    item.fbookmark = BookmarkToString(bookmark);
    // Only a 4-byte bookmark converts to a number; with another size this is 0 and the text form
    // alone identifies the record.
    item.bookmark = bookmark.size() == 4 ? TBookmarkTozvBookmark(bookmark) : 0;
    items.push_back(std::move(item));
  }
  std::sort(items.begin(), items.end(), [](const TSortItem& a, const TSortItem& b) { return Compare(a, b) < 0; });
  std::vector<TzvSortedRecord> sorted;
  sorted.reserve(items.size());
  for (const TSortItem& item : items) sorted.push_back({item.fbookmark, item.bookmark});
  return sorted;
}

// Tries the table classes from top to bottom, and each one that matches returns, even with an
// empty list. A groups field on one of those tables therefore does not reach the general groups
// branch at the end.
void GetLookupList(TzvDefaultDatabase& db, TzvTable& table, TField& field, std::vector<TzvLookupListEntry>& list) {
  list.clear();
  const std::string name = field.FieldName();
  if (IsClass(table, "_TTableGECommunication")) {
    const struct {
      const char* field;
      int32_t tableId;
    } lookups[] = {{"TYPEID", IDTABLEGECOMMUNICATIONTYPE},
                   {"STATUSID", IDTABLEGECOMMUNICATIONSTAT},
                   {"EVENTTYPE", IDTABLEGECOMMUNICATIONRESLT},
                   {"LABELCOLOR", IDTABLEGECOMMUNICATIONPROP},
                   {"REASONID", IDTABLEGECOMMUNICATIONREASON}};
    for (const auto& l : lookups)
      if (SameText(name, l.field)) AddRows(db, l.tableId, 1, "Name", list);
    return;
  }
  if (IsClass(table, "_TTableGeActivity") || IsClass(table, "_TTableCRCampaign")) {
    const bool campaign = IsClass(table, "_TTableCRCampaign");
    const int32_t tableId = name == "TypeID"     ? IDTABLEGEACTIVITYTYPE
                            : name == "StatusID" ? IDTABLEGEACTIVITYSTATUS
                                                 : 0;
    if (tableId == 0) return;
    // Campaigns get a blank choice ahead of the rows. It is added after the field check, so their
    // other fields still get an empty list.
    if (campaign) list.push_back({"", 0});
    AddRows(db, tableId, 1, "Name", list);
    return;
  }
  if (IsClass(table, "_TTableGeActivityLink")) {
    if (name != "ActivityLinkType") return;
    // The scan ends at the first value without a text. Value 0 is read but not offered: with texts
    // for 0 to 10 the list holds 1 to 8.
    for (int32_t v = 0; v <= 30; ++v) {
      const std::string text = GetComboValuesByKey(kComboKeyGeActivityLinkType, v);
      if (text.empty()) break;
      if (v >= 1 && v <= 8) list.push_back({text, v});
    }
    return;
  }
  if (IsClass(table, "_TTableCRAttributeLine")) {
    std::unique_ptr<TableNameList> names;
    GetTableNames(names);
    for (const TableNameEntry& e : *names)
      if (e.ViewId == kAttributeLinkCustomers || e.ViewId == kAttributeLinkItems ||
          e.ViewId == kAttributeLinkEmployees || e.ViewId == kAttributeLinkVendors)
        list.push_back({e.Name, e.ViewId});
    return;
  }
  if (IsClass(table, "_TTableORMemberApplicationGroup")) {
    if (name == "JobTitle") list = ApplicationJobTitles();
    return;
  }
  // A cast is used instead of the class name test because AType, which picks the list, has to be
  // read. Types other than the two below leave the list empty.
  if (auto* dated = dynamic_cast<_TTableGeDateTexts*>(&table)) {
    if (name != "Description") return;
    if (dated->AType() == _cbDateTextsLogGilding)
      AddFixed(list, {{"", 17},
                      {"Aðaluppdrættir", 224},
                      {"Burðaþolsuppdrættir", 204},
                      {"Euring starfsheiti", 236},
                      {"Lagna- og burðarþolsuppdrættir", 228},
                      {"Lagnauppdrættir", 229},
                      {"Raflagnauppdrættir", 232},
                      {"Starfsréttindi erlendis", 235},
                      {"Synjun", 230},
                      {"Viðurkenning erlendis", 238}});
    if (dated->AType() == _cbDateTextsStarfsheiti) list = ApplicationJobTitles();
    return;
  }
  if (IsClass(table, "_TTableEMCourseStudents")) {
    if (SameText(name, "COURSE")) gGeCourseList(db, list);
    return;
  }
  auto* zf = dynamic_cast<TzvField*>(&field);
  if (zf == nullptr || zf->Viewid != IDTABLEGEGROUPS) return;
  list.push_back({";", 0x1FFFFFFF});
  TzvTable& groups = db.SharedTable(IDTABLEGEGROUPS);
  groups.SetIndexNumber(_TTableGeGroups::kByGroupTypeGroup);
  // Both ends are the field's SubViewid, so only groups of that type are read. A group A described
  // as Wholesale becomes "A;Wholesale", with its colour as the value.
  groups.SetRange({Variant(zf->SubViewid)}, {Variant(zf->SubViewid)});
  for (groups.First(); !groups.Eof(); groups.Next())
    list.push_back({groups.FieldByNameZv("Group")->AsString() + ";" + groups.FieldByNameZv("Description")->AsString(),
                    groups.FieldByNameZv("Color")->AsInteger()});
  groups.CancelRange();
}

// Scans the range once and adds each new display text to its field's list: rows B, A, B give B, A.
// A text is looked up by walking the list so far, so the cost grows with the number of distinct
// texts.
void GetItemsLookup(TzvDefaultDatabase& db, TzvTableClass tableClass, int indexNumber,
                    const std::vector<Variant>& rangeFrom, const std::vector<Variant>& rangeTo,
                    const std::vector<std::string>& fieldNames, std::vector<std::vector<std::string>>& lists) {
  for (auto& l : lists) l.clear();
  // The outer list grows when needed but does not shrink: five lists and two field names leave the
  // last three empty.
  lists.resize(std::max(lists.size(), fieldNames.size()));
  TzvTable& table = *db.ReturnTable(tableClass);
  // A shared table left reading only some fields would write the others blank at its next edit:
  // whole records are read again however the scan ends.
  struct FullReading {
    TzvTable& t;
    ~FullReading() {
      // An exception leaving a destructor would end the program, so a failure to restore is
      // swallowed.
      try {
        t.SetAllFields(true);
      } catch (...) {
      }
    }
  } restore{table};
  table.SetAllFields(false);
  std::vector<TzvField*> fields;
  for (const std::string& n : fieldNames) {
    TzvField* f = table.FieldByNameZv(n);
    if (f == nullptr) throw Exception("Field \"" + n + "\" not found in " + table.TableName());
    f->SetActive(true);
    fields.push_back(f);
  }
  table.SetIndexNumber(indexNumber);
  if (!rangeFrom.empty())
    table.SetRange(rangeFrom, rangeTo);
  else
    table.CancelRange();
  for (table.First(); !table.Eof(); table.Next())
    for (size_t i = 0; i < fields.size(); ++i) {
      const std::string text = fields[i]->DisplayText();
      if (std::find(lists[i].begin(), lists[i].end(), text) == lists[i].end()) lists[i].push_back(text);
    }
  if (!rangeFrom.empty()) table.CancelRange();
}

// Fills the tokens one after another, each in the text left by the one before. With vendor name
// ABC and invoice number 12, "<n> nr. <r>" becomes "ABC nr. 12".
std::string ReplaceStringToken(TzvDefaultDatabase& db, const std::string& vendor, const std::string& invoiceNumber,
                               const std::string& text, const std::string& theString) {
  // A vendor that is missing gives empty tokens, not those of the vendor read last.
  TGeParty party;
  gGeVendorParty(db, vendor, party);
  // Tokens must be written in capitals here: only the template's letters are folded before the
  // comparison.
  const std::string tokens[4][2] = {{"<N>", party.Name},
                                    {"<L>", party.ShownNumber},
                                    {"<R>", invoiceNumber},
                                    {"<TXT>", text}};
  std::string result = theString;
  // The tokens are plain ASCII: a byte-wise search that folds ASCII letters cannot match inside
  // a multi-byte character.
  auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (const auto& token : tokens) {
    const std::string& t = token[0];
    // Adding the token's length, rather than subtracting it from the text's, keeps the unsigned
    // arithmetic from wrapping when the text is shorter than the token.
    for (size_t at = 0; at + t.size() <= result.size(); ++at) {
      size_t i = 0;
      while (i < t.size() && fold(result[at + i]) == t[i]) ++i;
      if (i == t.size()) {
        result.replace(at, t.size(), token[1]);
        break;
      }
    }
  }
  return result;
}

// The hook is stored in the database and holds that database's plain address, so the object must
// stay in place for as long as the hook can be called.
void InstallLookupListHook(TzvDefaultDatabase& db) {
  TzvDefaultDatabase* self = &db;
  db.OnGetLookupList = [self](TzvTable* table, TField* field, std::vector<TzvLookupListEntry>& list) {
    list.clear();
    if (table != nullptr && field != nullptr) GetLookupList(*self, *table, *field, list);
  };
}

}  // namespace zv
