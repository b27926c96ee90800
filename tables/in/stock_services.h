// The inventory module's operations of the database: stock on hand per variation, and the
// cascade of a document's serial transactions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lookups/stock_lookups.h"

namespace zv {

class TzvDefaultDatabase;
class TVariationCollection;
class TBatchBreakDownList;

// The company's currency code: the company setting, else the system country's.
std::string LocalCurrencyCode(TzvDefaultDatabase& db);

// The warehouse of this workstation (the remote client's name in a remote session), else the
// company's main warehouse when warehouses are in use, else "BG1". Never raises for a missing row.
std::string GetDefaultWareHouse(TzvDefaultDatabase& db);
// Points the engine's default-warehouse hook of the database at GetDefaultWareHouse and fills
// the hook slots of the serial and variation bases.
void InstallStockDatabaseServices();

// Whether the item may be deleted: false, with the reason in errorText, when stock transactions,
// sales lines, purchase-order lines, goods-receipt lines or (with out-processing in use)
// out-processing journal lines name it; a register this company's tables do not hold has no
// lines. The item's delete does not ask it: callers do.
bool InItems_CanDelete(TzvDefaultDatabase& db, const std::string& number, std::string& errorText);

// The sums of one item over one warehouse or all (empty): on hand, back orders, purchase orders,
// goods-receipt journals and what those booked to stock. With warehouses in use a row counts only
// when its warehouse exists and is not left out of totals. Zero for an empty item code.
struct TzvInventOnHand {
  double InventOnHand = 0, InBackorders = 0, InPurchaseOrder = 0, InPOJournals = 0,
         InPOJournalsUpdatedToIntrans = 0, InWOPJournals = 0, InWOPJournalsPending = 0;
};
TzvInventOnHand InVentOnHand(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse);
// On hand in the warehouse (all when empty) and a line "<warehouse>:<quantity>" per row of the
// item, every warehouse listed.
double InVentOnHand(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse,
                    std::string& warehouseBreakDown);
// On hand over one warehouse or all, none left out.
double InVentOnHandTotal(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse);
// On hand (batch stock) over the warehouses a selection text accepts (every one when empty).
double GetInventOnHand(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouses);
double GetInventOnHandInBatch(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouses);
// On hand of one batch, of the part in no batch ("_EMPTYBATCH_") or of the item (empty), at the
// end of toDate (today with 0), in one warehouse or all.
double InVentOnHandInBatch(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& batchNumber,
                           uint32_t toDate, const std::string& warehouse);
double InVentOnHandForItem(TzvDefaultDatabase& db, const std::string& itemCode, uint32_t toDate,
                           const std::string& warehouse);
// The mean of the on hand at the two dates; 0 when toDate is before fromDate.
double GetAverageInventory(TzvDefaultDatabase& db, const std::string& itemCode, uint32_t fromDate, uint32_t toDate,
                           const std::string& warehouse);
// The warehouse when the item has rows in exactly one, else empty.
std::string ItemExistsInOneWarehouse(TzvDefaultDatabase& db, const std::string& itemCode);
// On hand at the end of toDate (today with 0) of every item of the group, in stock units: each in
// the warehouse given, or its own default warehouse when none is.
double InventOnHandInGroup(TzvDefaultDatabase& db, const std::string& inGroup, uint32_t toDate,
                           const std::string& wareHouse);
// Whether a variation value is used by variation transactions (as sub-group 1 or 2); whether any
// value of a variation set is.
bool INVariationTextHasTransAction(TzvDefaultDatabase& db, const std::string& code);
bool INVariationCodeHasTransAction(TzvDefaultDatabase& db, const std::string& code);
// Whether the quantity is below the company's quantity decimals' smallest step.
bool InItemQuantityZero(TzvDefaultDatabase& db, double q);
bool InItemQuantityGreaterThanOrEquealZero(TzvDefaultDatabase& db, double q);

// The earliest-expiring open batch with stock in the warehouse, among those expiring on saleDate or
// later; its stock in quantityLeft. Empty (and 0) when none.
std::string FindBatchNumber(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& wareHouse,
                            uint32_t saleDate, double& quantityLeft);
// The batches that cover the quantity, taken in the batch register's order (a return goes whole
// to the first open batch with a stock row); null when the item keeps no batches or sales skip
// them. Raises 3021638 when the open batches cannot cover it.
std::unique_ptr<TBatchBreakDownList> GetBatchNumbers(TzvDefaultDatabase& db, const std::string& itemCode,
                                                     const std::string& wareHouse, uint32_t saleDate,
                                                     double quantity);
// Registers the batch (the next automatic number for an empty one when automatic numbers are on)
// and answers its number; "_JUST_RETURN_NEXT_BATCH_" answers the next automatic number and
// registers nothing (and with automatic numbers off answers empty). Empty for an empty item or a
// zero expiry date. A batch another user made meanwhile is not made again: its number is answered.
// Posting errors are raised after the insert is cancelled.
std::string CreateBatch(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& bachNumber,
                        uint32_t expiryDate, bool batchCreatedInInvoice);
// Inserts a batch-stock row; the caller makes sure it does not exist.
void CreateItemBatchWareHouse(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& bachNumber,
                              const std::string& warehouse, double quantity);

// Whether the item has a stock row in the bin, sought in the file each time (the shared table is
// left on the row found).
bool LocationExistsForItemCode(TzvDefaultDatabase& db, const std::string& code, const std::string& itemCode);

// The item card's stock answers. On hand at the end of dateTo (0 for a zero date) over the
// warehouses `accept` takes (all without one): each row's quantity less its later transactions.
double FindInventOnHand(TzvDefaultDatabase& db, const std::string& itemCode, uint32_t dateTo,
                        const std::function<bool(const std::string& warehouse)>& accept);
double FindInventOnHand(TzvDefaultDatabase& db, const std::string& itemCode, uint32_t dateTo,
                        const std::string& wareHouse);
// On hand over the warehouses used by hand computers.
double InventOnHandForHandcomputers(TzvDefaultDatabase& db, const std::string& itemCode);
// The item's minimum (maximum) stock, replaced by the warehouse row's own when it is above 0.0001.
double FindMinInventOnHand(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& wareHouse);
double FindMaxInventOnHand(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& wareHouse);
// The item's location in the warehouse; empty without a row.
std::string FindLocation(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& wareHouse);

// The stock on hand of each variation of the item in the warehouse (all warehouses when empty),
// a new collection for the caller: Quantity and InventOnHand the quantity on hand,
// QuantityDelivered the back orders. With a date, the variation quantities of stock
// transactions dated after it are taken back, except those of transactions of head `skipHeadId`.
// Raises the collection's error for a variation without sub-group 1.
std::unique_ptr<TVariationCollection> InVentOnHandVariation(TzvDefaultDatabase& db,
                                                            const std::string& itemCode,
                                                            const std::string& warehouse,
                                                            uint32_t dateTo, int32_t skipHeadId);

// ItemExistsInWarehouse is a stock lookup (lookups/stock_lookups.h): the ledger reads it too.

// Deletes the serial transactions of one document record (index 5).
void DeleteInSerialTrans(TzvDefaultDatabase& db, int32_t linkToTable, int32_t linkToRecordId,
                         int32_t linkToLineId);

}  // namespace zv
