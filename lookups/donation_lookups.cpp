/*
 * Answers whether a supporter, fund, appeal, group, gift type, event type or value band exists,
 * and reads names, an e-mail and a percentage from the rows found. The checks seek in the table
 * object the database shares per table id, and the readers first run a check that does not raise,
 * then take a field from the row it left current. Since the objects are shared, a later lookup in
 * the same register moves the row an earlier one found. Three of the readers are also exported as
 * a list that maps table ids to describing functions.
 */
#include "lookups/donation_lookups.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/misc_cons.h"
#include "foundation/text_helpers.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kSupporter{"Stuðningsaðili", 3018211};

// Declared ahead because the row table below takes its address before the body at the end of this
// namespace.
std::string DonationLookupsDescribe(const TzvViewIdRequest& r);
std::string DescribeAppeal(const TzvViewIdRequest& r) { return DoAppealName(r.Db, r.Value); }
std::string DonationLookupsDescribeGroup(const TzvViewIdRequest& r) { return DoGroupName(r.Db, r.Value); }

constexpr TzvViewIdLookup kDonationLookupsRows[] = {
    {IDTABLEDOSUPPORTERS, DonationLookupsDescribe},
    {IDTABLEDOAPPEALS, DescribeAppeal},
    {IDTABLEDOGROUPS, DonationLookupsDescribeGroup},
};

constexpr int kDonationLookupsByCode = 1;
constexpr int kSupporterByZipCode = 3;

// A code register's lookup under its code field's label.
bool ExistsUnderLabel(TzvDefaultDatabase& db, int32_t tableId, const char* field, const std::string& number,
                      bool raiseIfNot) {
  TzvTable& t = db.SharedTable(tableId);
  // The caption carries only a pointer into this string, so the label has to stay in a local that
  // outlives the LookupExists call.
  const std::string label = t.FieldByNameZv(field)->DisplayLabel();
  return LookupExists(t, kDonationLookupsByCode, number, raiseIfNot, {label.c_str(), 0});
}

// Two names that may be one: both given, the same first letter (a to z without regard to case)
// and lengths within 2 of each other.
bool NamesMayMatch(const std::string& a, const std::string& b) {
  // Without this test two empty names would agree on both first letter and length, and so count as
  // a match.
  if (a.empty() || b.empty()) return false;
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  // The sizes are unsigned, so the smaller is taken from the larger; 3 - 5 would wrap to a huge
  // number. "Jon" and "Jonas" differ by 2 and may match, "Jon" and "Jonatan" differ by 4 and may
  // not.
  const auto diff = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  return upper(a[0]) == upper(b[0]) && diff <= 2;
}

// Only these codes take part in the gender comparison; with any other code on either side the
// comparison is skipped.
bool PersonGender(int32_t gender) { return gender == 0 || gender == 1 || gender == 5 || gender == 6; }

// The fund table the ledger's third dimension and the donations share.
TzvTable& DonationLookupsFunds(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGEDIMENSION3); }

// Whether the shared fund table stands on the fund, found now or already.
bool OnFund(TzvDefaultDatabase& db, const std::string& number) {
  TzvTable& t = DonationLookupsFunds(db);
  // The field is read only once the table is known to stand on a row; otherwise the search in
  // DoFundExists decides. Either way a true answer leaves the table on the fund, which DoFundName
  // and DoFundPercent rely on.
  if (t.Active() && !t.Eof() && !t.IsEmpty() && StringMin(t.FieldByNameZv("FundCode")->AsString(), number) == 0)
    return true;
  return DoFundExists(db, number, false);
}

std::string DonationLookupsDescribe(const TzvViewIdRequest& r) { return DoSupporterName(r.Db, r.Value); }

}  // namespace

// A const at namespace scope is local to its source file unless declared extern, and this list has
// to be reachable from outside.
extern const TzvViewIdLookupList kDonationViewIdLookups{"DO", kDonationLookupsRows};

bool DoSupporterExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEDOSUPPORTERS), kDoSupporterNumberIndex, number, raiseIfNot, kSupporter);
}

