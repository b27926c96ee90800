/*
 * Reads the company's member-system settings and does member work around them: opening a sub
 * company's main company, logging a change of active state, deciding whether a member may be
 * deleted, picking his latest education and advancing a number kept in a settings string. The type
 * checks build on OrMemberSystemType, and ORMainCompanyDatabase applies them both to the company
 * it is given and to the one it opens. The functions keep no state of their own between calls.
 */
#include "tables/or/member_system.h"

#include <utility>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_operations.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/control_tables.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_settings.h"
#include "vocabulary/setting_keys.h"
#include "tables/or/or_groups.h"

namespace zv {

namespace {

constexpr int32_t kMemberSystemType = 24695;         // "ORMEMBERSYSTEMTYPE"
constexpr int32_t kIsBookingCenter = 24720;          // "OR-MEMBERSYSTEMISBOOKINGCENTER"
constexpr int32_t kActiveUnactiveMonths = 24711;     // "OR-ACTIVEUNACTIVEDEFAULTMONTHS"
constexpr int32_t kMainCompany = 24726;              // "OR-MAINCOMPANY"

// "<year>-<month name>-<day>" of the date.
std::string MemberSystemDayName(uint32_t date) {
  return std::to_string(DateYear(date)) + "-" + GetMonthName(DateMonth(date), false) + "-" +
         std::to_string(DateDay(date));
}

}  // namespace

TOrMemberSystemType OrMemberSystemType(TzvDefaultDatabase& db) {
  return static_cast<TOrMemberSystemType>(db.GetGeCtrlNumber(kMemberSystemType));
}

bool CompanyIsSubCompany(TzvDefaultDatabase& db) { return OrMemberSystemType(db) == _mtSubCompany; }

bool CompanyIsBookingCenter(TzvDefaultDatabase& db) {
  // Either setting is enough: the system type itself, or switch 24720 for a company whose type
  // says something else.
  return OrMemberSystemType(db) == _mtBookingCenter || db.GetGeCtrlNumber(kIsBookingCenter) == 1;
}

int32_t ORActiveUnactiveDefaultMonths(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kActiveUnactiveMonths); }

// The caller owns the database returned, which is made anew on each successful call. nullptr means
// there is no main company to work with: this is not a sub company, the setting is empty or names
// the company itself, or the main company turns out to be a booking centre, in which case the
// database just opened is dropped again.
std::unique_ptr<TzvDefaultDatabase> ORMainCompanyDatabase(TzvDefaultDatabase& db) {
  if (!CompanyIsSubCompany(db)) return nullptr;
  const std::string main = _BOff_(db.GetGeCtrlString(kMainCompany));
  if (main.empty() || StringMin(main, _BOff_(db.GetCompany())) == 0) return nullptr;
  std::unique_ptr<TzvDefaultDatabase> other = db.Factory(main, true);
  if (CompanyIsBookingCenter(*other)) return nullptr;
  return other;
}

void ORLoggMemberToGroupFromActiveUnactive(TzvDefaultDatabase& db, const std::string& number, bool wasBlocked,
                                           const std::string& description) {
  const uint32_t today = MachineDate();
  // The day is part of the code, so each day has its own pair of subgroups. For 7 May 2024 a
  // member who was blocked goes under "+ 2024-", the month name and "-7"; one who was not goes
  // under the same text with "- " in front.
  const std::string subGroup = std::string(wasBlocked ? "+ " : "- ") + MemberSystemDayName(today);
  const std::string group = db.GetGeCtrlString(kOrActiveUnactiveGroup);
  if (BOff(group).empty()) return;
  const std::string member = _BOff_(number);
  RunInTransaction(&db, [&] {
    int32_t headId = ORGetGroup(db, ORGroupType::kMembers, group);
    if (headId == 0) {
      _TTableORGrouphead heads(&db);
      heads.Open();
      heads.Insert();
      heads.Obj().Group->SetAsString(group);
      heads.Obj().Description->SetAsString(zvFormatString("Virkir/óvirkir félagar", {}, 3023308));
      heads.Post();
      headId = heads.Obj().RecordId->AsInteger();
    }
    int32_t lineId = ORGetSubGroup(db, headId, subGroup);
    if (lineId == 0) {
      _TTableORGroupline lines(&db);
      lines.Open();
      lines.Insert();
      lines.Obj().HeadId->SetAsInteger(headId);
      lines.Obj().SubGroup->SetAsString(subGroup);
      lines.Obj().Description->SetAsString(
          wasBlocked ? zvFormatString("Merktir virkir %s", {FormattedDate(today)}, 3023309)
                     : zvFormatString("Merktir óvirkir %s", {FormattedDate(today)}, 3023310));
      lines.Post();
      lineId = lines.Obj().LineId->AsInteger();
    }
    // A second change in the same direction on the same day finds its link and adds nothing, so
    // the first description stays.
    if (ORGrouplinkExists(db, headId, lineId, member)) return;
    _TTableORGrouplink links(&db);
    links.Open();
    links.Insert();
    links.Obj().HeadId->SetAsInteger(headId);
    links.Obj().LineId->SetAsInteger(lineId);
    links.Obj().Member->SetAsString(member);
    links.Obj().Description->SetAsString(description.empty() ? MemberSystemDayName(today) : description);
    links.Post();
  });
}

