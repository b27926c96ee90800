// Lookups of the general module's company registers: employees and their contacts, job titles,
// salespersons and purchase persons, references, account periods and the dimension-1 ratios.
// Each seeks through the facade's shared table object (found by table id), reads fields by name
// and leaves the object on the row found; a miss leaves its current record empty.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the company's employee register holds the number (index 1). An empty number answers
// false without a seek. A miss raises zv::Exception with the not-exists text ("Starfsmaður") when
// raiseIfNot is set. With name, the employee's name is written there on a hit.
bool GeEmployeeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot,
                      std::string* name = nullptr);
// The employee's name, empty when there is none.
std::string EmployeeName(TzvDefaultDatabase& db, const std::string& number);
// Whether the employee has a contact of that number (index 1); as GeEmployeeExists, the message
// naming the employee.
bool GeEmployeeContactExists(TzvDefaultDatabase& db, const std::string& employee,
                             const std::string& number, bool raiseIfNot);
// Whether the job title of that code exists (index 1).
bool GeJobTitleExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);

// Whether an employee has the national id exactly as given (index 3).
bool GeEmployeeBySSNumberExists(TzvDefaultDatabase& db, const std::string& ssNumber, bool raiseIfNot);
// Whether an employee has the national id once every "-" is removed (index 3); the message shows
// the id as typed ("Starfsmaður kt:"). With raiseIfDuplicates a found id is checked for
// duplicates: more than one active employee, or none active and more than one inactive, raises
// zv::Exception naming the count; one active among inactive ones leaves the table on the active
// one. The range of the id stays set on the shared table after that check.
bool GeEmployeeSSNExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot,
                         bool raiseIfDuplicates);
// Whether an employee carries the scan tag, leading blanks removed (index 7).
bool GeEmployeeScanTagExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether the employee has at least one project link; the range stays set on the shared table.
bool GeEmployeeDim2LinkExists(TzvDefaultDatabase& db, const std::string& employee, bool raiseIfNot);
// Whether the location exists (index 1).
bool GeLocationExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether the scheduled task of the type exists (index 7), or of the record id (index 0).
bool GeTaskExists(TzvDefaultDatabase& db, int32_t taskType, bool raiseIfNot);
bool GeTaskExistsByRecId(TzvDefaultDatabase& db, int32_t recId, bool raiseIfNot);
// Whether the notification kind exists (index 2).
bool GeUserNotificationExists(TzvDefaultDatabase& db, int32_t notifyType, bool raiseIfNot);
// Whether the subscription exists (index 2). Never raises for a miss.
bool GeUserNotifySubscribeExists(TzvDefaultDatabase& db, int32_t notifyRecId, int32_t linkType,
                                 int32_t linkRecId);
// Whether the employee has an open time-clock stamp (index 1).
bool GeTcOpenTransactionExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether the employee has a time-clock transaction stamped in today or later (MachineDate).
bool GeTcHasTransaction(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether the date (packed) is a special payroll day. Never raises for a miss.
bool GeTimeClockPRDaysExists(TzvDefaultDatabase& db, int32_t date);
// Whether the time-clock transaction type exists (index 1).
bool GeTransTypeExists(TzvDefaultDatabase& db, int32_t number, bool raiseIfNot);

// Names of the records above; '' on a miss. GeTransTypeColor answers kColorWhite (lookup_dispatch.h) on a miss.
std::string EmployeeShortName(TzvDefaultDatabase& db, const std::string& number);
std::string GeJobTitleDescription(TzvDefaultDatabase& db, const std::string& code);
std::string GeTaskDescription(TzvDefaultDatabase& db, int32_t taskType);
std::string GeUserNotificationDescription(TzvDefaultDatabase& db, int32_t notifyType);
std::string GeTransTypeDescription(TzvDefaultDatabase& db, int32_t number);
int32_t GeTransTypeColor(TzvDefaultDatabase& db, int32_t number);

// Whether the salesperson (index 1, 'Sölumaður') or purchase person (index 1, 'Innkaupastjóri')
// exists, and the name their documents show; '' on a miss.
bool SalesPersonExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string SalesPersonName(TzvDefaultDatabase& db, const std::string& number);
bool PurchasePersonExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string PurchasePersonName(TzvDefaultDatabase& db, const std::string& number);

// Which dimensions the time clock asks for: the company settings 17688, 17689, 17697 and 17698,
// true when 1 or 2.
bool TimeClockUseDim1(TzvDefaultDatabase& db);
bool TimeClockUseDim2(TzvDefaultDatabase& db);
bool TimeClockUseProject(TzvDefaultDatabase& db);
bool TimeClockUseProjectPhaeses(TzvDefaultDatabase& db);
// Whether the reference of that number exists (index 1).
bool ReferenceExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether the account period exists (index 1).
bool AccountPeriodExists(TzvDefaultDatabase& db, const std::string& periodId, bool raiseIfNot);
// Whether another dimension-1 ratio row (a RecordId other than recordId) has the dimension and
// period (index 1).
bool GeDim1RatioWithSamePeriodIdExists(TzvDefaultDatabase& db, const std::string& dim1,
                                       const std::string& period, int32_t recordId);

}  // namespace zv
