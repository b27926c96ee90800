// The links of CRM activities to customers, vendors, employees and other records, and the
// reminder counts that an employee link gives the employee's user. The facade deletes the links
// of a linked record (file_links.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/lock_until_commit.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEACTIVITYLINK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(ActivityID, idtLongInt, 4)      \
  F(ActivityLinkType, idtLongInt, 4) \
  F(LinkNumber, idtZString, 13)     \
  F(LineId, idtLongInt, 4)

extern const TzvTableLayout kGeActivityLinkLayout;  // GEACTLNK, table id 10298

class GeActivityLinkObject : public TFieldsBaseObject {
public:
  GeActivityLinkObject() : TFieldsBaseObject(kGeActivityLinkLayout) {}
  ZV_RECORD_SLOTS(ZV_GEACTIVITYLINK_FIELDS)
};

extern const TzvTableClassInfo k_TTableGeActivityLinkClass;

class _TTableGeActivity;

// Link types (only the low seven bits of ActivityLinkType count).
enum TzvActivityLinkType : int32_t {
  kActLinkNone = 0, kActLinkCustomer = 1, kActLinkVendor = 2, kActLinkEmployee = 3,
  kActLinkEmployee2 = 4, kActLinkBooking = 5, kActLinkProspect = 6, kActLinkSupporter = 7,
  kActLinkCampaign = 8
};

constexpr int kGeActivityLinkByTypeAndNumber = 2;  // ActivityLinkType, LinkNumber

// "GEACTLNK.DAT", table id 10298. Index 1 leads with ActivityID, index 2 is (ActivityLinkType,
// LinkNumber), index 4 (ActivityID, ActivityLinkType, LinkNumber), index 6 (ActivityID, LineId),
// LineId numbered within the activity. A new link is a customer link of the master's activity;
// numbers of customers, vendors, employees, prospects and supporters are right-justified in 12
// characters, the others lose their leading blanks. An employee link (types 3 and 4) whose
// employee has a user counts in that user's reminder of the activity while the activity has
// Remind on: posting adds to the count (or makes the reminder), moving or deleting the link takes
// one off (deleting the reminder at the last); row and count change in one transaction. The
// calculated fields show the linked record's name and, while any of them is active, the
// activity's own values. Used on the thread of its database, which must be the facade.
class _TTableGeActivityLink : public TzvRecordTable<GeActivityLinkObject> {
public:
  static constexpr int kByActivityIDLineId = 6;
  static constexpr int kByActivityIDActivityLinkTypeLinkNumber = 4;

  explicit _TTableGeActivityLink(TzvDatabase* database = nullptr);
  ~_TTableGeActivityLink() override;

  // Follows the activity table (none: stops following): the link table then shows the links of
  // the master's current activity and new links take its RecordId. Unlink before linking another.
  void LinkMaster(_TTableGeActivity* master);
  _TTableGeActivity* Master() const { return fLinkTableTableGeActivityMaster; }
  // The user id (trimmed) of the user linked to the employee number (users, index 3); false
  // when the number is blank or no user is linked to it.
  bool GetUserId(const std::string& employee, std::string& userId);

  // Gathers the refusals and raises them together: the linked record must exist, and the
  // activity may hold one link of a type and number.
  void Validate(std::vector<std::string>* warningMessage) override;

  bool fShowCompleted = true;
  bool fShowNotCompleted = true;
  bool fFilterOnPrivate = false;
  std::string fFilterOnUser;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  // A row linked to a customer (a member is one) anew is written under his record's lock when the
  // customer file holds him (see TNamedRecordHold): his delete, which refuses while activities
  // name him, then finds the row, or the row is refused when he went meanwhile.
  void InternalPost() override;
  void InternalDelete() override;

private:
  friend class _TTableGeActivity;
  // The row's write with what moves with it (the customer held, the employees' reminders).
  void WriteLink();
  // The validation's words when another row links this activity to this type and number now.
  std::string TakenLinkRefusal();
  void AfterMasterScroll(TzvTable& master);
  // Whether the activity has Remind on, and its RemindTime: the master's values when the master
  // stands on it, else the stored activity's.
  bool ActivityReminds(int32_t activityId, double& remindTime);
  void AddLinkRecord(const std::string& employee, int32_t activityId);
  void RemoveLinkRecord(const std::string& employee, int32_t activityId);
  bool ActiveActivityFields();

  _TTableGeActivity* fLinkTableTableGeActivityMaster = nullptr;
  std::function<void(TzvTable&)> fMasterAfterScroll;
  bool fJustifying = false;
  TNamedRecordHold fCustomerHold;
};

}  // namespace zv
