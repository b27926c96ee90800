/*
 * Records what dues and remittance journals report about a member: group links, careers and
 * membership periods. The two group functions share one path inside a transaction: find or make
 * the head group, find or make the subgroup, then link the member, each helper handing its id to
 * the next. The career and period functions take the member's lock, leave early when an open row
 * already settles the report, and otherwise load, merge and save through a manager kept in the
 * database's cache. The company switches and the login check at the end stand apart from that
 * work.
 */
#include "tables/or/member_logs.h"

#include <memory>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/member_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/or/career_history.h"
#include "tables/or/member_lock.h"
#include "tables/or/member_system.h"
#include "tables/or/membership_periods.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_settings.h"
#include "tables/system/system_shared_tables.h"
#include "tables/system/user_services.h"
#include "tables/system/users.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kNewMembersGroup = 24725;           // "OR-NEWMEMBERSGROUP"
// At 0 existing members are linked into the union's subgroup as well; another value keeps them
// out, and 1 alone also gives newly made subgroups the union-change description.
constexpr int32_t kNoAutomaticMembershipGroup = 24744;  // "OR-MEMBERDONOTAUTOMATICALLYGOTOMEMBERSHIPGROUP"

std::string YearMonth(const char* between) {
  const uint32_t today = MachineDate();
  return std::to_string(DateYear(today)) + between + GetMonthName(DateMonth(today), false);
}

// The managers a database keeps for the logs, made on first need and freed with it.
struct TORLogManagers {
  std::unique_ptr<TORMemberCareerHistoryManager> Careers;
  std::unique_ptr<TORMembershipPeriodManager> Periods;
};

TORLogManagers& Managers(TzvDefaultDatabase& db) {
  std::shared_ptr<void>& slot = db.DatabaseCache().MembershipManagers();
  // The slot is an untyped shared_ptr, but make_shared keeps the right deleter with it, so both
  // managers are destroyed properly. The cast below holds only while nothing else puts another
  // type into this slot.
  if (!slot) slot = std::make_shared<TORLogManagers>();
  return *static_cast<TORLogManagers*>(slot.get());
}

// The head group and the subgroup are looked for and made under a lock of their code, held to the
// end of the caller's transaction: two users logging members into a group not yet made make it
// once (the second met the duplicate key of the first's).
int32_t FindOrMakeHead(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                       const std::string& description) {
  const TKeyValueHold making(db.SharedTable(IDTABLEORGROUPHEAD), std::to_string(groupType) + "/" + _BOff_(group));
  // Searched once the lock is held, so a second user who had to wait finds the head the first one
  // made. An id of 0 means there is none yet.
  if (int32_t headId = ORGetGroup(db, groupType, group); headId != 0) return headId;
  _TTableORGrouphead heads(&db);
  heads.Open();
  heads.Insert();
  heads.Obj().GroupType->SetAsInteger(groupType);
  heads.Obj().Group->SetAsString(group);
  heads.Obj().Description->SetAsString(description);
  heads.Post();
  return heads.Obj().RecordId->AsInteger();
}

bool AllowsMany(TzvDefaultDatabase& db, int32_t headId) {
  _TTableORGrouphead heads(&db);
  heads.Open();
  // A head that is not found counts as taking one registration only.
  return heads.Findkey({Variant(headId)}) && heads.Obj().AllowMultiSelection->AsBoolean();
}

