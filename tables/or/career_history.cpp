/*
 * Keeps one member's careers at employers: a list is filled from the table or with new careers,
 * merged where spans touch or overlap, and written back in one transaction. LoadData and AddItem
 * fill the list, DoExecute merges it in memory and SaveData stores it, so merging has to come
 * before saving. Each career added is first completed from neighbouring careers and, failing
 * those, its end is worked out from the posted journals. The list holds a single member and stays
 * ordered by SortTag. NeedLoadingAndSaving tells beforehand whether that work is needed, and
 * FixWorkPlace repairs stored careers directly, without the list.
 */
#include "tables/or/career_history.h"

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/or/member_lock.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_tables.h"

namespace zv {

namespace {

// LoadData compares this with a career's RecordCreator to find old careers that it may delete.
constexpr const char* kAdministrator = "ADMIN";

bool Same(const std::string& a, const std::string& b) { return StringMin(_BOff_(a), _BOff_(b)) == 0; }
// Dates are packed integers, so a plain +1 would not step over the end of a month; IncDay turns 31
// January into 1 February.
int32_t DayAfter(int32_t date) { return static_cast<int32_t>(IncDay(static_cast<uint32_t>(date), 1)); }
int32_t DayBefore(int32_t date) { return static_cast<int32_t>(DecDay(static_cast<uint32_t>(date), 1)); }

// SortTag and MergedInto are not stored fields and stay unset here; AddItem fills the first and
// DoExecute the second.
ORMemberCareerHistoryValueObject ItemOf(_TTableORMemCareer& t) {
  ORMemberCareerHistoryObject& o = t.Obj();
  ORMemberCareerHistoryValueObject v;
  v.RecordId = o.RecordId->AsInteger();
  v.RecordCreator = o.RecordCreator->AsString();
  v.RecordModifier = o.RecordModifier->AsString();
  v.RecordCreatedDate = o.RecordCreated->AsTimeStamp().Date;
  v.Member = o.Member->AsString();
  v.Company = o.Company->AsString();
  v.JobTitleCode = o.JobTitleCode->AsString();
  v.DateFrom = o.DateFrom->AsInteger();
  v.DateTo = o.DateTo->AsInteger();
  v.WorkPercentage = o.WorkPercentage->AsFloat();
  v.Description = o.Description->AsString();
  v.SalaryTable = o.SalaryTable->AsString();
  v.SalaryGroup = o.SalaryGroup->AsString();
  v.SalaryBracket = o.SalaryBracket->AsString();
  v.SalaryLevel = o.SalaryLevel->AsInteger();
  v.SalaryRate = o.SalaryRate->AsFloat();
  v.SalaryAmount = o.SalaryAmount->AsFloat();
  v.Workplace = o.Workplace->AsString();
  v.WorkplaceDivision = o.WorkplaceDivision->AsString();
  v.HourlyJob = o.HourlyJob->AsBoolean();
  v.MembershipCompany = o.MembershipCompany->AsString();
  return v;
}

// The record's id, creator, modifier and creation date are left out, as they describe the record
// and not the career. A new career field has to go into both ItemOf and this function, or it is
// read and never saved.
void WriteItem(_TTableORMemCareer& t, const ORMemberCareerHistoryValueObject& v) {
  ORMemberCareerHistoryObject& o = t.Obj();
  o.Member->SetAsString(v.Member);
  o.Company->SetAsString(v.Company);
  o.JobTitleCode->SetAsString(v.JobTitleCode);
  o.DateFrom->SetAsInteger(v.DateFrom);
  o.DateTo->SetAsInteger(v.DateTo);
  o.WorkPercentage->SetAsFloat(v.WorkPercentage);
  o.Description->SetAsString(v.Description);
  o.SalaryTable->SetAsString(v.SalaryTable);
  o.SalaryGroup->SetAsString(v.SalaryGroup);
  o.SalaryBracket->SetAsString(v.SalaryBracket);
  o.SalaryLevel->SetAsInteger(v.SalaryLevel);
  o.SalaryRate->SetAsFloat(v.SalaryRate);
  o.SalaryAmount->SetAsFloat(v.SalaryAmount);
  o.Workplace->SetAsString(v.Workplace);
  o.WorkplaceDivision->SetAsString(v.WorkplaceDivision);
  o.HourlyJob->SetAsBoolean(v.HourlyJob);
  o.MembershipCompany->SetAsString(v.MembershipCompany);
}

// The work details a career takes over from a neighbour at its workplace.
void CopyWorkDetails(ORMemberCareerHistoryValueObject& to, const ORMemberCareerHistoryValueObject& from) {
  // Each of these fields is replaced, also one that was already filled. Workplace, JobTitleCode,
  // WorkPercentage and the dates are left to the caller. Clearing RecordModifier marks the item as
  // changed, since GetItemState reads its state from that field.
  to.Description = from.Description;
  to.WorkplaceDivision = from.WorkplaceDivision;
  to.SalaryTable = from.SalaryTable;
  to.SalaryGroup = from.SalaryGroup;
  to.SalaryBracket = from.SalaryBracket;
  to.SalaryLevel = from.SalaryLevel;
  to.SalaryRate = from.SalaryRate;
  to.SalaryAmount = from.SalaryAmount;
  to.HourlyJob = from.HourlyJob;
  to.MembershipCompany = from.MembershipCompany;
  to.RecordModifier.clear();
}

// Right-justified parts keep the columns aligned, so that comparing the text puts company 7 before
// company 12. The start date comes after the work percentage, so careers run in date order only
// within one company, workplace and percentage. DoExecute relies on this order.
std::string SortTag(const ORMemberCareerHistoryValueObject& v) {
  return Rjust(v.Company, 12) + Rjust(v.Workplace, 12) + Rjust(FloatToStr(v.WorkPercentage), 12) +
         Rjust(std::to_string(v.DateFrom), 12) + Rjust(v.SalaryGroup, 6);
}

// Walks the careers from the nearest one to the key (backwards from the last at or before it, or
// forwards from the first at or after it) while `same` holds, passing over the career `self`;
// answers whether `take` accepted one.
template <class Same, class Take>
bool WalkNeighbours(_TTableORMemCareer& t, const std::vector<Variant>& key, int32_t keyDate, bool forwards,
                    int32_t self, Same same, Take take) {
  // The caller must have set the index that fits the key, because the walk only follows the
  // current one. The walk ends at the first record that `same` refuses, which is right only while
  // the matching careers lie side by side in that index.
  t.FindNearest(key, forwards);
  if (t.IsEmpty()) return false;
  for (; forwards ? !t.Eof() : !t.Bof(); forwards ? t.Next() : t.Prior()) {
    ORMemberCareerHistoryObject& o = t.Obj();
    if (!same(o)) return false;
    const int32_t from = o.DateFrom->AsInteger();
    // The nearest record can lie on the wrong side of the date; such a one ends the walk and is
    // not offered to `take`.
    if (forwards ? from < keyDate : from > keyDate) return false;
    // A `self` of 0 means that no career is excluded. Going forwards the career's own record is
    // skipped, but going backwards it ends the walk, and the callers then try forwards.
    if (self != 0 && o.RecordId->AsInteger() == self) {
      if (!forwards) return false;
      continue;
    }
    if (take(ItemOf(t))) return true;
  }
  return false;
}

}  // namespace

// Two cursors are opened on the career table. The lookup cursor serves the neighbour searches,
// which change index and position freely, while the other one loads and saves.
TORMemberCareerHistoryManager::TORMemberCareerHistoryManager(TzvDatabase* database)
    : fTableORMemCareer(std::make_unique<_TTableORMemCareer>(database)),
      fTableORMemCareerLookup(std::make_unique<_TTableORMemCareer>(database)),
      fORPostedJournalHeadTable(std::make_unique<_TTableORPostedJournalHead>(database)),
      fORPostedJournalLineTable(std::make_unique<_TTableORPostedJournalLine>(database)) {
  fTableORMemCareer->Open();
  fTableORMemCareerLookup->Open();
  fORPostedJournalHeadTable->Open();
  fORPostedJournalLineTable->Open();
}

// Defaulted here, where the table classes are complete, because unique_ptr needs the full type to
// delete them.
TORMemberCareerHistoryManager::~TORMemberCareerHistoryManager() = default;

// The state follows from RecordModifier and RecordId alone: a cleared modifier stands for a
// changed item and kORItemGone for a merged one. An index outside the list throws
// std::out_of_range.
TORItemSaveState TORMemberCareerHistoryManager::GetItemState(int index) const {
  const ORMemberCareerHistoryValueObject& item = fItems.at(index);
  return ORItemSaveState(item.RecordModifier, item.RecordId);
}

// Answers false only when the member's nearest career at or before dateFrom is with this employer,
// lasts long enough and agrees with each detail given. A percentage of 0 or a blank code counts as
// not given, and the unnamed argument is not looked at. Only that one career is examined, so a
// later one with another employer gives true even if an older one would fit.
bool TORMemberCareerHistoryManager::NeedLoadingAndSaving(const std::string& member, const std::string& employer,
                                                         const std::string& division, const std::string&,
                                                         double workPercentage, int32_t dateTo, int32_t dateFrom,
                                                         const std::string& jobTitleCode,
                                                         const std::string& workplace) {
  _TTableORMemCareer& t = *fTableORMemCareerLookup;
  t.SetIndexNumber(_TTableORMemCareer::kByMember);
  t.FindNearest({Variant(member), Variant(dateFrom)}, false);
  if (t.IsEmpty()) return true;
  ORMemberCareerHistoryObject& o = t.Obj();
  if (!Same(o.Member->AsString(), member) || !Same(o.Company->AsString(), employer)) return true;
  if (o.DateFrom->AsInteger() > dateFrom) return true;
  // An end of 0 is an open career and covers any dateTo. A career ending 30 June asked about 31
  // July gives true.
  const int32_t end = o.DateTo->AsInteger();
  if (end != 0 && end < dateTo) return true;
  if (workPercentage != 0 && !IsEqual(workPercentage, o.WorkPercentage->AsFloat())) return true;
  if (!_BOff_(workplace).empty() && !Same(workplace, o.Workplace->AsString())) return true;
  if (!_BOff_(jobTitleCode).empty() && !Same(jobTitleCode, o.JobTitleCode->AsString())) return true;
  if (!_BOff_(division).empty() && !Same(division, o.WorkplaceDivision->AsString())) return true;
  return false;
}

// Despite its name, skipAdmin does more than pass careers over: those created by the administrator
// more than two years ago are deleted from the table. deleteIfDatesInMess does the same to careers
// that end before they start. Without that flag such a career is kept, and AddItem gives it a new
// end.
void TORMemberCareerHistoryManager::LoadData(const std::string& member, bool deleteIfDatesInMess, bool skipAdmin) {
  fItems.clear();
  fMember = member;
  _TTableORMemCareer& t = *fTableORMemCareer;
  t.SetIndexNumber(_TTableORMemCareer::kByMember);
  t.SetRange({Variant(member)}, {Variant(member)});
  // All records are read before any is handled, so the range is released before the deletes below
  // change the index.
  std::vector<ORMemberCareerHistoryValueObject> stored;
  for (t.First(); !t.Eof(); t.Next()) stored.push_back(ItemOf(t));
  t.CancelRange();
  const int32_t twoYearsAgo = static_cast<int32_t>(DecYear(MachineDate(), 2));
  std::vector<int32_t> drop;
  for (ORMemberCareerHistoryValueObject& item : stored) {
    const bool oldAdmin = skipAdmin && _BOff_(item.RecordCreator) == kAdministrator &&
                          item.RecordCreatedDate != 0 && item.RecordCreatedDate < twoYearsAgo;
    const bool inMess = deleteIfDatesInMess && item.DateTo != 0 && item.DateTo < item.DateFrom;
    if (oldAdmin || inMess) {
      drop.push_back(item.RecordId);
      continue;
    }
    AddItem(std::move(item));
  }
  // The deletes wait until each kept career has been added. An exception from AddItem therefore
  // leaves the table untouched, and until then the dropped careers can still serve as neighbours.
  if (drop.empty()) return;
  t.SetIndexNumber(_TTableORMemCareer::kByRecordId);
  RunInTransaction(t.Database(), [&] {
    for (int32_t id : drop)
      if (t.Findkey({Variant(id)})) t.Delete();
  });
}

// Builds a new career from its main values and hands it to the other overload, which completes and
// places it. The job title is not among the arguments and is not taken from neighbours here
// either.
void TORMemberCareerHistoryManager::AddItem(const std::string& member, const std::string& employer,
                                            const std::string& division, const std::string& membershipCompany,
                                            double workPercentage, int32_t dateTo, int32_t dateFrom,
                                            const std::string& salaryGroup, const std::string& workplace) {
  ORMemberCareerHistoryValueObject item;
  item.Member = member;
  item.Company = employer;
  item.DateFrom = dateFrom;
  item.DateTo = dateTo;
  item.WorkPercentage = workPercentage;
  item.Workplace = workplace;
  item.MembershipCompany = membershipCompany;
  item.WorkplaceDivision = division;
  if (!_BOff_(salaryGroup).empty()) item.SalaryGroup = salaryGroup;
  AddItem(std::move(item));
}

// Fills gaps in the item from stored careers. With a workplace, only a missing division is sought,
// at that same workplace; without one, the workplace and its details come from a career with the
// same employer. Earlier careers are tried before later ones. An open end is then closed by the
// next career, and stays 0 if there is none.
void TORMemberCareerHistoryManager::CompleteFromNeighbours(ORMemberCareerHistoryValueObject& item) {
  _TTableORMemCareer& t = *fTableORMemCareerLookup;
  const Variant member(item.Member), company(item.Company);
  auto sameMember = [&](ORMemberCareerHistoryObject& o) { return Same(o.Member->AsString(), item.Member); };
  auto sameEmployer = [&](ORMemberCareerHistoryObject& o) {
    return sameMember(o) && Same(o.Company->AsString(), item.Company);
  };
  auto sameWorkplace = [&](ORMemberCareerHistoryObject& o) {
    return sameEmployer(o) && Same(o.Workplace->AsString(), item.Workplace);
  };
  // The end from the next career of the same placement, else from the member's next career.
  auto endFromNext = [&](int index, std::vector<Variant> key, auto samePlace) {
    // The search for the same placement starts the day after DateFrom, so a career starting the
    // same day does not count as the next one. A career from 1 March followed by one from 1 June
    // gets the end 31 May.
    t.SetIndexNumber(index);
    bool found = false;
    WalkNeighbours(t, key, DayAfter(item.DateFrom), true, item.RecordId, samePlace,
                   [&](const ORMemberCareerHistoryValueObject& next) {
                     item.DateTo = DayBefore(next.DateFrom);
                     item.RecordModifier.clear();
                     return found = true;
                   });
    if (found) return;
    // The fallback takes the member's next career with any employer, on the assumption that
    // starting there ended this one.
    t.SetIndexNumber(_TTableORMemCareer::kByMember);
    WalkNeighbours(t, {member, Variant(item.DateFrom)}, item.DateFrom, true, item.RecordId, sameMember,
                   [&](const ORMemberCareerHistoryValueObject& next) {
                     item.DateTo = DayBefore(next.DateFrom);
                     item.RecordModifier.clear();
                     return true;
                   });
  };
  if (!_BOff_(item.Workplace).empty()) {
    const Variant workplace(item.Workplace);
    if (_BOff_(item.WorkplaceDivision).empty()) {
      t.SetIndexNumber(_TTableORMemCareer::kByWorkplace);
      auto withDivision = [&](const ORMemberCareerHistoryValueObject& other) {
        if (_BOff_(other.WorkplaceDivision).empty()) return false;
        CopyWorkDetails(item, other);
        return true;
      };
      // Searching backwards from the day before DateFrom keeps the item's own record out of the
      // way; the forward walk skips it by its id.
      if (!WalkNeighbours(t, {workplace, company, member, Variant(DayBefore(item.DateFrom))},
                          DayBefore(item.DateFrom), false, item.RecordId, sameWorkplace, withDivision))
        WalkNeighbours(t, {workplace, company, member, Variant(item.DateFrom)}, item.DateFrom, true, item.RecordId,
                       sameWorkplace, withDivision);
    }
    if (item.DateTo == 0)
      endFromNext(_TTableORMemCareer::kByWorkplace, {workplace, company, member, Variant(DayAfter(item.DateFrom))},
                  sameWorkplace);
  } else {
    t.SetIndexNumber(_TTableORMemCareer::kByCompany);
    auto withWorkplace = [&](const ORMemberCareerHistoryValueObject& other) {
      if (_BOff_(other.Workplace).empty()) return false;
      item.Workplace = other.Workplace;
      CopyWorkDetails(item, other);
      return true;
    };
    if (!WalkNeighbours(t, {company, member, Variant(item.DateFrom)}, item.DateFrom, false, item.RecordId,
                        sameEmployer, withWorkplace))
      WalkNeighbours(t, {company, member, Variant(item.DateFrom)}, item.DateFrom, true, item.RecordId, sameEmployer,
                     withWorkplace);
    if (item.DateTo == 0)
      endFromNext(_TTableORMemCareer::kByCompany, {company, member, Variant(DayAfter(item.DateFrom))}, sameEmployer);
  }
}

// Walks the member's posted lines from the last one backwards. The first line whose head belongs
// to the company gives its DateTo; each line of another company passed on the way moves the
// candidate to the day before that line began. If the only line is with another company from 1
// June, the answer is 31 May. Without any lines it is 0.
int32_t TORMemberCareerHistoryManager::EndFromPostedJournals(const std::string& member, const std::string& company) {
  _TTableORPostedJournalLine& lines = *fORPostedJournalLineTable;
  _TTableORPostedJournalHead& heads = *fORPostedJournalHeadTable;
  lines.SetIndexNumber(_TTableORJournalLine::kByMember);
  lines.SetRange({Variant(member)}, {Variant(member)});
  heads.SetIndexNumber(_TTableORPostedJournalHead::kByRecordId);
  int32_t end = 0;
  for (lines.Last(); !lines.Bof() && !lines.IsEmpty(); lines.Prior()) {
    ORPostedJournalLineObject& line = lines.Obj();
    const int32_t headId = line.HeadId->AsInteger();
    // A line without its head cannot be tied to a company, so the search stops with an exception
    // instead of guessing an end.
    if (!heads.Findkey({Variant(headId)}))
      throw Exception(zvFormatString("Finn ekki hausfærslu með auðkenni %s", {std::to_string(headId)}, 3026652));
    if (Same(heads.Obj().Customer->AsString(), company)) {
      end = line.DateTo->AsInteger();
      break;
    }
    end = DayBefore(line.DateFrom->AsInteger());
  }
  lines.CancelRange();
  return end;
}

// Completes the career and inserts it in order. The steps build on each other: neighbours are
// asked for the end first, the journals only if it is still open, and the check against DateFrom
// comes last because both can give a date before the start.
void TORMemberCareerHistoryManager::AddItem(ORMemberCareerHistoryValueObject item) {
  // Anything below 1 percent, 0 included, is taken as full-time work.
  if (item.WorkPercentage < 1) {
    item.WorkPercentage = 100;
    item.RecordModifier.clear();
  }
  CompleteFromNeighbours(item);
  if (item.DateTo == 0) {
    item.DateTo = EndFromPostedJournals(item.Member, item.Company);
    item.RecordModifier.clear();
  }
  // Catches an end that is still 0 as well as one before the start, for example when another
  // career begins on the same day. A start of 10 March with an end of 9 March becomes 10 to 31
  // March.
  if (item.DateTo < item.DateFrom) {
    item.DateTo = static_cast<int32_t>(LastDayOfMonth(static_cast<uint32_t>(item.DateFrom)));
    item.RecordModifier.clear();
  }
  // Computed only now, because completing the item may have changed its workplace and salary
  // group, which are part of the tag.
  item.SortTag = SortTag(item);
  size_t at = 0;
  // Searching from the back puts the item after the last one with a smaller or equal tag, so equal
  // tags keep the order they came in; with no such item it goes to the front. An item of another
  // member is refused, since SaveData locks and reopens for fMember alone.
  for (size_t i = fItems.size(); i-- > 0;) {
    if (!Same(fItems[i].Member, item.Member)) throw Exception("TORMemberCareerHistoryManager.AddItem");
    if (fItems[i].SortTag <= item.SortTag) {
      at = i + 1;
      break;
    }
  }
  fMember = item.Member;
  fItems.insert(fItems.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

// Merges careers that share company, workplace, division and salary group. The work percentage is
// not compared, so the surviving career keeps its own. Merged items stay in the list, marked
// kORItemGone, until SaveData handles them; careers without a start date are left alone.
void TORMemberCareerHistoryManager::DoExecute() {
  auto gone = [](const ORMemberCareerHistoryValueObject& item) { return item.RecordModifier == kORItemGone; };
  for (size_t i = 0; i < fItems.size(); ++i) {
    ORMemberCareerHistoryValueObject& a = fItems[i];
    if (gone(a) || a.DateFrom == 0) continue;
    for (size_t j = i + 1; j < fItems.size(); ++j) {
      ORMemberCareerHistoryValueObject& b = fItems[j];
      if (gone(b) || b.DateFrom == 0) continue;
      if (!Same(a.Company, b.Company) || !Same(a.Workplace, b.Workplace) ||
          !Same(a.WorkplaceDivision, b.WorkplaceDivision) || !Same(a.SalaryGroup, b.SalaryGroup))
        continue;
      // The later career follows on directly or reaches past the end, so the first one is
      // extended. 1 January to 31 March and 1 April to 30 June become 1 January to 30 June. The
      // inner loop goes on with the new end, so a chain of careers folds into the first in one
      // pass.
      if (b.DateFrom == DayAfter(a.DateTo) || (b.DateFrom <= a.DateTo && b.DateTo >= a.DateTo)) {
        b.RecordModifier = kORItemGone;
        // The target is never itself a merged item: the outer loop skips those, and an item can
        // only be merged into one that stands before it.
        b.MergedInto = a.RecordId;
        a.DateTo = b.DateTo;
        a.RecordModifier.clear();
      } else if (b.DateFrom <= a.DateTo && b.DateTo <= a.DateTo) {
        // A career from 1 to 28 February inside one from 1 January to 31 March adds nothing, so
        // the first keeps its dates and its modifier.
        b.RecordModifier = kORItemGone;
        b.MergedInto = a.RecordId;
      }
    }
  }
}

// Returns the count from ORSaveItems; an empty list returns 0 without taking the lock or starting
// a transaction.
int TORMemberCareerHistoryManager::SaveData() {
  if (fItems.empty()) return 0;
  _TTableORMemCareer& t = *fTableORMemCareer;
  int count = 0;
  // The save works on a copy that replaces fItems only after the transaction has succeeded, so a
  // failed save leaves the list as it was.
  std::vector<ORMemberCareerHistoryValueObject> items = fItems;
  RunInTransaction(t.Database(), [&] {
    // Under the lock a career's delete takes: what is found here stays until the commit.
    TORMemberLock lock(GetDefaultDatabase(t), fMember);
    count = ORSaveItems(t, _TTableORMemCareer::kByRecordId, items, WriteItem,
                        zvFormatString("Annar notandi hefur eytt starfsferli félagsmanns %s sem annar ferill hans "
                                       "var sameinaður í. Ekkert var vistað; lestu ferlana inn aftur.",
                                       {_BOff(fMember)}, 0));
    // A career that ended lately is taken as still running: the next journal ends it anew. With
    // an open career the member is at work already, and nothing ended is opened beside it.
    if (ORMemberLatestCareer(t, fMember)) {
      const int32_t end = t.Obj().DateTo->AsInteger();
      // An end of 15 January is reopened up to 14 July and left alone from 15 July on; an end in
      // the future is reopened as well. Only the table gets the 0, while the list keeps the end
      // date.
      if (end != 0 && MachineDate() < IncMonth(static_cast<uint32_t>(end), 6)) {
        t.Edit();
        t.Obj().DateTo->SetAsInteger(0);
        t.Post();
      }
    }
  });
  fItems = std::move(items);
  return count;
}

// Works on the stored careers of the member and leaves fItems and fMember alone. A missing
// workplace comes from a career with the same employer, a missing end from the next career at the
// workplace or from the posted journals. Unlike AddItem it invents no end: a career with neither
// stays open.
void TORMemberCareerHistoryManager::FixWorkPlace(const std::string& member) {
  _TTableORMemCareer& t = *fTableORMemCareer;
  t.SetIndexNumber(_TTableORMemCareer::kByMember);
  t.SetRange({Variant(member)}, {Variant(member)});
  std::vector<ORMemberCareerHistoryValueObject> stored;
  for (t.First(); !t.Eof(); t.Next()) stored.push_back(ItemOf(t));
  t.CancelRange();
  // Findkey below looks records up by id, so the index must be changed after the range by member
  // has been read.
  t.SetIndexNumber(_TTableORMemCareer::kByRecordId);
  for (ORMemberCareerHistoryValueObject& item : stored) {
    ORMemberCareerHistoryValueObject fixed = item;
    _TTableORMemCareer& look = *fTableORMemCareerLookup;
    if (_BOff_(fixed.Workplace).empty()) {
      look.SetIndexNumber(_TTableORMemCareer::kByCompany);
      auto same = [&](ORMemberCareerHistoryObject& o) {
        return Same(o.Member->AsString(), member) && Same(o.Company->AsString(), fixed.Company);
      };
      auto take = [&](const ORMemberCareerHistoryValueObject& other) {
        if (_BOff_(other.Workplace).empty()) return false;
        fixed.Workplace = other.Workplace;
        // The job title is taken along here, which CompleteFromNeighbours does not do.
        fixed.JobTitleCode = other.JobTitleCode;
        CopyWorkDetails(fixed, other);
        return true;
      };
      const std::vector<Variant> key{Variant(fixed.Company), Variant(member), Variant(fixed.DateFrom)};
      if (!WalkNeighbours(look, key, fixed.DateFrom, false, fixed.RecordId, same, take))
        WalkNeighbours(look, key, fixed.DateFrom, true, fixed.RecordId, same, take);
    }
    // Tested after the workplace step, so a workplace just found can already be used to look for
    // the next career.
    if (fixed.DateTo == 0 && !_BOff_(fixed.Workplace).empty()) {
      look.SetIndexNumber(_TTableORMemCareer::kByWorkplace);
      auto same = [&](ORMemberCareerHistoryObject& o) {
        return Same(o.Member->AsString(), member) && Same(o.Company->AsString(), fixed.Company) &&
               Same(o.Workplace->AsString(), fixed.Workplace);
      };
      WalkNeighbours(look,
                     {Variant(fixed.Workplace), Variant(fixed.Company), Variant(member),
                      Variant(DayAfter(fixed.DateFrom))},
                     DayAfter(fixed.DateFrom), true, fixed.RecordId, same,
                     [&](const ORMemberCareerHistoryValueObject& next) {
                       fixed.DateTo = DayBefore(next.DateFrom);
                       return true;
                     });
    }
    if (fixed.DateTo == 0) fixed.DateTo = EndFromPostedJournals(member, fixed.Company);
    // Only a new workplace or end leads to a write. The details are copied only together with a
    // workplace, so nothing else can have changed.
    if (fixed.Workplace == item.Workplace && fixed.DateTo == item.DateTo) continue;
    // A career deleted since the list was read is passed over.
    if (!t.Findkey({Variant(item.RecordId)})) continue;
    t.Edit();
    WriteItem(t, fixed);
    t.Post();
  }
}

}  // namespace zv
