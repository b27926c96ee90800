/*
 * Answers whether a code stands in one of the company's general registers, and what its name or
 * colour is. An existence function seeks the register's shared table; a name or colour function
 * makes such a seek and then reads a field from the row it stopped on, so no other seek on that
 * table may come between the two. The callbacks wrap these functions for the view-id lookups,
 * which reach them by table id through the "GE" list. Group callbacks take the group type from the
 * field's SubViewid and the code from the value.
 */
#include "lookups/general_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_record_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

// A missing group and a group type without colour both give this value, so a caller cannot tell
// the two apart by it.
constexpr int32_t kNoColorValue = 0x1FFFFFFF;
constexpr TzvLookupCaption kGroup{"Flokkur", 0};
constexpr TzvLookupCaption kTaxCode{"Virðisaukaflokk", 3018196};
constexpr TzvLookupCaption kRoundingRule{"Afrúningsregla", 3028825};
constexpr TzvLookupCaption kGeneralLookupsVendor{"Lánardrottinn", 3018200};
constexpr TzvLookupCaption kDim1{"Deild", 3018192};
constexpr TzvLookupCaption kDim2{"Verkefni", 3018193};
constexpr TzvLookupCaption kGeneralLookupsBankAccount{"Bankareikningur", 3022719};

TzvTable& Groups(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGEGROUPS); }

// Groups of these types carry no colour of their own in lists.
bool TypeWithoutColor(int32_t groupType) {
  switch (groupType) {
    case 11: case 14: case 15: case 21: case 24: return true;
    default: return false;
  }
}

std::string GeneralLookupsDescribeGroup(const TzvViewIdRequest& r) {
  return GeGroupsName(r.Db, r.Field.SubViewid, r.Value);
}
bool GroupExists(TzvDefaultDatabase& db, TzvField& field, const std::string& value) {
  return GeGroupsExists(db, field.SubViewid, value);
}
int32_t GroupColor(TzvDefaultDatabase& db, TzvField& field, const std::string& value) {
  // Testing the type first spares the seek: type 14 returns at once and leaves the shared groups
  // table where it was, while type 12 goes on to read Color.
  if (TypeWithoutColor(field.SubViewid)) return kNoColorValue;
  return GeGroupsColor(db, field.SubViewid, value);
}
std::string DescribeTaxCode(const TzvViewIdRequest& r) {
  TzvTable& t = r.Db.SharedTable(IDTABLEGETAXCODES);
  // GeTaxCodeExists moves the same shared table that t refers to, so Description comes from the
  // row just found.
  return LookupText(GeTaxCodeExists(r.Db, r.Value), t, "Description");
}


std::string DescribeEmployee(const TzvViewIdRequest& r) { return EmployeeName(r.Db, r.Value); }
std::string DescribeSalesPerson(const TzvViewIdRequest& r) { return SalesPersonName(r.Db, r.Value); }
std::string DescribePurchasePerson(const TzvViewIdRequest& r) { return PurchasePersonName(r.Db, r.Value); }
std::string DescribeJobTitle(const TzvViewIdRequest& r) { return GeJobTitleDescription(r.Db, r.Value); }
std::string DescribeReasonCode(const TzvViewIdRequest& r) { return GeReasonCodeName(r.Db, r.Value); }
std::string DescribeCalendarType(const TzvViewIdRequest& r) { return GeCalendarTypeName(r.Db, r.Value); }
std::string DescribeReport(const TzvViewIdRequest& r) { return GeReportName(r.Db, LookupNumberOf(r.Value)); }
std::string DescribeRequest(const TzvViewIdRequest& r) {
  return GeRequestName(r.Db, r.Field.SubViewid, r.Value);
}
std::string DescribeDim1(const TzvViewIdRequest& r) { return Dim1Name(r.Db, r.Value); }
std::string DescribeDim2(const TzvViewIdRequest& r) { return Dim2Name(r.Db, r.Value); }

