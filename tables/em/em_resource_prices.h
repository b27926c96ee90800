// Resource availability and resource prices of a group: the units available at a moment, the price
// item that applies from a date, whether the price rows cover a span without a free day, and the
// default prices of a resource booking over a span by the group's price type. They move the shared
// availability, price, group and item tables and leave them so; none raises for a missing group,
// resource or item.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TItemPriceInfo;

// The group's Count unless it keeps dated availability; then the first whole-group row holding the
// moment (both ends included), 0 when none; 0 for a missing group.
int32_t GetEMResourceAvailability(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId,
                                  double date);
// The item of the group's row that ends first on or after the start day (it need not have begun);
// '' when none.
std::string GetEMResourceBookingDefaultPriceItemCode(TzvDefaultDatabase& db, const std::string& groupId,
                                                     int32_t ownerRecId, double dateFrom, double dateTo);
// Whether the group's rows from the start day on cover periodFrom..periodTo, a row beginning at the
// latest the day after the previous one ends; resourcePricesString lists the rows read ("from -
// to", one a line). A row that ends before it begins raises text 3034427.
bool IsResourceGroupPriceSetupOK(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecId,
                                 double periodFrom, double periodTo, std::string& resourcePricesString);
// The default prices of a resource booking of the group over the span at price level
// priceGroup + 1, in the local currency and in currencyCode, with the hotel stay fee of hotel-stay
// items when asked; null for a missing group. Each price row the span meets is kept with the days
// it covers. resourceCount does not enter the amounts.
std::unique_ptr<TItemPriceInfo> GetEMResourceBookingDefaultPrices(TzvDefaultDatabase& db, const std::string& groupId,
                                                                  int32_t ownerRecId, double dateFrom, double dateTo,
                                                                  int32_t resourceCount,
                                                                  const std::string& currencyCode,
                                                                  int32_t priceGroup, bool includeHotelStayFee);

}  // namespace zv
