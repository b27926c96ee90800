// The company, user and member-company lookups read the installation's registers through the facade
// core's shared table objects (found by table id) and their fields by name, so that every module
// may call them without knowing the system module's table classes.
#include "lookups/company_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

using settings_rows::FieldOf;

// Shared seek behind most lookups below. On true the table stands on the row found, which is what
// lets callers read fields straight afterwards; the index used stays selected. The defaults fit
// the company register, so other registers pass their own caption, and searches on another field
// pass their own index.
bool CompanyLookupsSeek(TzvTable& table, const std::string& key, bool raiseIfMissing,
          const char* caption = "Fyrirtæki", int captionNumber = 3019345, int index = 1) {
  // An empty key is a miss without a seek, raised like any other when the caller asks.
  if (key.empty()) {
    if (raiseIfMissing) throw Exception(notexistsText(zvFormatString(caption, {}, captionNumber), key));
    return false;
  }
  // The index must be chosen on each call because the table object is shared:
  // CompanyBySSNumberExists, for one, leaves the company register on index 4, where a company id
  // would be compared with the wrong field.
  table.SetIndexNumber(index);
  if (table.Findkey({key})) return true;
  if (raiseIfMissing)
    throw Exception(notexistsText(zvFormatString(caption, {}, captionNumber), key));
  return false;
}

}  // namespace

bool CompanyExists(TzvDefaultDatabase& db, const std::string& companyId, bool raiseIfMissing) {
  return CompanyLookupsSeek(db.SharedTable(IDTABLECOMPANY), companyId, raiseIfMissing);
}

bool UserExists(TzvDefaultDatabase& db, const std::string& userId, bool raiseIfMissing) {
  return CompanyLookupsSeek(db.SharedTable(IDTABLEUSERS), userId, raiseIfMissing, "Notandi", 3030137);
}

bool CompanyBySSNumberExists(TzvDefaultDatabase& db, const std::string& ssNumber, bool raiseIfMissing) {
  return CompanyLookupsSeek(db.SharedTable(IDTABLECOMPANY), ssNumber, raiseIfMissing, "Fyrirtæki", 3019345, 4);
}

bool UserByExternalIdExists(TzvDefaultDatabase& db, const std::string& externalId, bool raiseIfMissing) {
  return CompanyLookupsSeek(db.SharedTable(IDTABLEUSERS), externalId, raiseIfMissing, "Notandi", 3030137, 4);
}

bool MembershipCompanyExists(TzvDefaultDatabase& db, const std::string& number,
                             bool raiseIfMissing) {
  return CompanyLookupsSeek(db.SharedTable(IDTABLEMEMBERSHIPCOMPANY), number, raiseIfMissing, "Aðildarfélag",
              3022701);
}

// Answers with the RecordId and never raises for a missing number, so 0 stands for both a blank
// number and a miss. An empty string and one of spaces only are both blank; any other text is
// sought as given, without trimming.
int32_t MembershipLaborUnionNumberExists(TzvDefaultDatabase& db,
                                         const std::string& laborUnionNumber) {
  // Member companies without a labour union number do not share one.
  if (laborUnionNumber.find_first_not_of(' ') == std::string::npos) return 0;
  TzvTable& t = db.SharedTable(IDTABLEMEMBERSHIPCOMPANY);
  t.SetIndexNumber(4);
  return t.Findkey({laborUnionNumber}) ? FieldOf(t, "RecordId").AsInteger() : 0;
}

// The integer becomes its decimal digits, so 42 is sought as "42". The key is therefore never
// empty: 0 is sought as "0", unlike a blank text in the overload above.
int32_t MembershipLaborUnionNumberExists(TzvDefaultDatabase& db, int32_t laborUnionNumber, bool raiseIfMissing) {
  const std::string key = std::to_string(laborUnionNumber);
  TzvTable& t = db.SharedTable(IDTABLEMEMBERSHIPCOMPANY);
  if (!CompanyLookupsSeek(t, key, raiseIfMissing, "Númer aðildarfélag", 3022704, 4)) return 0;
  return FieldOf(t, "RecordId").AsInteger();
}

// The argument type decides which field is searched: the text "12" goes to the member company's
// number on index 1, while the integer 12 goes to the labour union number on index 4. Changing a
// caller's variable type silently changes the search.
bool MembershipCompanyExists(TzvDefaultDatabase& db, int32_t laborUnionNumber, bool raiseIfMissing) {
  return CompanyLookupsSeek(db.SharedTable(IDTABLEMEMBERSHIPCOMPANY), std::to_string(laborUnionNumber), raiseIfMissing,
              "Aðildarfélag", 3022702, 4);
}

