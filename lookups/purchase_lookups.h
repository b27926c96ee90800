// Lookups of the purchasing module: purchase orders, open or posted, by vendor and order number.
// Each seeks through the facade's shared table and leaves it on the record found; raiseIfNot
// raises '<caption> "<key>" er ekki til.' on a miss. While the company's tables hold no purchase
// orders every order is missing. Used on the thread of the database.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The vendor's purchase order of that number among the posted orders (posted) or the open ones.
bool PoPurchaseOrderExist(TzvDefaultDatabase& db, const std::string& vendor, int32_t purchaseOrderNumber, bool posted,
                          bool raiseIfNot);

}  // namespace zv
