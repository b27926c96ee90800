// The inventory module's operations of the database: stock on hand per variation, and the
// cascade of a document's serial transactions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TVariationCollection;

// The stock on hand of each variation of the item in the warehouse (all warehouses when empty),
// a new collection for the caller: Quantity and InventOnHand the quantity on hand,
// QuantityDelivered the back orders. With a date, the variation quantities of stock
// transactions dated after it are taken back, except those of transactions of head `skipHeadId`.
// Raises the collection's error for a variation without sub-group 1.
std::unique_ptr<TVariationCollection> InVentOnHandVariation(TzvDefaultDatabase& db,
                                                            const std::string& itemCode,
                                                            const std::string& warehouse,
                                                            uint32_t dateTo, int32_t skipHeadId);

// Whether the item has a stock row in the warehouse (the item-warehouse rows, index 1).
bool ItemExistsInWarehouse(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse);

// Deletes the serial transactions of one document record (index 5).
void DeleteInSerialTrans(TzvDefaultDatabase& db, int32_t linkToTable, int32_t linkToRecordId,
                         int32_t linkToLineId);

}  // namespace zv
