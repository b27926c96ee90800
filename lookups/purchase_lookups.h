// Lookups of the purchasing module: purchase orders, open or posted, by vendor and order number,
// and the goods receipts' cost types by code.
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

// The cost type of that code (index 1); its name is its ledger text, '' when there is none.
bool POjTypesExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string POjTypesName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