std::string DoSupporterName(TzvDefaultDatabase& db, const std::string& number) {
  if (!DoSupporterExists(db, number, false)) return {};
  TzvTable& t = db.SharedTable(IDTABLEDOSUPPORTERS);
  return DisplayName(LookupText(true, t, "Title"), LookupText(true, t, "FirstName"),
                     LookupText(true, t, "MiddleName"), LookupText(true, t, "SurName"),
                     _ndSurNameOrder);
}

std::string DoSupporterEmail(TzvDefaultDatabase& db, const std::string& number) {
  // The order in which the arguments are evaluated does not matter: the field is passed by name
  // and read inside LookupText, after the seek has run.
  return LookupText(DoSupporterExists(db, number, false), db.SharedTable(IDTABLEDOSUPPORTERS), "Email");
}

bool DoSupporterPossibleExists(TzvDefaultDatabase& db, const std::string& idNumber, const std::string& surName,
                               const std::string& firstName, const std::string& zipCode, int32_t gender,
                               std::vector<std::string>& idNumbers) {
  idNumbers.clear();
  const std::string zip = _BOff(zipCode);
  TzvTable& t = db.SharedTable(IDTABLEDOSUPPORTERS);
  TzvTableState state(t);
  // The same post code as lower and upper bound limits the walk to its supporters.
  state.Index(kSupporterByZipCode).Range({Variant(zip)}, {Variant(zip)});
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string number = t.FieldByNameZv("IdNumber")->AsString();
    // A stored row without a surname is skipped, or it could equal an empty surname asked about
    // and match on the first name alone.
    const std::string sur = t.FieldByNameZv("SurName")->AsString();
    // The stored number is right-justified; the one asked about may be typed either way.
    if (BOff(number) == BOff(idNumber) || sur.empty()) continue;
    // Asked for Dal, Eva: a stored Dal, Eve matches on the first names, while a stored Dahl
    // matches on the surnames (D and D, lengths 4 and 3) whatever the first name is.
    const bool nameMatches = StringMin(sur, surName) == 0
                                 ? NamesMayMatch(t.FieldByNameZv("FirstName")->AsString(), firstName)
                                 : NamesMayMatch(sur, surName);
    if (!nameMatches) continue;
    const int32_t theirs = t.FieldByNameZv("Gender")->AsInteger();
    // Codes 0 and 1 rule each other out, but 0 against 2 passes, since 2 is not among the
    // PersonGender codes.
    if (PersonGender(gender) && PersonGender(theirs) && gender != theirs) continue;
    idNumbers.push_back(number);
  }
  return !idNumbers.empty();
}

bool DoFundExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(DonationLookupsFunds(db), kDonationLookupsByCode, number, raiseIfNot, {"Sjóður", 3018212});
}

bool DoAppealExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEDOAPPEALS), kDonationLookupsByCode, number, raiseIfNot, {"Söfnunarherferð", 3018213});
}

bool DoGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return ExistsUnderLabel(db, IDTABLEDOGROUPS, "GroupId", number, raiseIfNot);
}

bool DoGiftTypeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return ExistsUnderLabel(db, IDTABLEDOGIFTTYPE, "GiftType", number, raiseIfNot);
}

bool DoEventTypeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return ExistsUnderLabel(db, IDTABLEDOEVENTTYPE, "EventType", number, raiseIfNot);
}

bool DoRFVBandRulesExists(TzvDefaultDatabase& db, int32_t valueType, int32_t valueFrom, int32_t valueTo) {
  return LookupExists(db.SharedTable(IDTABLEDORFVBANDRULES), kDonationLookupsByCode,
                      {Variant(valueType), Variant(valueFrom), Variant(valueTo)}, false, {"", 0}, "");
}

std::string DoFundName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(OnFund(db, number), DonationLookupsFunds(db), "Name");
}

double DoFundPercent(TzvDefaultDatabase& db, const std::string& number) {
  // A missing fund and a fund whose percentage is 0 give the same answer; call DoFundExists to
  // tell them apart.
  return OnFund(db, number) ? DonationLookupsFunds(db).FieldByNameZv("FundPercent")->AsFloat() : 0;
}

std::string DoAppealName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(DoAppealExists(db, number, false), db.SharedTable(IDTABLEDOAPPEALS), "Name");
}

std::string DoGroupName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(DoGroupExists(db, number, false), db.SharedTable(IDTABLEDOGROUPS), "Description");
}

}  // namespace zv