// Stops at the first reason found, and errorText holds that one. When the member may be deleted,
// the last check sets errorText to empty, replacing whatever the caller had in it.
bool OrMember_CanDelete(TzvDefaultDatabase& db, const std::string& number, std::string& errorText) {
  const std::string shown = _BOff(number);
  if (ARCustomer_HasTransactions(db, number)) {
    errorText = zvFormatString("Félagi %s á sér hreyfingar og því má ekki fella hann!", {shown}, 3022705);
    return false;
  }
  if (ARCustomer_HasGeActivities(db, number)) {
    errorText = zvFormatString("Félagi %s er skráður með aðgerðir og því má ekki fella hann!", {shown}, 3022706);
    return false;
  }
  errorText = OrMemberDeleteRefusal(db, number);
  return errorText.empty();
}

std::string OrMemberDeleteRefusal(TzvDefaultDatabase& db, const std::string& number) {
  if (!ORElectionVoterExists(db, number, false)) return {};
  return zvFormatString("Félagi %s er á kjörskrá í kosningu og því má ekki fella hann!", {_BOff(number)}, 0);
}

void ORDeleteGeActionLoggs(TzvDefaultDatabase& db, int32_t orMemberRecordId, TzvDatabase* yourDatabase) {
  ORDeleteGeActionLoggs(orMemberRecordId, yourDatabase != nullptr ? yourDatabase : &db);
}

std::string ORGetLatestEducationDescription(TzvDefaultDatabase& db, const std::string& member) {
  TzvTable& educations = db.SharedTable(IDTABLEORMEMEDUCATION);
  TzvTableState state(educations);
  state.Index(_TTableORMemEducation::kByMemberDateFrom).Range({Variant(member)}, {Variant(member)});
  educations.First();
  if (educations.Eof()) return {};
  educations.Last();
  auto date = [&educations](const char* field) { return educations.FieldByNameZv(field)->AsInteger(); };
  int32_t chosenFrom = date("DateFrom"), chosenTo = date("DateTo");
  std::string chosen = educations.FieldByNameZv("Description")->AsString();
  // Walks back from the education with the latest start. A finished one takes over only from
  // another finished one that ended earlier: with 2015-2018 chosen first, 2010-2020 replaces it.
  // If the latest-started one has no end date, it stays chosen.
  for (; !educations.Bof(); educations.Prior()) {
    const int32_t from = date("DateFrom"), to = date("DateTo");
    if ((to == 0 && from > chosenFrom) || (to != 0 && chosenTo != 0 && to > chosenTo)) {
      chosenFrom = from;
      chosenTo = to;
      chosen = educations.FieldByNameZv("Description")->AsString();
    }
  }
  return chosen;
}

std::string AdvanceGeCtrlStringLocked(TzvDefaultDatabase& db, int32_t constant, int width) {
  _TTableGeControlStrings rows(&db);
  rows.Open();
  rows.SetIndexNumber(_TTableGeControlStrings::kByKey);
  // A missing row is not created: the caller gets an empty string and nothing is advanced.
  if (!rows.Findkey({Variant(GetControlStringKey(constant))})) return "";
  std::string next;
  int32_t bookmark = 0;
  // Declared after rows and bookmark so that it is destroyed before them and its handler can still
  // use both. If a step throws, the handler drops the unfinished edit and frees the lock.
  TzvTableState undo;
  undo.OnExit([&] {
    if (rows.State() == dsEdit) rows.Cancel();
    if (bookmark != 0) rows.UnLock(bookmark);
  });
  RunInTransaction(&db, [&] {
    // Locked first: the lock reads the row afresh, and nobody else advances it meanwhile.
    bookmark = rows.Lock(lmM_WAIT_LOCK).RecPtr;
    rows.Edit();
    next = IncNumberStringTail(rows.FieldByNameZv("Text")->AsString(), width);
    rows.FieldByNameZv("Text")->SetAsString(next);
    rows.Post();
    // bookmark is zeroed as its value is handed over, so the exit handler cannot release the same
    // lock a second time.
    rows.UnLock(std::exchange(bookmark, 0));
  });
  undo.KeepChanges();
  return next;
}

std::string ORNextSpecialVoucherNumber(TzvDefaultDatabase& db) {
  constexpr int32_t kSpecialVoucherNumber = 24886;
  return AdvanceGeCtrlStringLocked(db, kSpecialVoucherNumber, 10);
}

}  // namespace zv
