// Lookups of the item registers: items (by number, record id, alias or barcode), item and discount
// groups, units and unit links, barcodes, an item's vendors, item links, currency prices and posting
// groups. Each seeks through the facade's shared table of its register (by table id) and leaves it
// on the record found; those that set a range cancel it before they return, also when they raise.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TVariationItem;

// Whether the item exists by number (index 1; 'Vörunúmer "<code>" er ekki til.') or by record id
// (index 0; 'Vöru auðkenni "<id>" er ekki til.'). Barcodes are not tried.
bool ItemExists(TzvDefaultDatabase& db, const std::string& itemCode, bool raiseIfNot);
bool ItemExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
// Whether a number finds an item: as an item number, else as a barcode (index 2 of the barcodes),
// whose item the shared item table is then left on. The record-id form seeks index 0. A miss
// raises 'Vara "<number>" er ekki til.' when asked.
bool ItemCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ItemCodeExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
// Whether an item has that alias number (index 8).
bool AliasItemCodeExists(TzvDefaultDatabase& db, const std::string& aliasNumber, bool raiseIfNot);
// The item's NegativeInventory flag; false for a missing item (which raises when asked).
bool InItemNegativeInventory(TzvDefaultDatabase& db, const std::string& itemCode, bool raiseIfNot);
// The item's Description / Description2 found by ItemCodeExists (barcodes too) or ItemExists; ''.
std::string ItemCodeName(TzvDefaultDatabase& db, const std::string& number);
std::string ItemCodeName2(TzvDefaultDatabase& db, const std::string& number);
std::string ItemDescription(TzvDefaultDatabase& db, const std::string& itemCode);
std::string ItemDescription2(TzvDefaultDatabase& db, const std::string& itemCode);

// Whether the item group exists (index 1); a miss raises 'Vöruflokkur "<number>" er ekki til.'
// when raiseIfNot is set.
bool ItemGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The group's Description; '' when there is none.
std::string ItemGroupName(TzvDefaultDatabase& db, const std::string& number);
// The group and subgroup codes of the number's last group link (link index 5, in key order):
// true with both written, false with both left as they were when the number has no link. The
// link table's range is cancelled however it ends.
bool ItemGroupLinkInfo(TzvDefaultDatabase& db, const std::string& number, std::string& group,
                       std::string& subGroup);
// Whether the discount group exists (index 1; 'Afsláttarflokkur ...'), and its Description.
bool DiscountGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string DiscountGroupName(TzvDefaultDatabase& db, const std::string& number);

// Whether the unit of measure exists (index 1; 'Eining ...').
bool InUnitCodeExists(TzvDefaultDatabase& db, const std::string& unitCode, bool raiseIfNot);
// Whether the item may be counted in the unit: always while unit codes are not in use (company
// setting 25738 at 0). With checkBaseUnitCode, false for a missing item and true when the unit is
// its base unit; otherwise whether a link (item, unit) exists.
bool InItemUnitCodeLinkExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                              bool checkBaseUnitCode);
// Whether the bill of materials exists (index 1) and the unit is linked to its item (as above,
// without the base-unit short cut). Never raises for a missing bill.
bool BomItemUnitCodeLinkExists(TzvDefaultDatabase& db, const std::string& bomNumber, const std::string& unitCode);

// Whether the item carries the barcode (index 1), and whether any item does (index 2).
bool BarCodeExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& barCode, bool raiseIfNot);
bool BarCodeExists(TzvDefaultDatabase& db, const std::string& barCode, bool raiseIfNot);
// Whether the item has any barcode.
bool BarCodeExistsForItemCode(TzvDefaultDatabase& db, const std::string& itemCode);
// Whether the item has a barcode of the variation's two sub-groups (index 3); false without a
// variation. Leaves the barcode table on the row reached.
bool BarCodeExistsForVariationItem(TzvDefaultDatabase& db, const std::string& itemCode,
                                   const TVariationItem* variationItem);

// Whether the vendor supplies the item (index 1).
bool ItemCodeVendorExists(TzvDefaultDatabase& db, const std::string& item, const std::string& vendor, bool raiseIfNot);
// Stands the shared vendor-item table on the item's preferred vendor row: the given main supplier's
// row when that vendor exists, else the row marked main supplier, else the row of the latest
// purchase, else the item's last row. False when the item has no such row.
bool ItemCodeVendorExistsEx(TzvDefaultDatabase& db, const std::string& item, const std::string& mainSupplier,
                            bool raiseIfNot);
// The vendor marked main supplier of the item; without one, its first vendor, or '' when
// onlyCheckedSupplier is set.
std::string ItemCodeMainSupplier(TzvDefaultDatabase& db, const std::string& item, bool onlyCheckedSupplier);

// Whether item number1 is linked to number2 (index 1), and whether number1 has any link.
bool ItemCodeLinkExists(TzvDefaultDatabase& db, const std::string& number1, const std::string& number2);
bool HasItemCodeLink(TzvDefaultDatabase& db, const std::string& number1);

// Whether the item (by record id) has a price in the currency (index 1). A miss raises
// 'Erlent verð "<id> [<currency>]" er ekki til.' when asked.
bool ItemCurrencyPriceExists(TzvDefaultDatabase& db, int32_t itemRecId, const std::string& currencyCode,
                             bool raiseIfNot);

// Whether the purchase posting group exists for the vendor posting group (index 1).
bool INPurchaseLedgerCodeExists(TzvDefaultDatabase& db, const std::string& purchaseCode,
                                const std::string& vendorLedgerCode, bool raiseIfNot);
// Whether the sales posting group exists for the customer posting group; an empty customer posting
// group accepts any row of the sales code.
bool INSalesLedgerCodeExists(TzvDefaultDatabase& db, const std::string& salesCode,
                             const std::string& customerLedgerCode, bool raiseIfNot);
// Extra-fee periods are never searched: always false.
bool InExtraFeeItemPeriodExists(TzvDefaultDatabase& db, const std::string& itemCode, int32_t compareDate);

}  // namespace zv