// Only the groups row adds an existence test and a colour callback; the other rows leave those
// members at their defaults. In the two lambda rows the table id stands twice and must be the same
// in both places.
constexpr TzvViewIdLookup kGeneralLookupsRows[] = {
    {IDTABLEGEDIMENSION1, DescribeDim1},
    {IDTABLEGEDIMENSION2, DescribeDim2},
    {IDTABLEGEGROUPS, GeneralLookupsDescribeGroup, GroupExists, GroupColor},
    {IDTABLEGETAXCODES, DescribeTaxCode},
    {IDTABLEGEEMPLOYEES, DescribeEmployee},
    {IDTABLEGESALESPERSONS, DescribeSalesPerson},
    {IDTABLEGEPURCHASEPERSONS, DescribePurchasePerson},
    {IDTABLEGEJOBTITLES, DescribeJobTitle},
    {IDTABLEGEREASONCODES, DescribeReasonCode},
    {IDTABLEGECALENDARTYPES, DescribeCalendarType},
    {IDTABLEGEREPORTS, DescribeReport},
    {IDTABLEGEREQUEST, DescribeRequest},
    {IDTABLEGERULEHEAD, [](const TzvViewIdRequest& r) { return xNameOfTable(r.Db, IDTABLEGERULEHEAD, r.Value); }},
    {IDTABLEGEROUNDINGRULES,
     [](const TzvViewIdRequest& r) { return xNameOfTable(r.Db, IDTABLEGEROUNDINGRULES, r.Value); }},
};

}  // namespace

// A const object at namespace scope is private to its file by default; extern lets other files
// refer to the list.
extern const TzvViewIdLookupList kGeneralViewIdLookups{"GE", kGeneralLookupsRows};

bool GeGroupsExists(TzvDefaultDatabase& db, int32_t groupType) {
  // Equal bounds on the leading field of index 1 take in every code of the type: type 11 gives the
  // range 11 to 11.
  return LookupRangeExists(Groups(db), 1, {Variant(groupType)}, {Variant(groupType)}, false);
}

bool GeGroupsExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& code) {
  return LookupExists(Groups(db), 1, {Variant(groupType), Variant(code)}, false, kGroup, code);
}

bool GeGroupsExistsById(TzvDefaultDatabase& db, int32_t recordId) {
  return LookupExists(Groups(db), 0, recordId, false, kGroup);
}

std::string GeGroupsName(TzvDefaultDatabase& db, int32_t groupType, const std::string& code) {
  // C++ does not fix the order in which these arguments are evaluated. That does no harm, because
  // Groups only hands over the table and the field is read inside LookupText, after the seek.
  return LookupText(GeGroupsExists(db, groupType, code), Groups(db), "Description");
}

int32_t GeGroupsColor(TzvDefaultDatabase& db, int32_t groupType, const std::string& code) {
  // Without this return, Color would be read from a row that is not the group asked for.
  if (!GeGroupsExists(db, groupType, code)) return kNoColorValue;
  return Groups(db).FieldByNameZv("Color")->AsInteger();
}

bool GeTaxCodeExists(TzvDefaultDatabase& db, const std::string& taxCode) {
  return TaxCodeExists(db, taxCode, false);
}

bool TaxCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGETAXCODES), 1, number, raiseIfNot, kTaxCode);
}

bool GeRoundingRuleExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEROUNDINGRULES), 1, code, raiseIfNot, kRoundingRule);
}

bool VendorExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEAPVENDORS), 1, number, raiseIfNot, kGeneralLookupsVendor);
}

std::string VendorName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(VendorExists(db, number, false), db.SharedTable(IDTABLEAPVENDORS), "Name");
}

bool Dim1Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // Dim1Name makes this same seek by itself, so a change of index or key here must be made there
  // too; the Dim2 pair works alike.
  return LookupExists(db.SharedTable(IDTABLEGEDIMENSION1), 1, number, raiseIfNot, kDim1);
}

std::string Dim1Name(TzvDefaultDatabase& db, const std::string& number) {
  TzvTable& t = db.SharedTable(IDTABLEGEDIMENSION1);  // found once for the seek and the name
  return LookupText(LookupExists(t, 1, number, false, kDim1), t, "Name");
}

bool Dim2Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEDIMENSION2), 1, number, raiseIfNot, kDim2);
}

std::string Dim2Name(TzvDefaultDatabase& db, const std::string& number) {
  TzvTable& t = db.SharedTable(IDTABLEGEDIMENSION2);  // found once for the seek and the name
  return LookupText(LookupExists(t, 1, number, false, kDim2), t, "Name");
}

bool GLBankaccountExits(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGLBANKACCOUNTS), 0, recordId, raiseIfNot, kGeneralLookupsBankAccount);
}

bool Dimension1AndGLAccountsConnected(TzvDefaultDatabase& db) {
  TzvTable& t = db.SharedTable(IDTABLEGLDIMACCOUNT);
  t.SetIndexNumber(0);
  // A range left on the shared table by an earlier user could hide the links and give a false
  // "none", so it is dropped before the table is tested for a first row.
  t.CancelRange();
  t.First();
  return !t.Eof();
}

}  // namespace zv
