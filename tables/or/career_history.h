// Keeps one member's careers in order when an employment is reported from outside (the remittance
// journals): loads his careers, adds the reported one with its workplace, division and end
// completed from the neighbouring careers and the posted journals, merges adjoining periods of one
// placement and writes the changes back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/or/membership_periods.h"

namespace zv {

class TzvDatabase;
class _TTableORMemCareer;
class _TTableORPostedJournalHead;
class _TTableORPostedJournalLine;

// One career with every value of its record, and its place in the manager's order.
struct ORMemberCareerHistoryValueObject {
  int32_t RecordId = 0;
  std::string RecordCreator, RecordModifier;
  int32_t RecordCreatedDate = 0;
  std::string Member, Company, JobTitleCode;
  int32_t DateFrom = 0, DateTo = 0;
  double WorkPercentage = 0;
  std::string Description, SalaryTable, SalaryGroup, SalaryBracket;
  int32_t SalaryLevel = 0;
  double SalaryRate = 0, SalaryAmount = 0;
  std::string Workplace, WorkplaceDivision;
  bool HourlyJob = false;
  std::string MembershipCompany;
  std::string SortTag;
  // The record id of the stored career a dropped item was merged into (0: none, or one not stored
  // yet).
  int32_t MergedInto = 0;
};

// Holds one member at a time, in the order of employer, workplace, percentage, start and salary
// group. Used as NeedLoadingAndSaving, LoadData, AddItem, DoExecute, SaveData.
class TORMemberCareerHistoryManager {
public:
  explicit TORMemberCareerHistoryManager(TzvDatabase* database);
  ~TORMemberCareerHistoryManager();

  // Whether the reported employment is not yet covered by a stored career of the member at that
  // employer (started by then, not ended before its end, of its percentage, 0 matching any, and of
  // its workplace, job title and division where given).
  bool NeedLoadingAndSaving(const std::string& member, const std::string& employer, const std::string& division,
                            const std::string& membershipCompany, double workPercentage, int32_t dateTo,
                            int32_t dateFrom, const std::string& jobTitleCode, const std::string& workplace);
  // Clears the items and takes the member's careers; with skipAdmin the administrator's careers
  // made more than two years ago, and with deleteIfDatesInMess those ending before they start, are
  // deleted from the table instead.
  void LoadData(const std::string& member, bool deleteIfDatesInMess, bool skipAdmin);
  // The reported employment as a new item (the salary group given only when not empty).
  void AddItem(const std::string& member, const std::string& employer, const std::string& division,
               const std::string& membershipCompany, double workPercentage, int32_t dateTo, int32_t dateFrom,
               const std::string& salaryGroup, const std::string& workplace);
  // A career as it is: a percentage below 1 becomes 100; a missing workplace, division and end are
  // taken from the member's neighbouring careers, else the end from his posted journal lines, and
  // an end before the start becomes the start's month end. Raises
  // "TORMemberCareerHistoryManager.AddItem" for another member's career, and "Finn ekki
  // hausfærslu með auðkenni %s" for a posted line without its head.
  void AddItem(ORMemberCareerHistoryValueObject item);
  // Merges the later items of one employer, workplace, division and salary group that adjoin or
  // overlap an earlier one into it.
  void DoExecute();
  // Writes the changed, new and dropped careers in one transaction (all or none), under the
  // member's lock, and opens the member's career with the latest end again when it ended less
  // than six months ago and none is open; answers how many records it wrote or deleted. Raises
  // zv::Exception, having written nothing, when a career a dropped one was merged into was deleted
  // by another user since it was read.
  int SaveData();
  // Completes the stored careers of the member that lack a workplace or an end, posting each.
  void FixWorkPlace(const std::string& member);

  int Count() const { return static_cast<int>(fItems.size()); }
  const ORMemberCareerHistoryValueObject& GetItem(int index) const { return fItems.at(index); }
  TORItemSaveState GetItemState(int index) const;

private:
  void CompleteFromNeighbours(ORMemberCareerHistoryValueObject& item);
  int32_t EndFromPostedJournals(const std::string& member, const std::string& company);

  std::string fMember;
  std::vector<ORMemberCareerHistoryValueObject> fItems;
  std::unique_ptr<_TTableORMemCareer> fTableORMemCareer, fTableORMemCareerLookup;
  std::unique_ptr<_TTableORPostedJournalHead> fORPostedJournalHeadTable;
  std::unique_ptr<_TTableORPostedJournalLine> fORPostedJournalLineTable;
};

}  // namespace zv
