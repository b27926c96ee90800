// The least of the general tables that name an employee or that his records point at: purchase
// persons, CRM activities, the three time-clock tables and job titles. Each is
// its record file's layout with the keys the employee services, lookups and delete guard use;
// their rules come with their own work.
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kGePurchasePersonLayout;      // GEPPERSN, table id 10270
extern const TzvTableLayout kGeActivityLayout;            // GEACT, table id 10297
extern const TzvTableLayout kGEOpenTimeClockLayout;       // GEOTC, table id 10263
extern const TzvTableLayout kGETimeClockTransLayout;      // GETCTRNS, table id 10264
extern const TzvTableLayout kGEPTimeClockTransLayout;     // GEPTCTRN, table id 10292
extern const TzvTableLayout kGeJobTitlesLayout;           // GEJOBTIT, table id 10284

extern const TzvTableClassInfo k_TTableGePurchasePersonClass;
extern const TzvTableClassInfo k_TTableGeActivityClass;
extern const TzvTableClassInfo k_TTableGEOpenTimeClockClass;
extern const TzvTableClassInfo k_TTableGETimeClockTransClass;
extern const TzvTableClassInfo k_TTableGEPTimeClockTransClass;
extern const TzvTableClassInfo k_TTableGeJobTitlesClass;

// A table of one of the layouts above; the employee numbers right-justified.
class TzvEmployeeLinkTable : public TzvTable {
public:
  TzvEmployeeLinkTable(TzvDatabase* database, const TzvTableLayout& layout);

protected:
  void DoCreateFields() override;
};

// Purchase persons: index 1 Number, 2 Employee.
class _TTableGePurchasePerson : public TzvEmployeeLinkTable {
public:
  explicit _TTableGePurchasePerson(TzvDatabase* database = nullptr);
};
// CRM activities: index 6 Employee.
class _TTableGeActivity : public TzvEmployeeLinkTable {
public:
  explicit _TTableGeActivity(TzvDatabase* database = nullptr);
};
// Open clock-ins, clock transactions and posted clock transactions: index 1 Employee.
class _TTableGEOpenTimeClock : public TzvEmployeeLinkTable {
public:
  explicit _TTableGEOpenTimeClock(TzvDatabase* database = nullptr);
};
class _TTableGETimeClockTrans : public TzvEmployeeLinkTable {
public:
  explicit _TTableGETimeClockTrans(TzvDatabase* database = nullptr);
};
class _TTableGEPTimeClockTrans : public TzvEmployeeLinkTable {
public:
  explicit _TTableGEPTimeClockTrans(TzvDatabase* database = nullptr);
};
// Job titles: index 1 Code.
class _TTableGeJobTitles : public TzvEmployeeLinkTable {
public:
  explicit _TTableGeJobTitles(TzvDatabase* database = nullptr);
  // A title needs a code and a description.
  void Validate(std::vector<std::string>* warningMessage) override;
};

}  // namespace zv
