// Keeps one member's membership periods in order when a membership is logged from outside: loads
// his periods, adds the logged one, closes gaps, carries membership numbers forward, merges
// adjoining periods, keeps exactly the latest period open and writes the changes back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "foundation/exception.h"

namespace zv {

class TzvDatabase;
class _TTableORMemberShip;

// The end an open period carries while the managers work on it (9999-12-31).
uint32_t MaxMemberCareerDate();

// The RecordModifier of a kept item that is to go.
constexpr const char* kORItemGone = "-";

// What saving does with a kept item, by its RecordModifier (empty: changed, kORItemGone: to go, else
// the stamp of its last writer: untouched) and its RecordId (0: not stored yet).
enum TORItemSaveState : int { isNothing = 0, isUpdate = 1, isInsert = 2, isDelete = 3 };
TORItemSaveState ORItemSaveState(const std::string& recordModifier, int32_t recordId);

// Writes a manager's kept items to its table (TTable: a record table whose key keyByRecordId is the
// record id) inside the caller's transaction, last item first: a new item is inserted and takes its
// record id and stamp, a changed one is rewritten and takes its stamp, a dropped one is deleted and
// loses its record id; an item whose record is gone meanwhile is passed over. A dropped item lives
// on in the stored record it was merged into (its MergedInto): when another user deleted that one,
// the drop would lose both, and zv::Exception(`mergedIntoGone`) is raised before anything is
// written. writeItem(table, item) puts an item's values in the table's record. Answers how many
// records it wrote or deleted.
template <class TTable, class TItem, class TWrite>
int ORSaveItems(TTable& t, int keyByRecordId, std::vector<TItem>& items, TWrite writeItem,
                const std::string& mergedIntoGone) {
  int count = 0;
  t.SetIndexNumber(keyByRecordId);
  for (const TItem& item : items)
    if (item.RecordModifier == kORItemGone && item.MergedInto != 0 && !t.Findkey({Variant(item.MergedInto)}))
      throw Exception(mergedIntoGone);
  for (size_t k = items.size(); k-- > 0;) {
    TItem& item = items[k];
    const TORItemSaveState state = ORItemSaveState(item.RecordModifier, item.RecordId);
    if (state == isNothing) continue;
    if (state == isInsert) {
      t.Insert();
      writeItem(t, item);
      t.Post();
      item.RecordId = t.Obj().RecordId->AsInteger();
      item.RecordModifier = t.Obj().RecordModifier->AsString();
      ++count;
      continue;
    }
    if (!t.Findkey({Variant(item.RecordId)})) continue;
    if (state == isDelete) {
      t.Delete();
      item.RecordId = 0;
    } else {
      t.Edit();
      writeItem(t, item);
      t.Post();
      item.RecordModifier = t.Obj().RecordModifier->AsString();
    }
    ++count;
  }
  return count;
}

// One period with every value of its record.
struct ORMembershipPeriodValueObject {
  int32_t RecordId = 0;
  std::string RecordModifier;
  std::string Member;
  int32_t DateFrom = 0, DateTo = 0;
  std::string Description, MembershipNumber;
  int32_t MembershipType = 0;
  std::string MembershipCompany;
  int32_t MembershipStatus = 0;
  bool JobTitleApplication = false;
  int32_t ApplicationNumber = 0;
  std::string ApplicationType;
  int32_t ManagedBy = 0, MeetingNumber = 0, DateOfMeeting = 0, JobTitleApplicationNumber = 0;
  std::string Reference;
  // The record id of the stored period a dropped item was merged into (0: none, or one not stored
  // yet).
  int32_t MergedInto = 0;
};

// Holds one member at a time, in start order. Used as LoadData, AddItem, DoExecute, SaveData.
class TORMembershipPeriodManager {
public:
  explicit TORMembershipPeriodManager(TzvDatabase* database);
  ~TORMembershipPeriodManager();

  // Clears the items and takes the member's stored periods.
  void LoadData(const std::string& member);
  // The logged period: a new item (stored on saving).
  void AddItem(const std::string& member, int32_t dateFrom, const std::string& membershipCompany,
               int32_t membershipType, int32_t dateTo);
  // A period as it is: an open end (but of an information period) becomes MaxMemberCareerDate;
  // it goes after the last period starting before it (of those starting the same day, after those
  // ending no later). Raises "TORMembershipPeriodManager.AddItem" for another member's period.
  void AddItem(ORMembershipPeriodValueObject item);
  // Closes gaps, carries numbers forward, merges, and leaves the latest period open.
  void DoExecute();
  // Writes the changed, new and dropped periods in one transaction (all or none), under the
  // member's lock; answers how many records it wrote or deleted. Raises zv::Exception, having
  // written nothing, when a period a dropped one was merged into was deleted by another user
  // since it was read.
  int SaveData();

  int Count() const { return static_cast<int>(fItems.size()); }
  const ORMembershipPeriodValueObject& GetItem(int index) const { return fItems.at(index); }
  TORItemSaveState GetItemState(int index) const;

private:
  std::unique_ptr<_TTableORMemberShip> fTableORMembership;
  std::string fMember;
  std::vector<ORMembershipPeriodValueObject> fItems;
};

}  // namespace zv
