/*
 * Answers whether grant denial codes, application subgroups and grant applications exist, and
 * fetches the descriptions of the first two. Plain key lookups go through LookupExists, while
 * questions that need more than the number walk a range of application heads and test row by row.
 * Every application lookup moves the same shared table, so a later call changes the index, range
 * and row an earlier one left. Read fields from the row found before making another application
 * lookup.
 */
#include "lookups/grant_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_family.h"
#include "lookups/member_lookups.h"

namespace zv {

namespace {

// Index positions passed to SetIndexNumber or LookupExists; the key values given with each must
// follow that index's field order.
constexpr int kGrantLookupsById = 0, kByCode = 1, kByMemberFundGrant = 8;
constexpr TzvLookupCaption kApplication{"Umsókn", 3028835};

TzvTable& Heads(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEORAPPLICATIONHEAD); }

// Walks the applications of the number (index 1, the range left set) until one passes.
template <class Pass>
bool ScanNumber(TzvDefaultDatabase& db, int32_t applicationNumber, Pass pass) {
  // The index is chosen before the range because the range values are read against its key. On
  // true the table stands on the row that passed, on false it is at the end. The callback must
  // only read fields, since moving the table would upset the walk.
  TzvTable& heads = Heads(db);
  heads.SetIndexNumber(kByCode);
  heads.SetRange({Variant(applicationNumber)}, {Variant(applicationNumber)});
  for (heads.First(); !heads.Eof(); heads.Next())
    if (pass(heads)) return true;
  return false;
}

}  // namespace

bool OrGrantDenialCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORGRANTDENIAL), kByCode, number, raiseIfNot, {"Synjunarkódi", 3022732});
}

bool ORApplSupgroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORAPPLICATIONSUBGROUPS), kByCode, number, raiseIfNot,
                      {"Sundurliðun styrkumsókna", 3023651});
}

// The existence check runs with raising off, so a missing code yields an empty text instead of an
// exception.
std::string OrGrantDenialCodeName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(OrGrantDenialCodeExists(db, number, false), db.SharedTable(IDTABLEORGRANTDENIAL), "Description");
}

std::string ORApplSupgroupName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORApplSupgroupExists(db, number, false), db.SharedTable(IDTABLEORAPPLICATIONSUBGROUPS),
                    "Description");
}

bool ORApplicationHeadExists(TzvDefaultDatabase& db, int32_t headId, bool raiseIfNot) {
  return LookupExists(Heads(db), kGrantLookupsById, headId, raiseIfNot, {"Umsóknarhaus", 3039013});
}

bool ORApplicationExists(TzvDefaultDatabase& db, int32_t applicationNumber, bool raiseIfNot) {
  return LookupExists(Heads(db), kByCode, applicationNumber, raiseIfNot, kApplication);
}

bool ORApplicationExists(TzvDefaultDatabase& db, int32_t applicationNumber, const std::string& member,
                         bool raiseIfNot) {
  // Several applications can share a number, so a row of another member does not end the search;
  // the walk goes on to the next one.
  if (ScanNumber(db, applicationNumber,
                 [&](TzvTable& h) { return _StringMin_(h.FieldByNameZv("Member")->AsString(), member) == 0; }))
    return true;
  if (raiseIfNot)
    throw Exception(zvFormatString("Umsókn nr. %s fyrir félagsmanninn %s finnst ekki",
                                   {std::to_string(applicationNumber), _BOff(member)}, 3037691));
  return false;
}

bool ORApplicationExists(TzvDefaultDatabase& db, const std::string& fundCode, int32_t applicationNumber,
                         bool raiseIfNot) {
  if (ScanNumber(db, applicationNumber,
                 [&](TzvTable& h) { return StringMin(h.FieldByNameZv("FundCode")->AsString(), fundCode) == 0; }))
    return true;
  // Unlike the member form, the message names only the application number and not the fund that
  // was asked for.
  return raiseIfNot ? MissingKey(kApplication, std::to_string(applicationNumber), true) : false;
}

// Detects a number used twice. If records 5 and 9 both carry number 1000, skipping 5 finds 9 and
// gives true; if only record 5 carries it, the result is false. With raiseIfNot set, it is
// therefore the unshared number that raises.
bool ORApplicationExists(TzvDefaultDatabase& db, int32_t skipRecordId, int32_t applicationNumber,
                                bool raiseIfNot) {
  if (ScanNumber(db, applicationNumber,
                 [&](TzvTable& h) { return h.FieldByNameZv("RecordId")->AsInteger() != skipRecordId; }))
    return true;
  return raiseIfNot ? MissingKey(kApplication, std::to_string(applicationNumber), true) : false;
}

bool MemberHasORApplication(TzvDefaultDatabase& db, const std::string& member, const std::string& fundCode,
                            int32_t datePeriodFrom) {
  TzvTable& heads = Heads(db);
  heads.SetIndexNumber(kByMemberFundGrant);
  // The member number is stripped of blanks and right-justified to the field width to build the
  // key; the fund code is used as given.
  const Variant who(Rjust(_BOff_(member), kMemberNumberFieldWidth)), fund(fundCode);
  heads.SetRange({who, fund}, {who, fund});
  // Stops at the first later application. With datePeriodFrom 100, a row dated 100 does not count
  // and one dated 101 does.
  for (heads.First(); !heads.Eof(); heads.Next())
    if (heads.FieldByNameZv("ApplicationDate")->AsInteger() > datePeriodFrom) return true;
  return false;
}

}  // namespace zv