// The subgroup, made when missing with the description; with markable, an existing or new one is
// marked for manual active/inactive keeping.
int32_t FindOrMakeSubGroup(TzvDefaultDatabase& db, int32_t headId, const std::string& code,
                           const std::string& description, bool markable) {
  // The code's lock as the subgroup's own post takes it.
  const TKeyValueHold making(db.SharedTable(IDTABLEORGROUPLINE), std::to_string(headId) + "/" + code);
  _TTableORGroupline lines(&db);
  lines.Open();
  if (int32_t lineId = ORGetSubGroup(db, headId, code); lineId != 0) {
    lines.SetIndexNumber(kORLineByHead);
    // The mark is set here but not taken away: with markable false an existing subgroup keeps the
    // mark it has. A line already marked is not written again.
    if (markable && lines.Findkey({Variant(headId), Variant(lineId)}) &&
        !lines.Obj().ManualMarkActiveUnactive->AsBoolean()) {
      lines.Edit();
      lines.Obj().ManualMarkActiveUnactive->SetAsBoolean(true);
      lines.Post();
    }
    return lineId;
  }
  lines.Insert();
  lines.Obj().HeadId->SetAsInteger(headId);
  lines.Obj().SubGroup->SetAsString(code);
  lines.Obj().Description->SetAsString(description);
  lines.Obj().ManualMarkActiveUnactive->SetAsBoolean(markable);
  lines.Post();
  return lines.Obj().LineId->AsInteger();
}

// Works in two passes: the record ids are gathered over the range, then each link is found again
// by id and deleted, because deleting during the walk would move the cursor and could skip rows.
// The key must list its values in the field order of the given index. Links to keepLineId stay; a
// caller that wants none kept passes -1.
void DeleteLinks(TzvDefaultDatabase& db, int index, const std::vector<Variant>& key, int32_t keepLineId) {
  _TTableORGrouplink links(&db);
  links.Open();
  links.SetIndexNumber(index);
  links.SetRange(key, key);
  std::vector<int32_t> ids;
  for (links.First(); !links.Eof(); links.Next())
    if (links.Obj().LineId->AsInteger() != keepLineId) ids.push_back(links.Obj().RecordId->AsInteger());
  links.CancelRange();
  links.SetIndexNumber(kORLinkById);
  for (int32_t id : ids)
    if (links.Findkey({Variant(id)})) links.Delete();
}

// Does not look for an existing link. Both callers ask ORGrouplinkExists first, and a new caller
// has to do the same to avoid linking a member twice.
void MakeLink(TzvDefaultDatabase& db, int32_t headId, int32_t lineId, const std::string& member,
              const std::string& description) {
  _TTableORGrouplink links(&db);
  links.Open();
  links.Insert();
  links.Obj().HeadId->SetAsInteger(headId);
  links.Obj().LineId->SetAsInteger(lineId);
  links.Obj().Member->SetAsString(member);
  links.Obj().Description->SetAsString(description);
  links.Post();
}

}  // namespace

