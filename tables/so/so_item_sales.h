// An item's quantity sold, all time or in a date interval, from the sales totals, the posted sales
// lines and the older system's sales history. Read on the database passed in, through its shared
// tables or fresh tables of its own.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The item's quantity sold per the sales totals, all periods; 0 for an unknown item.
double TotalSaleForItem(TzvDefaultDatabase& db, const std::string& itemCode);
// The item's quantity sold from dateFrom to dateTo (packed; both 0: all time), with the older
// system's sales history: whole months from the sales totals, the partial months at the ends from
// the posted sales lines. dateTo before dateFrom counts the history alone. useMultiplayer has no
// effect. 0 for an unknown item.
double TotalPeriodSaleForItem(TzvDefaultDatabase& db, const std::string& itemCode, uint32_t dateFrom,
                              uint32_t dateTo, bool useMultiplayer);

}  // namespace zv
