// Lookups of the grant denial codes, the application subgroups and the grant applications. Each
// seeks through the facade's shared table of its register (by table id) and leaves it on the
// record found; the scanning application lookups leave their range set until the table's next key
// search.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The denial code and the application subgroup of the code (index 1).
bool OrGrantDenialCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ORApplSupgroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Their Description, '' when missing.
std::string OrGrantDenialCodeName(TzvDefaultDatabase& db, const std::string& number);
std::string ORApplSupgroupName(TzvDefaultDatabase& db, const std::string& number);

// The application head of the record id (index 0); the application of the number (index 1).
bool ORApplicationHeadExists(TzvDefaultDatabase& db, int32_t headId, bool raiseIfNot);
bool ORApplicationExists(TzvDefaultDatabase& db, int32_t applicationNumber, bool raiseIfNot);
// An application of the number whose member is the given one (blanks at both ends ignored); a
// miss raises "Umsókn nr. <number> fyrir félagsmanninn <member> finnst ekki" when asked.
bool ORApplicationExists(TzvDefaultDatabase& db, int32_t applicationNumber, const std::string& member,
                         bool raiseIfNot);
// An application of the number in the fund.
bool ORApplicationExists(TzvDefaultDatabase& db, const std::string& fundCode, int32_t applicationNumber,
                         bool raiseIfNot);
// Whether an application other than skipRecordId carries the number.
bool ORApplicationExists(TzvDefaultDatabase& db, int32_t skipRecordId, int32_t applicationNumber,
                                bool raiseIfNot);
// Whether the member applied to the fund after the date (strictly later; index 8). Never raises.
bool MemberHasORApplication(TzvDefaultDatabase& db, const std::string& member, const std::string& fundCode,
                            int32_t datePeriodFrom);

}  // namespace zv
