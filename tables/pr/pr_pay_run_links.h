// The links of fishing trips, prepayment periods and deductions to the pay run that paid them:
// marking a deduction as taken by a run, and freeing a run's trips or periods and deductions.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Links the deduction (by record id) to the pay run; an unknown deduction raises "Finn ekki
// frádráttarlínu með auðkennið <id>".
void PrMarkDeduction(TzvDefaultDatabase& db, int32_t deductionRecordId, const std::string& payRunYear,
                     int32_t payRunNumber);
// Unlink the trips (periods) and deductions of the pay run, and clear the trips' (periods')
// pending refresh; nothing for an empty year or run 0. One transaction on the database each.
void PrClearFishingTripLink(TzvDefaultDatabase& db, const std::string& payRunYear, int32_t payRunNumber);
void PrClearFishingPrepayLink(TzvDefaultDatabase& db, const std::string& payRunYear, int32_t payRunNumber);

}  // namespace zv
