// The database's operations that keep item barcodes and customers' bin lists in step, and the
// stock operations on sales lines: a barcode once per customer's lists, a deleted barcode cleared
// from the heads and lines that carry it, and an item's new group written to its sales lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/base/higher_modules.h"

namespace zv {

class TzvDefaultDatabase;
class TzvTable;
class INWHLocationLineObject;

// Whether another bin of the line's customer and item receiver carries the barcode (the line
// itself does not count). Then errorMessage names that bin; with raiseIf a zv::Exception carries
// it instead. False for an empty barcode.
bool BarcodeExistsInCustomerWarehouse(TzvDefaultDatabase& db, const std::string& barCode,
                                      INWHLocationLineObject& lineObj, std::string& errorMessage, bool raiseIf);
// The first barcode of the line's item (in barcode order) no other bin of the customer's lists
// carries; empty when there is none.
std::string GetBarcodeForInCustomerWarehouse(TzvDefaultDatabase& db, INWHLocationLineObject& lineObj);
// The item's barcodes in barcode order.
std::vector<std::string> GetBarcodeList(TzvDefaultDatabase& db, const std::string& itemCode);
// Deletes the barcode rows tied to the bin-list head (none for 0), in a transaction. True.
bool DeleteInCustomerWarehouseHeadBarcode(TzvDefaultDatabase& db, int32_t theHeadRecordId);
// Clear the barcode from every bin-list head (line) that carries it, in a transaction. When
// another user holds one of the heads locked nothing changes, lockedHead gets that head's Code
// and the answer is false. True for an empty barcode.
bool ClearBarcodeFromInCustomerWarehouseHead(TzvDefaultDatabase& db, const std::string& barCode,
                                             std::string* lockedHead = nullptr);
bool ClearBarcodeFromInCustomerWarehouseLine(TzvDefaultDatabase& db, const std::string& barCode,
                                             std::string* lockedHead = nullptr);
// Where a barcode sits in the bin lists, for a sales line's location text (headDesc, a blank and
// lineDesc). The heads carrying the barcode are looked at first, then the lines (headDesc then
// their head's Code). With a customer and item receiver the first of their heads (else lines)
// answers 1; with both empty any customer's count, and a second match gives "Multible Locations"
// and 2 at once. A barcode no line carries answers 0 even when a head gave headDesc.
int GetInCustomerWarehouseLocationDesc(TzvDefaultDatabase& db, const std::string& barCode, const std::string& customer,
                                       const std::string& itemReceiver, std::string& headDesc, std::string& lineDesc);
void UpdateItemGroupOnSalesLines(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& newItemGroup,
                                 const std::function<void(TzvTable& sender)>& onProcess);

// Whether the customer and item receiver have a bin list.
bool HasARCustomerItemReceiverLocation(TzvDefaultDatabase& db, const std::string& customer,
                                       const std::string& itemReceiver);
// The order quantities of the first bin of the customer's lists holding the item under the barcode;
// false (minOrderQuantity 0, the other two as given) when there is none.
bool LocationExistsForCustomerItemReceiver(TzvDefaultDatabase& db, const std::string& customer,
                                           const std::string& itemReceiver, const std::string& itemCode,
                                           const std::string& barcode, double& minOrderQuantity,
                                           double& reOrderQuantity, double& binQuantity);
// Sets the item's negative-inventory flag through the item's own post, in a transaction; a
// missing item changes nothing.
void UpdateItemNegativeInventory(TzvDefaultDatabase& db, const std::string& itemCode, bool allowNegativeInventory);

// Points the barcode table's location hooks at the bin lists.
void InstallBinBarcodeHooks();

}  // namespace zv
