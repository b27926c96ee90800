// The links of fishing trips, prepayment periods and deductions to the pay run that paid them:
// marking a deduction as taken by a run, freeing a run's trips or periods and deductions, and
// deleting a fishing pay run; a trip crew's deductions; the last pay run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class PrPayRunValueObject;

// Links the deduction (by record id) to the pay run; an unknown deduction raises "Finn ekki
// frádráttarlínu með auðkennið <id>".
void PrMarkDeduction(TzvDefaultDatabase& db, int32_t deductionRecordId, const std::string& payRunYear,
                     int32_t payRunNumber);
// Unlink the trips (periods) and deductions of the pay run, and clear the trips' (periods')
// pending refresh; nothing for an empty year or run 0. One transaction on the database each.
void PrClearFishingTripLink(TzvDefaultDatabase& db, const std::string& payRunYear, int32_t payRunNumber);
void PrClearFishingPrepayLink(TzvDefaultDatabase& db, const std::string& payRunYear, int32_t payRunNumber);

// Deletes the pay run (which must exist) in one transaction: a trip run frees its trips and
// deductions, a prepayment run its periods, trips and deductions (a prepayment run may have been
// made from trips), and the run's open payment info goes with it, lines and all, so that a run
// made again under the same number starts empty. A finished run is refused. True once deleted.
bool PrDeletePayRun(TzvDefaultDatabase& db, const std::string& payRunYear, int32_t payRunNumber);

// The last pay run by record id as a copy the caller owns; null when there is none.
std::unique_ptr<PrPayRunValueObject> PrGetLastPayRun(TzvDefaultDatabase& db);

// An open deduction of the code and date for each crew member of the trip, of his rank's default
// amount; a crew row whose rank is missing raises and writes nothing. One transaction; the count.
int32_t PrCreateDeductionForCrew(TzvDefaultDatabase& db, int32_t fishingTripId, const std::string& paymentCode,
                                 uint32_t paymentDate);

}  // namespace zv
