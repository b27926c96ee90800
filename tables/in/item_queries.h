// The item module's operations of the database: unit conversions, the item's sales VAT, barcodes,
// the customer item lists and the small item queries the document lines call. Each works on the
// facade's shared tables and leaves them on what it found; a range it sets is cancelled before it
// returns, also when it raises.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The sales VAT percent of the item (today's percent of its SalesTaxCode; 0 for an item not found
// or a code without a percent). The record-id form seeks index 0; a record id of 0 (or an empty
// code) reads the shared item table's current record.
double GetInItemSaleTaxpercent(TzvDefaultDatabase& db, const std::string& itemCode);
double GetInItemSaleTaxpercent(TzvDefaultDatabase& db, int32_t itemRecordId);

// The barcode that stands for the item: its newest own (not extra) barcode by RecordCreated, else
// its newest barcode of any kind, else ''. Among equal stamps the first in index order wins.
std::string NewestBarcode(TzvDefaultDatabase& db, const std::string& itemCode);
// Whether the code is a price or weight bar code whose normal form (ReturnWeightBarcode) is a bar
// code of an existing weight item. Leaves the shared barcode and item tables on what it found.
bool IsWeightWithItem(TzvDefaultDatabase& db, const std::string& code);
// The bar code a line keeps when the code typed in its item field found the item `found`: the typed
// code when it is not the item's own number (then `barcodeTyped` is set) or when it is itself a
// bar code of the item, else the item's newest bar code, a weight bar code in its normal form.
std::string BarcodeForTypedItem(TzvDefaultDatabase& db, const std::string& found, const std::string& typed,
                                bool& barcodeTyped);
// Adds a barcode to the item through a barcode table of its own (its validation runs). On any
// error the insert is cancelled and the error raised again.
void CreateBarCode(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& barCode,
                   double itemsPerUOM);

// Whether the customer may buy the item: always, unless the customer is restricted to its item
// list (INARCustomerItems); then only when a row of the list for the customer or its group, for
// the item or its group, is valid today. Never raises.
bool INARCustomerItemsValidItem(TzvDefaultDatabase& db, const std::string& customer, const std::string& itemCode);

// A price with the VAT of the code on the date (0: today), rounded to the company's decimals; 0
// for a zero price. And the reverse, not rounded.
double ItemUnitPriceWithTax(TzvDefaultDatabase& db, double unitPrice, const std::string& taxCode, uint32_t date);
double ItemUnitPrice(TzvDefaultDatabase& db, double unitPriceWithTax, const std::string& taxCode, uint32_t date);
// The BOMType of the item's bill of materials (0 produced ahead, 1 produced at sale); 2 without one.
int32_t InBomType(TzvDefaultDatabase& db, const std::string& itemCode);
// Whether an inventory journal may carry the item: stock items, and bills of materials produced
// ahead.
bool LegalInputJournalItem(TzvDefaultDatabase& db, const std::string& itemCode, int32_t itemClass);
// The item's location: in the warehouse (empty: the database's default warehouse) when warehouses
// are in use and the item has a row there, else the card's own; '' for an unknown item.
std::string ItemLocation(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse);
// Adds the item's row in the warehouse when the item exists and has none. On an error the insert
// is cancelled and the error raised again.
void CreateItemInWarehouse(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse);
// Records that the vendor sells the item under its own number: edits the item's row of the vendor
// or adds one. Nothing when the item or vendor is unknown or the vendor's number is already linked
// to the item. On an error the edit is cancelled and the error raised again.
void CreateItemForVendor(TzvDefaultDatabase& db, const std::string& vendor, const std::string& vendorItemCode,
                         const std::string& itemCode, const std::string& description, double vendorItemPrice,
                         bool mainSupplier);

}  // namespace zv
