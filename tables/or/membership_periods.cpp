/*
 * Keeps one member's membership periods in memory as a list sorted by start, tidies them and
 * writes the difference back. Periods come in through LoadData or AddItem, DoExecute closes gaps,
 * merges and settles which one is open, and SaveData stores the result in one transaction. What
 * happens to a period at save is read from its RecordId and RecordModifier, which the steps change
 * instead of removing items. While in the list an open period ends on 9999-12-31, and DoExecute
 * turns that back into 0, so it has to run before SaveData.
 */
#include "tables/or/membership_periods.h"

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/or/member_lock.h"
#include "tables/or/or_member_tables.h"

namespace zv {

namespace {

// Both sides are stripped first, so a padded and an unpadded spelling count as one member.
bool SameMember(const std::string& a, const std::string& b) { return _BOff_(a) == _BOff_(b); }

// An open period: no end, or the working end of an open one.
bool Open(int32_t dateTo) { return dateTo == 0 || static_cast<uint32_t>(dateTo) == MaxMemberCareerDate(); }

// An open end is returned unchanged: 0 has no following day, and the day after 9999-12-31 would
// leave the four-digit years.
int32_t MembershipPeriodsDayAfter(int32_t date) {
  return Open(date) ? date : static_cast<int32_t>(IncDay(static_cast<uint32_t>(date), 1));
}
// Has no case for 0, so the caller must check that the date is set, as DoExecute does.
int32_t MembershipPeriodsDayBefore(int32_t date) { return static_cast<int32_t>(DecDay(static_cast<uint32_t>(date), 1)); }

// Takes over RecordId and RecordModifier too, which later tell a stored, untouched period from a
// new or changed one.
ORMembershipPeriodValueObject MembershipPeriodsItemOf(_TTableORMemberShip& t) {
  ORMembershipPeriodObject& o = t.Obj();
  ORMembershipPeriodValueObject v;
  v.RecordId = o.RecordId->AsInteger();
  v.RecordModifier = o.RecordModifier->AsString();
  v.Member = o.Member->AsString();
  v.DateFrom = o.DateFrom->AsInteger();
  v.DateTo = o.DateTo->AsInteger();
  v.Description = o.Description->AsString();
  v.MembershipNumber = o.MembershipNumber->AsString();
  v.MembershipType = o.MembershipType->AsInteger();
  v.MembershipCompany = o.MembershipCompany->AsString();
  v.MembershipStatus = o.MembershipStatus->AsInteger();
  v.JobTitleApplication = o.JobTitleApplication->AsBoolean();
  v.ApplicationNumber = o.ApplicationNumber->AsInteger();
  v.ApplicationType = o.ApplicationType->AsString();
  v.ManagedBy = o.ManagedBy->AsInteger();
  v.MeetingNumber = o.MeetingNumber->AsInteger();
  v.DateOfMeeting = o.DateOfMeeting->AsInteger();
  v.JobTitleApplicationNumber = o.JobTitleApplicationNumber->AsInteger();
  v.Reference = o.Reference->AsString();
  return v;
}

// RecordId, RecordModifier and MergedInto are left out: they steer the save and are not contents
// of the period. A field added to the value object must be added both here and in the reader
// above.
void MembershipPeriodsWriteItem(_TTableORMemberShip& t, const ORMembershipPeriodValueObject& v) {
  ORMembershipPeriodObject& o = t.Obj();
  o.Member->SetAsString(v.Member);
  o.DateFrom->SetAsInteger(v.DateFrom);
  o.DateTo->SetAsInteger(v.DateTo);
  o.Description->SetAsString(v.Description);
  o.MembershipNumber->SetAsString(v.MembershipNumber);
  o.MembershipType->SetAsInteger(v.MembershipType);
  o.MembershipCompany->SetAsString(v.MembershipCompany);
  o.MembershipStatus->SetAsInteger(v.MembershipStatus);
  o.JobTitleApplication->SetAsBoolean(v.JobTitleApplication);
  o.ApplicationNumber->SetAsInteger(v.ApplicationNumber);
  o.ApplicationType->SetAsString(v.ApplicationType);
  o.ManagedBy->SetAsInteger(v.ManagedBy);
  o.MeetingNumber->SetAsInteger(v.MeetingNumber);
  o.DateOfMeeting->SetAsInteger(v.DateOfMeeting);
  o.JobTitleApplicationNumber->SetAsInteger(v.JobTitleApplicationNumber);
  o.Reference->SetAsString(v.Reference);
}

}  // namespace

// Larger than any real end date, so an open period sorts and compares as the one that ends last
// without a special case.
uint32_t MaxMemberCareerDate() { return PackDate(9999, 12, 31); }

// A period with RecordId 42 and its modifier as loaded gives nothing, with the modifier cleared an
// update, and marked gone a delete. With RecordId 0 an empty modifier gives an insert, while a
// dropped period that was never stored needs no write.
TORItemSaveState ORItemSaveState(const std::string& recordModifier, int32_t recordId) {
  if (recordModifier.empty()) return recordId != 0 ? isUpdate : isInsert;
  if (recordModifier == kORItemGone) return recordId != 0 ? isDelete : isNothing;
  return isNothing;
}

TORMembershipPeriodManager::TORMembershipPeriodManager(TzvDatabase* database)
    : fTableORMembership(std::make_unique<_TTableORMemberShip>(database)) {
  fTableORMembership->Open();
}

TORMembershipPeriodManager::~TORMembershipPeriodManager() = default;

// An index outside the list, a negative one included, throws from at().
TORItemSaveState TORMembershipPeriodManager::GetItemState(int index) const {
  const ORMembershipPeriodValueObject& item = fItems.at(index);
  return ORItemSaveState(item.RecordModifier, item.RecordId);
}

void TORMembershipPeriodManager::LoadData(const std::string& member) {
  fItems.clear();
  // Set here as well as in AddItem, since a member without stored periods never reaches AddItem.
  fMember = member;
  _TTableORMemberShip& t = *fTableORMembership;
  t.SetIndexNumber(_TTableORMemberShip::kByMember);
  t.SetRange({Variant(member)}, {Variant(member)});
  // The rows are copied out first, so the range is cancelled before AddItem, which can throw, sees
  // the first of them.
  std::vector<ORMembershipPeriodValueObject> stored;
  for (t.First(); !t.Eof(); t.Next()) stored.push_back(MembershipPeriodsItemOf(t));
  t.CancelRange();
  for (ORMembershipPeriodValueObject& item : stored) AddItem(std::move(item));
}

void TORMembershipPeriodManager::AddItem(const std::string& member, int32_t dateFrom,
                                         const std::string& membershipCompany, int32_t membershipType,
                                         int32_t dateTo) {
  ORMembershipPeriodValueObject item;
  item.Member = member;
  item.DateFrom = dateFrom;
  item.DateTo = dateTo;
  item.MembershipType = membershipType;
  item.MembershipCompany = membershipCompany;
  AddItem(std::move(item));
}

void TORMembershipPeriodManager::AddItem(ORMembershipPeriodValueObject item) {
  // Information periods keep an end of 0; the others get the working end. The modifier is not
  // touched, so this alone does not mark a loaded period as changed.
  if (item.DateTo == 0 && item.MembershipType != _TTableORMemberShip::kInformation)
    item.DateTo = static_cast<int32_t>(MaxMemberCareerDate());
  size_t at = 0;
  // Searches from the end for the last period that belongs before the new one; if there is none,
  // it goes first. With equal starts the earlier end comes first, so a period from 2020-01-01 to
  // 2020-06-30 stands before an open one from 2020-01-01. The check for a foreign member throws
  // before the list or fMember changes.
  for (size_t i = fItems.size(); i-- > 0;) {
    const ORMembershipPeriodValueObject& other = fItems[i];
    if (!SameMember(other.Member, item.Member)) throw Exception("TORMembershipPeriodManager.AddItem");
    if (other.DateFrom < item.DateFrom || (other.DateFrom == item.DateFrom && item.DateTo > other.DateTo)) {
      at = i + 1;
      break;
    }
  }
  fMember = item.Member;
  fItems.insert(fItems.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

// The steps build on each other: ends and starts are filled in before merging compares them,
// numbers are carried on before merging asks whether they match, and the open period is chosen
// among those left.
void TORMembershipPeriodManager::DoExecute() {
  constexpr int32_t kInformation = _TTableORMemberShip::kInformation;
  // An empty modifier is what ORItemSaveState reads as a write: an update for a stored period, an
  // insert for a new one.
  auto changed = [](ORMembershipPeriodValueObject& item) { item.RecordModifier.clear(); };
  auto gone = [](const ORMembershipPeriodValueObject& item) { return item.RecordModifier == kORItemGone; };
  // Gaps: an open period ends where the next begins; a period without start begins after the
  // one before.
  for (size_t k = fItems.size(); k-- > 1;) {
    ORMembershipPeriodValueObject &earlier = fItems[k - 1], &later = fItems[k];
    if (earlier.MembershipType == kInformation || later.MembershipType == kInformation) continue;
    if (Open(earlier.DateTo) && later.DateFrom != 0) {
      // An open period followed by one from 2021-03-01 ends on 2021-02-28.
      earlier.DateTo = MembershipPeriodsDayBefore(later.DateFrom);
      changed(earlier);
    } else if (!Open(earlier.DateTo) && later.DateFrom == 0) {
      // When the period before ended on 2020-12-31, this one begins on 2021-01-01.
      later.DateFrom = MembershipPeriodsDayAfter(earlier.DateTo);
      changed(later);
    }
  }
  // Numbers: a period without one continues the number before it (written only with another
  // change).
  std::string running;
  // Numbers 100, empty, 200, empty become 100, 100, 200, 200. Empty ones ahead of the first number
  // stay empty.
  for (ORMembershipPeriodValueObject& item : fItems) {
    if (item.MembershipType == kInformation) continue;
    if (_BOff(item.MembershipNumber).empty()) item.MembershipNumber = running;
    if (!_BOff(item.MembershipNumber).empty()) running = item.MembershipNumber;
  }
  // Merging periods of one kind that adjoin or overlap.
  for (size_t i = 0; i < fItems.size(); ++i) {
    ORMembershipPeriodValueObject& a = fItems[i];
    if (a.MembershipType == kInformation || gone(a) || a.DateFrom == 0) continue;
    // The search goes on after a merge with the extended end, so a chain of adjoining periods
    // collapses into its first one.
    for (size_t j = i + 1; j < fItems.size(); ++j) {
      ORMembershipPeriodValueObject& b = fItems[j];
      if (b.MembershipType == kInformation || gone(b) || b.DateFrom == 0) continue;
      if (b.MembershipType != a.MembershipType || b.Description != a.Description ||
          _BOff_(b.MembershipNumber) != _BOff_(a.MembershipNumber))
        continue;
      // A period ending 2020-06-30 and one from 2020-07-01 to 2020-12-31 become one ending
      // 2020-12-31. The second test takes periods that overlap and end no earlier; it relies on
      // the working end, as an end of 0 would compare below every start.
      if (b.DateFrom == MembershipPeriodsDayAfter(a.DateTo) || (b.DateFrom <= a.DateTo && b.DateTo >= a.DateTo)) {
        b.RecordModifier = kORItemGone;
        b.MergedInto = a.RecordId;
        a.DateTo = b.DateTo;
        changed(a);
      } else if (b.DateFrom <= a.DateTo && b.DateTo <= a.DateTo) {
        // This one lies wholly inside the other, so it is dropped and the surviving period needs
        // no write of its own.
        b.RecordModifier = kORItemGone;
        b.MergedInto = a.RecordId;
      }
    }
  }
  // The latest period stays open, and only it.
  auto kept = [&](const ORMembershipPeriodValueObject& item) {
    return item.MembershipType != kInformation && !gone(item);
  };
  bool anyOpen = false;
  for (ORMembershipPeriodValueObject& item : fItems)
    if (kept(item) && static_cast<uint32_t>(item.DateTo) == MaxMemberCareerDate()) {
      // Marked as changed even when it was loaded open, so it is written again at the next save.
      item.DateTo = 0;
      changed(item);
      anyOpen = true;
    }
  // The test for an empty list also protects the access to the first item below.
  if (anyOpen || fItems.empty()) return;
  // An information period or a dropped one never becomes the open one.
  int candidate = kept(fItems[0]) ? 0 : -1;
  // Reached when no period is open: the one with the latest start is opened again. Of 2018-01-01
  // to 2018-12-31 and 2020-01-01 to 2020-12-31, the second loses its end.
  for (int k = Count() - 1; k >= 0; --k)
    if (kept(fItems[k]) && (candidate < 0 || fItems[k].DateFrom > fItems[candidate].DateFrom)) candidate = k;
  if (candidate >= 0) {
    fItems[candidate].DateTo = 0;
    changed(fItems[candidate]);
  }
}

int TORMembershipPeriodManager::SaveData() {
  if (fItems.empty()) return 0;
  _TTableORMemberShip& t = *fTableORMembership;
  int count = 0;
  // The save works on a copy, so if it throws, fItems still holds the unsaved changes and their
  // marks.
  std::vector<ORMembershipPeriodValueObject> items = fItems;
  RunInTransaction(t.Database(), [&] {
    // Under the lock a period's delete takes: what is found here stays until the commit.
    TORMemberLock lock(GetDefaultDatabase(t), fMember);
    // The message covers a period that another user deleted after a second one was merged into it;
    // it tells the user that nothing was saved and to read the periods in again.
    count = ORSaveItems(t, _TTableORMemberShip::kByRecordId, items, MembershipPeriodsWriteItem,
                        zvFormatString("Annar notandi hefur eytt aðildartímabili félagsmanns %s sem annað tímabil "
                                       "hans var sameinað í. Ekkert var vistað; lestu tímabilin inn aftur.",
                                       {_BOff(fMember)}, 0));
  });
  // Written items are stored as they stand now: a second save writes nothing again.
  fItems = std::move(items);
  return count;
}

}  // namespace zv
