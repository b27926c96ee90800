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
// Whether the reference of that number exists (index 1).
bool ReferenceExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether the account period exists (index 1).
bool AccountPeriodExists(TzvDefaultDatabase& db, const std::string& periodId, bool raiseIfNot);
// Whether another dimension-1 ratio row (a RecordId other than recordId) has the dimension and
// period (index 1).
bool GeDim1RatioWithSamePeriodIdExists(TzvDefaultDatabase& db, const std::string& dim1,
                                       const std::string& period, int32_t recordId);

}  // namespace zv