// Makes at most two links in a run: a new member can get the new-members log and the union's
// subgroup, an existing one the change log and, with setting 24744 at 0, the union's subgroup. A
// group setting left empty switches its step off; an empty union head group also stops the change
// log, since a change is recognised by looking into that group.
void ORLoggMemberToGroupFromSetup(TzvDefaultDatabase& db, const std::string& number, std::string subGroup,
                                  const std::string& membership, bool isNewMember, const std::string& newSubGroupDesc,
                                  const std::string& newMemberDesc) {
  // Compared by enum order, so types that follow _mtBookingCenter leave here too.
  if (OrMemberSystemType(db) >= _mtBookingCenter) return;
  if (_BOff_(subGroup).empty()) subGroup = YearMonth("-");
  const std::string member = _BOff_(number);
  const bool markable = db.GetGeCtrlNumber(setting::kOrCreateMembersFromJournalInactive) != 0;
  const int32_t noAutomaticGroup = db.GetGeCtrlNumber(kNoAutomaticMembershipGroup);
  const std::string today = FormattedDate(MachineDate());
  // A subgroup of the normal mode: described as a union change only when the setting asks.
  auto normalSubGroup = [&](int32_t headId, const std::string& code) {
    return FindOrMakeSubGroup(
        db, headId, code,
        noAutomaticGroup == 1 ? zvFormatString("Skipt um aðildarfélag %s", {today}, 3024160) : std::string(),
        markable);
  };
  // The link, moving the member out of the head group's other subgroups when it takes one only.
  auto link = [&](int32_t headId, int32_t lineId, const std::string& description) {
    // An existing link ends the step before anything is deleted, so repeating a report changes
    // nothing. Otherwise, under a head taking one registration, a member in subgroup A who is
    // reported for B loses the A link before the B link is made.
    if (ORGrouplinkExists(db, headId, lineId, member)) return;
    if (!AllowsMany(db, headId)) DeleteLinks(db, kORLinkByHeadMember, {Variant(headId), Variant(member)}, -1);
    MakeLink(db, headId, lineId, member, description);
  };
  const std::string normalLinkText = !membership.empty() ? membership : YearMonth(" ");
  RunInTransaction(&db, [&] {
    const std::string newMembers = db.GetGeCtrlString(kNewMembersGroup);
    if (isNewMember && !_BOff_(newMembers).empty()) {
      const int32_t headId = FindOrMakeHead(db, ORGroupType::kMembers, newMembers,
                                            zvFormatString("Nýjir félagar", {}, 3022714));
      const int32_t lineId = FindOrMakeSubGroup(db, headId, subGroup, newSubGroupDesc, markable);
      link(headId, lineId, newMemberDesc);
    }
    // Leaves the lambda only: a new-member link made above still goes through with the
    // transaction.
    if (membership.empty()) return;
    const std::string unionHead = db.GetGeCtrlString(setting::kOrMembershipCompanyGroup);
    if (_BOff_(unionHead).empty()) return;
    // Has to be asked before the union link further down is made; after it the member would
    // already be in the subgroup and the change would go unlogged.
    if (!isNewMember && !ORMemberInGroup(db, ORGroupType::kMembers, member, unionHead, membership)) {
      const std::string changes = db.GetGeCtrlString(kOrActiveUnactiveGroup);
      if (!_BOff_(changes).empty()) {
        // Changes are logged per day: on the 7th a subgroup "2024-05" becomes "2024-05-7", the day
        // without a leading zero.
        subGroup += "-" + std::to_string(DateDay(MachineDate()));
        const int32_t headId =
            FindOrMakeHead(db, ORGroupType::kMembers, changes, zvFormatString("Breyttir félagar", {}, 3024161));
        link(headId, normalSubGroup(headId, subGroup), normalLinkText);
      }
    }
    if (noAutomaticGroup == 0 || isNewMember) {
      const int32_t headId = FindOrMakeHead(db, ORGroupType::kMembers, unionHead, membership);
      link(headId, normalSubGroup(headId, membership), normalLinkText);
    }
  });
}

void ORLoggMemberToGroup(TzvDefaultDatabase& db, int32_t groupType, const std::string& member,
                         const std::string& group, std::string subGroup, const std::string& groupDescription,
                         const std::string& subGroupDescription, const std::string& linkDescription,
                         bool deleteFromOtherSubGroups) {
  if (_BOff_(subGroup).empty()) subGroup = YearMonth(" ");
  const std::string key = _BOff_(member);
  RunInTransaction(&db, [&] {
    if (_BOff_(group).empty()) return;
    const int32_t headId = FindOrMakeHead(db, groupType, group, groupDescription);
    const int32_t lineId = FindOrMakeSubGroup(
        db, headId, subGroup, _BOff_(subGroupDescription).empty() ? YearMonth(" ") : subGroupDescription, false);
    // Here the new link is made first and the others are removed afterwards, sparing lineId. The
    // removal does not depend on the link being new, so leftovers in other subgroups go even when
    // the member was already in the right one.
    if (!ORGrouplinkExists(db, headId, lineId, key)) MakeLink(db, headId, lineId, key, linkDescription);
    if (deleteFromOtherSubGroups && !AllowsMany(db, headId))
      DeleteLinks(db, kORLinkByMemberHead, {Variant(key), Variant(headId)}, lineId);
  });
}