bool MembershipExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return CompanyLookupsSeek(db.SharedTable(IDTABLEMEMBERSHIPCOMPANY), number, raiseIfMissing, "Aðildarfélag", 3022703);
}

// Two seeks in a row, in different registers. An empty MainCompanyId counts as a missing company,
// so with raiseIfMissing set it raises the company sentence even though the member company itself
// was found.
std::string MembershipCompanyCompanyExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  if (!MembershipCompanyExists(db, number, raiseIfMissing)) return {};
  const std::string mainCompany = FieldOf(db.SharedTable(IDTABLEMEMBERSHIPCOMPANY), "MainCompanyId").AsString();
  return CompanyExists(db, mainCompany, raiseIfMissing) ? mainCompany : std::string();
}

namespace {
// Reads whatever row the member-company register stands on, so found must come from a lookup made
// on that same table just before, with no other seek in between.
std::string MembershipDescription(TzvDefaultDatabase& db, bool found) {
  return found ? FieldOf(db.SharedTable(IDTABLEMEMBERSHIPCOMPANY), "Description").AsString() : std::string();
}
}  // namespace

std::string MembershipCompanyName(TzvDefaultDatabase& db, const std::string& number) {
  // The open and end checks come first so that Number is read only from a real current row. A
  // match leaves both the selected index and the position untouched.
  TzvTable& t = db.SharedTable(IDTABLEMEMBERSHIPCOMPANY);
  // Lists ask for the same company row after row.
  if (t.Active() && !t.Eof() && StringMin(FieldOf(t, "Number").AsString(), number) == 0)
    return FieldOf(t, "Description").AsString();
  // A successful seek leaves the register on this number, which is what lets the next call for the
  // same number skip the seek.
  return MembershipDescription(db, MembershipCompanyExists(db, number, false));
}

std::string MembershipCompanyName(TzvDefaultDatabase& db, int32_t laborUnionNumber) {
  return MembershipDescription(db, MembershipCompanyExists(db, laborUnionNumber, false));
}

std::string MembershipName(TzvDefaultDatabase& db, const std::string& number) {
  return MembershipDescription(db, MembershipExists(db, number, false));
}

std::string MembershipLaborUnionNumberName(TzvDefaultDatabase& db, int32_t laborUnionNumber) {
  // The lookup returns a RecordId, so anything but 0 means the register stands on the row to
  // describe.
  return MembershipDescription(db, MembershipLaborUnionNumberExists(db, laborUnionNumber, false) != 0);
}

// The three values form one key in the order of the index: group head, item type, item. The same
// item id under another type is a different line and does not match.
bool CompanyGroupLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t itemType,
                            const std::string& itemId) {
  TzvTable& t = db.SharedTable(IDTABLECOMPANYGROUPLINES);
  t.SetIndexNumber(1);
  return t.Findkey({headId, itemType, itemId});
}

// The key goes to Findkey without a check for empty values, unlike the lookups that pass through
// CompanyLookupsSeek.
bool CompanyGroupLinkExists(TzvDefaultDatabase& db, const std::string& companyGroupId,
                            const std::string& itemId) {
  TzvTable& t = db.SharedTable(IDTABLECOMPANYGROUPLINKS);
  t.SetIndexNumber(1);
  return t.Findkey({companyGroupId, itemId});
}

// The condition is evaluated before either branch, so the seek has already placed the register on
// the company when Name is read.
std::string CompanyName(TzvDefaultDatabase& db, const std::string& companyId) {
  return CompanyExists(db, companyId, false)
             ? FieldOf(db.SharedTable(IDTABLECOMPANY), "Name").AsString()
             : std::string();
}

// The helper's default company caption can stay, because raising is off and no sentence is ever
// built from it.
std::string CompanyGroupHeadDescription(TzvDefaultDatabase& db, const std::string& companyGroupId) {
  TzvTable& t = db.SharedTable(IDTABLECOMPANYGROUPHEADS);
  return CompanyLookupsSeek(t, companyGroupId, false) ? FieldOf(t, "Description").AsString() : std::string();
}

std::string UserName(TzvDefaultDatabase& db, const std::string& userId) {
  return UserExists(db, userId, false) ? FieldOf(db.SharedTable(IDTABLEUSERS), "Name").AsString()
                                       : std::string();
}

bool GeCompanyExists(TzvDefaultDatabase& db, const std::string& companyId, bool raiseIfMissing) {
  return CompanyLookupsSeek(db.SharedTable(IDTABLEGECOMPANY), companyId, raiseIfMissing);
}

}  // namespace zv