int ORLoggMemberCareer(TzvDefaultDatabase& db, const std::string& number, const std::string& company,
                       const std::string& workplace, const std::string& jobTitleCode, int32_t dateFrom, int32_t dateTo,
                       double workPercentage, const std::string& membershipCompany,
                       const std::string& workPlaceDivision) {
  // Two users logging careers of one member at once would each merge into the careers as they
  // read them and write back over the other's: the member's careers are read, merged and saved
  // in one transaction under his lock.
  TORMemberLock lock(db, number);
  // Stays 0 when one of the early returns below leaves the lambda, and that 0 is what the caller
  // gets.
  int written = 0;
  RunInTransaction(&db, [&] {
    {
      _TTableORMemCareer careers(&db);
      careers.Open();
      careers.SetIndexNumber(_TTableORMemCareer::kByWorkplaceEnd);
      // The 0 in the key is the end date of an open career. One open since January makes a report
      // starting in March stop here; a report starting on the same day or earlier goes on to the
      // manager.
      if (careers.Findkey({Variant(workplace), Variant(company), Variant(number), Variant(0)}) &&
          careers.Obj().DateFrom->AsInteger() < dateFrom)
        return;
    }
    TORLogManagers& managers = Managers(db);
    if (!managers.Careers) managers.Careers = std::make_unique<TORMemberCareerHistoryManager>(&db);
    TORMemberCareerHistoryManager& manager = *managers.Careers;
    // dateTo comes before dateFrom in this call, the reverse of this function's own parameters.
    // Both are int32_t, so a swap would compile unnoticed.
    if (!manager.NeedLoadingAndSaving(number, company, workPlaceDivision, membershipCompany, workPercentage, dateTo,
                                      dateFrom, jobTitleCode, workplace))
      return;
    // The manager outlives the call and may still hold an earlier member's careers, so this
    // member's are loaded before the new item is added and merged.
    manager.LoadData(number, false, false);
    ORMemberCareerHistoryValueObject item;
    item.Member = number;
    item.Company = company;
    item.Workplace = workplace;
    item.JobTitleCode = jobTitleCode;
    item.DateFrom = dateFrom;
    item.DateTo = dateTo;
    item.WorkPercentage = workPercentage;
    item.MembershipCompany = membershipCompany;
    item.WorkplaceDivision = workPlaceDivision;
    manager.AddItem(std::move(item));
    manager.DoExecute();
    written = manager.SaveData();
  });
  return written;
}

void ORLoggMemberMemberShip(TzvDefaultDatabase& db, const std::string& number, int32_t dateFrom, int32_t dateTo,
                            const std::string& membershipCompany) {
  // As the careers: the open-membership check, the load, the merge and the save are one step
  // under the member's lock.
  TORMemberLock lock(db, number);
  RunInTransaction(&db, [&] {
    {
      _TTableORMemberShip periods(&db);
      periods.Open();
      periods.SetIndexNumber(_TTableORMemberShip::kByMemberDateTo);
      // Stricter than the career check: an open period ends the work whatever its company or start
      // date.
      if (periods.Findkey({Variant(number), Variant(0)})) return;
    }
    TORLogManagers& managers = Managers(db);
    if (!managers.Periods) managers.Periods = std::make_unique<TORMembershipPeriodManager>(&db);
    TORMembershipPeriodManager& manager = *managers.Periods;
    manager.LoadData(number);
    manager.AddItem(number, dateFrom, membershipCompany, 0, dateTo);
    manager.DoExecute();
    manager.SaveData();
  });
}

bool UseMembershipCompanyForBooking(TzvDefaultDatabase& db) { return CompanyIsBookingCenter(db); }
bool CompanyIsLinkToBookingCenter(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(kOrUseOrJournalsFromBookingCenter) == 1;
}
bool CheckMembersSIDNumberinInput(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kOrCheckMembersSidNumberInOrInput) == 1; }
std::string ORMembershipCompanyGroupHead(TzvDefaultDatabase& db) { return db.GetGeCtrlString(setting::kOrMembershipCompanyGroup); }

// A login row alone does not refuse the user; its lock decides, so a row left behind by a session
// that no longer holds it lets him in. The lookup has to come first, as the lock test is given the
// login table but no key.
bool IsOkToLogIn(TzvDefaultDatabase& db, int32_t theRecordType, const std::string& theUserId,
                 const std::string& theSystem) {
  if (!UserLoggedInExists(db, theRecordType, theUserId, theSystem)) return true;
  return !db.isRecordLocked(*getLoggedInTable(db), false, true);
}

}  // namespace zv
