/*
 * Looks up items and the registers around them: groups, units, barcodes, vendors, links, prices
 * and posting groups. Most functions seek by key in a shared table, and the name functions then
 * read a field from the row that the matching existence check left current. That makes order
 * matter: the check must succeed before a field is read, and another lookup in the same register
 * may move the row. Questions about part of a key use a nearest search followed by a comparison,
 * or a range that is cancelled afterwards. A table of describe functions at the top offers the
 * same lookups by table id.
 */
#include "lookups/item_lookups.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/variations.h"
#include "lookups/general_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/lookup_family.h"
#include "lookups/member_lookups.h"
#include "lookups/view_id_registry.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// These captions name the register in the message for a missing key. ItemExists and ItemCodeExists
// use different ones, so the wording shows which of the two failed.
constexpr TzvLookupCaption kItemNumber{"Vörunúmer", 3018204};
constexpr TzvLookupCaption kItemId{"Vöru auðkenni", 3040510};
constexpr TzvLookupCaption kItem{"Vara", 3018205};
// The caption shares its text number with the item's own.
constexpr TzvLookupCaption kItemGroup{"Vöruflokkur", 3018204};
constexpr TzvLookupCaption kDiscountGroup{"Afsláttarflokkur", 3029894};
constexpr TzvLookupCaption kUnit{"Eining", 3045173};
constexpr TzvLookupCaption kItemBarCode{"Strikamerki", 3021394};
constexpr TzvLookupCaption kBarCode{"Strikamerki", 3021395};
constexpr TzvLookupCaption kItemVendor{"Vara lánardrottins", 3018206};
constexpr TzvLookupCaption kCurrencyPrice{"Erlent verð", 0};
constexpr TzvLookupCaption kPurchaseCode{"Bókunarflokkur innkaupa", 3018203};
constexpr TzvLookupCaption kSalesCode{"Bókunarflokkur sölu", 3030572};

// Repeated calls reach the same shared table. Callers rely on this when they run an existence
// check and then call Items again to read the row it found.
TzvTable& Items(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEINITEMS); }
TzvTable& ItemLookupsBarCodes(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEINBARCODES); }
TzvTable& ItemVendors(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEINITEMVENDOR); }
// Reads from whatever row is current, so the caller must have positioned the table first.
std::string ItemLookupsText(TzvTable& t, const char* field) { return t.FieldByNameZv(field)->AsString(); }

// Cancels the table's range however the lookup ends.
struct RangeGuard {
  // Held by reference and not owned: the table must outlive the guard.
  TzvTable& Table;
  ~RangeGuard() { Table.CancelRange(); }
};

// Goes through ItemCodeName, so a barcode given as the value is described by its item.
std::string DescribeItem(const TzvViewIdRequest& r) { return ItemCodeName(r.Db, r.Value); }
std::string DescribeGroup(const TzvViewIdRequest& r) { return ItemGroupName(r.Db, r.Value); }
std::string DescribeDiscountGroup(const TzvViewIdRequest& r) { return DiscountGroupName(r.Db, r.Value); }
std::string DescribeUnit(const TzvViewIdRequest& r) {
  return LookupText(InUnitCodeExists(r.Db, r.Value, false), r.Db.SharedTable(IDTABLEINUNITS), "Description");
}
// No customer code is passed, so the description comes from the first row reached for the sales
// code, whichever customer code that row has.
std::string DescribeSalesCode(const TzvViewIdRequest& r) {
  return LookupText(INSalesLedgerCodeExists(r.Db, r.Value, "", false), r.Db.SharedTable(IDTABLEINSALESLEDGERCODES),
                    "Description");
}
// Takes two steps: the barcode row supplies an item code, and that item supplies the text. An
// unknown barcode gives an empty text, as does one whose item is missing.
std::string DescribeBarCode(const TzvViewIdRequest& r) {
  if (!BarCodeExists(r.Db, r.Value, false)) return {};
  return ItemDescription(r.Db, ItemLookupsText(ItemLookupsBarCodes(r.Db), "ItemCode"));
}

// Pairs a table id with the function that turns a key value into a display text. To support
// another register, add a row here; the functions take one value, so registers with a compound key
// need a rule for the rest of it.
constexpr TzvViewIdLookup kItemLookupsRows[] = {
    {IDTABLEINITEMS, DescribeItem},
    {IDTABLEINSALESLEDGERCODES, DescribeSalesCode},
    {IDTABLEINUNITS, DescribeUnit},
    {IDTABLEINGROUPS, DescribeGroup},
    {IDTABLEINBARCODES, DescribeBarCode},
    {IDTABLEINDISCGROUPS, DescribeDiscountGroup},
    {IDTABLEINPURCHASELEDGERCODES,
     [](const TzvViewIdRequest& r) { return xNameOfTable(r.Db, IDTABLEINPURCHASELEDGERCODES, r.Value); }},
    // An item's unit link names its unit by the unit list.
    {IDTABLEINITEMUNITCODELINK, [](const TzvViewIdRequest& r) { return xNameOfTable(r.Db, IDTABLEINUNITS, r.Value); }},
};

}  // namespace

// A const object at namespace scope is private to its source file by default; extern gives it
// external linkage so that other files can refer to it.
extern const TzvViewIdLookupList kItemViewIdLookups{"IN", kItemLookupsRows};

// ---- items

bool ItemExists(TzvDefaultDatabase& db, const std::string& itemCode, bool raiseIfNot) {
  return LookupExists(Items(db), 1, itemCode, raiseIfNot, kItemNumber);
}

bool ItemExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(Items(db), 0, recordId, raiseIfNot, kItemId);
}

bool ItemCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // Raising stays off for both item seeks, because a miss on the number must still reach the
  // barcode attempt. Only the final MissingKey may raise, and it reports the number as typed. For
  // example, if "569" is no item number but a barcode of item "A1", the second seek leaves the
  // item table on "A1".
  if (LookupExists(Items(db), 1, number, false, kItem)) return true;
  // A scanned barcode stands for its item wherever an item number is typed.
  if (!number.empty() && BarCodeExists(db, number, false) &&
      LookupExists(Items(db), 1, ItemLookupsText(ItemLookupsBarCodes(db), "ItemCode"), false, kItem))
    return true;
  return MissingKey(kItem, number, raiseIfNot);
}

bool ItemCodeExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(Items(db), 0, recordId, raiseIfNot, kItem);
}

bool AliasItemCodeExists(TzvDefaultDatabase& db, const std::string& aliasNumber, bool raiseIfNot) {
  return LookupExists(Items(db), 8, aliasNumber, raiseIfNot, kItem);
}

bool InItemNegativeInventory(TzvDefaultDatabase& db, const std::string& itemCode, bool raiseIfNot) {
  // The flag is read only after the check has put the shared table on the item; the short circuit
  // keeps a miss from reading another item's flag.
  return ItemExists(db, itemCode, raiseIfNot) && Items(db).FieldByNameZv("NegativeInventory")->AsBoolean();
}

std::string ItemCodeName(TzvDefaultDatabase& db, const std::string& number) {
  // The argument order does no harm here: Items only hands over a reference, and the field is read
  // inside LookupText, after the check has moved the table.
  return LookupText(ItemCodeExists(db, number, false), Items(db), "Description");
}

std::string ItemCodeName2(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ItemCodeExists(db, number, false), Items(db), "Description2");
}

std::string ItemDescription(TzvDefaultDatabase& db, const std::string& itemCode) {
  // Uses ItemExists, so unlike ItemCodeName a barcode finds nothing here.
  return LookupText(ItemExists(db, itemCode, false), Items(db), "Description");
}

std::string ItemDescription2(TzvDefaultDatabase& db, const std::string& itemCode) {
  return LookupText(ItemExists(db, itemCode, false), Items(db), "Description2");
}

// ---- groups and units

bool ItemGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINGROUPS), 1, number, raiseIfNot, kItemGroup);
}

std::string ItemGroupName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ItemGroupExists(db, number, false), db.SharedTable(IDTABLEINGROUPS), "Description");
}

bool ItemGroupLinkInfo(TzvDefaultDatabase& db, const std::string& number, std::string& group,
                       std::string& subGroup) {
  // Finds the link first and resolves its two ids to codes afterwards. The output strings are
  // assigned only once a link is known to exist, which is what leaves them untouched on a miss.
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  links.SetIndexNumber(5);
  links.SetRange({Variant(number)}, {Variant(number)});
  int32_t headId = 0, lineId = 0;
  bool found = false;
  TzvTableState undo;
  // Covers an exception raised while the link is being read, so the shared table does not keep the
  // range.
  undo.OnExit([&] { links.CancelRange(); });
  // Where a number has several links, the last one in key order decides. An empty range is
  // detected by IsEmpty before any field is read.
  links.Last();
  found = !links.IsEmpty();
  if (found) {
    // Both ids are copied out while the range still holds the link row, since the names are read
    // after it is cancelled.
    headId = links.FieldByNameZv("HeadId")->AsInteger();
    lineId = links.FieldByNameZv("LineId")->AsInteger();
  }
  undo.KeepChanges();
  // Cancelled before the group names are read: the shared link table is left as every other
  // range-based lookup leaves it.
  links.CancelRange();
  if (!found) return false;
  group = ORGroup(db, headId);
  subGroup = ORSubGroup(db, lineId);
  return true;
}

bool DiscountGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINDISCGROUPS), 1, number, raiseIfNot, kDiscountGroup);
}

std::string DiscountGroupName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(DiscountGroupExists(db, number, false), db.SharedTable(IDTABLEINDISCGROUPS), "Description");
}

bool InUnitCodeExists(TzvDefaultDatabase& db, const std::string& unitCode, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINUNITS), 1, unitCode, raiseIfNot, kUnit);
}

bool InItemUnitCodeLinkExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                              bool checkBaseUnitCode) {
  // Comes before every other test, so with the setting at 0 even an unknown item or unit is
  // accepted.
  if (db.GetGeCtrlNumber(setting::kInItemUnitCodes) == 0) return true;
  if (checkBaseUnitCode) {
    // ItemCodeExists also places the item table on the item, whose UnitCode the next line reads.
    // If the item's base unit is "KG", asking for "KG" succeeds without a link row, while "BOX"
    // goes on to the link search.
    if (!ItemCodeExists(db, itemCode, false)) return false;
    if (StringMin(ItemLookupsText(Items(db), "UnitCode"), unitCode) == 0) return true;
  }
  TzvTable& links = db.SharedTable(IDTABLEINITEMUNITCODELINK);
  links.SetIndexNumber(1);
  return links.Findkey({Variant(itemCode), Variant(unitCode)});
}

bool BomItemUnitCodeLinkExists(TzvDefaultDatabase& db, const std::string& bomNumber, const std::string& unitCode) {
  TzvTable& heads = db.SharedTable(IDTABLEINBOMHEAD);
  heads.SetIndexNumber(1);
  // The bill must exist even when unit codes are not in use; only after this does the check on the
  // setting apply. The found row supplies the item code for the link search.
  if (!heads.Findkey({Variant(bomNumber)})) return false;
  return InItemUnitCodeLinkExists(db, ItemLookupsText(heads, "ItemCode"), unitCode, false);
}

// ---- barcodes

bool BarCodeExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& barCode, bool raiseIfNot) {
  // The text in brackets is only for the message: item "A1" with barcode "569" is reported as "A1
  // [569]".
  return LookupExists(ItemLookupsBarCodes(db), 1, {Variant(itemCode), Variant(barCode)}, raiseIfNot, kItemBarCode,
                      itemCode + " [" + barCode + "]");
}

bool BarCodeExists(TzvDefaultDatabase& db, const std::string& barCode, bool raiseIfNot) {
  return LookupExists(ItemLookupsBarCodes(db), 2, barCode, raiseIfNot, kBarCode);
}

bool BarCodeExistsForItemCode(TzvDefaultDatabase& db, const std::string& itemCode) {
  TzvTable& t = ItemLookupsBarCodes(db);
  t.SetIndexNumber(1);
  // The search is on the first key field alone and may stop on a later item. With barcodes for
  // "100" and "105" only, asking for "102" lands on "105", and the comparison below turns that
  // into false. The end test comes first because there is no row to read there.
  t.FindNearest({Variant(itemCode)}, true);
  return !t.Eof() && StringMin(ItemLookupsText(t, "ItemCode"), itemCode) == 0;
}

bool BarCodeExistsForVariationItem(TzvDefaultDatabase& db, const std::string& itemCode,
                                   const TVariationItem* variationItem) {
  // Must precede the sub-group reads, which dereference the pointer.
  if (variationItem == nullptr) return false;
  const std::string& group1 = variationItem->SubGroup1();
  const std::string& group2 = variationItem->SubGroup2();
  TzvTable& t = ItemLookupsBarCodes(db);
  t.SetIndexNumber(3);
  t.FindNearest({Variant(itemCode), Variant(group1), Variant(group2), Variant(""), Variant("")}, true);
  // Only the item and the two sub-groups are compared. The remaining two key parts merely complete
  // the search key, so a row counts whatever it holds in them.
  return !t.Eof() && StringMin(ItemLookupsText(t, "ItemCode"), itemCode) == 0 && StringMin(ItemLookupsText(t, "SubGroup1"), group1) == 0 &&
         StringMin(ItemLookupsText(t, "SubGroup2"), group2) == 0;
}

// ---- vendors of items

bool ItemCodeVendorExists(TzvDefaultDatabase& db, const std::string& item, const std::string& vendor,
                          bool raiseIfNot) {
  return LookupExists(ItemVendors(db), 1, {Variant(item), Variant(vendor)}, raiseIfNot, kItemVendor,
                      item + " [" + vendor + "]");
}

bool ItemCodeVendorExistsEx(TzvDefaultDatabase& db, const std::string& item, const std::string& mainSupplier,
                            bool raiseIfNot) {
  // Narrows the table to the wanted rows, picks one, and notes whether a row is current before the
  // range goes.
  TzvTable& t = ItemVendors(db);
  t.SetIndexNumber(1);
  bool found = false;
  {
    // The inner block ends the range before MissingKey can raise, and the guard also covers an
    // exception during the walk.
    RangeGuard guard{t};
    // Once the given supplier is a known vendor, only its row for this item is considered. If it
    // does not supply the item the result is a miss, with no fall back to the other vendors.
    if (!mainSupplier.empty() && VendorExists(db, mainSupplier, false)) {
      t.SetRange({Variant(item), Variant(mainSupplier)});
      t.First();
    } else {
      t.SetRange({Variant(item)});
      uint32_t heldDate = 0;
      std::string heldVendor;
      bool flagged = false;
      for (t.First(); !t.Eof(); t.Next()) {
        // A marked row wins over purchase dates. Breaking out leaves the table on it, and flagged
        // prevents the repositioning below.
        if (t.FieldByNameZv("MainSupplier")->AsBoolean()) {
          flagged = true;
          break;
        }
        const auto date = static_cast<uint32_t>(t.FieldByNameZv("LastPurchaseDate")->AsInteger());
        // While the held date is 0 each row replaces the one before, so undated rows leave the
        // last vendor held. With dates 0, 300, 200 the second row is held: 300 replaces 0, and 200
        // is not later. On equal dates other than 0 the earlier row stays.
        if (heldDate == 0 || date > heldDate) {
          heldDate = date;
          heldVendor = ItemLookupsText(t, "Vendor");
        }
      }
      if (!flagged) {
        // The walk has run to the end, so the chosen row must be sought again by its full key.
        // With no vendor held, First makes the table current again if the range has rows.
        if (!heldVendor.empty())
          t.Findkey({Variant(item), Variant(heldVendor)});
        else
          t.First();
      }
    }
    // Taken inside the block, while the range is still in force, so an empty range counts as a
    // miss.
    found = !t.Eof();
  }
  if (!found) return MissingKey(kItemVendor, item + " [" + mainSupplier + "]", raiseIfNot);
  return true;
}

std::string ItemCodeMainSupplier(TzvDefaultDatabase& db, const std::string& item, bool onlyCheckedSupplier) {
  TzvTable& t = ItemVendors(db);
  t.SetIndexNumber(1);
  // Declared before the range is set, so it is cancelled on each way out, including the early
  // break.
  RangeGuard guard{t};
  t.SetRange({Variant(item)});
  std::string result;
  for (t.First(); !t.Eof(); t.Next()) {
    // Keeps the first vendor that is not empty as a fallback. For unmarked A followed by marked B
    // the result is B; if neither is marked it is A, or empty when only a marked supplier will do.
    if (!onlyCheckedSupplier && result.empty()) result = ItemLookupsText(t, "Vendor");
    if (t.FieldByNameZv("MainSupplier")->AsBoolean()) {
      result = ItemLookupsText(t, "Vendor");
      break;
    }
  }
  return result;
}

// ---- item links, currency prices, posting groups

bool ItemCodeLinkExists(TzvDefaultDatabase& db, const std::string& number1, const std::string& number2) {
  TzvTable& t = db.SharedTable(IDTABLEINITEMCODESLINK);
  t.SetIndexNumber(1);
  // The pair is sought in the given order only; a link stored the other way round is not found.
  return t.Findkey({Variant(number1), Variant(number2)});
}

bool HasItemCodeLink(TzvDefaultDatabase& db, const std::string& number1) {
  TzvTable& t = db.SharedTable(IDTABLEINITEMCODESLINK);
  t.SetIndexNumber(1);
  t.FindNearest({Variant(number1)}, true);
  // The nearest row may belong to a later item, so its first code has to match number1 before it
  // counts as a link.
  return !t.Eof() && StringMin(ItemLookupsText(t, "ItemCode1"), number1) == 0;
}

bool ItemCurrencyPriceExists(TzvDefaultDatabase& db, int32_t itemRecId, const std::string& currencyCode,
                             bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINITEMSCURRPRICES), 1, {Variant(itemRecId), Variant(currencyCode)},
                      raiseIfNot, kCurrencyPrice, std::to_string(itemRecId) + " [" + currencyCode + "]");
}

bool INPurchaseLedgerCodeExists(TzvDefaultDatabase& db, const std::string& purchaseCode,
                                const std::string& vendorLedgerCode, bool raiseIfNot) {
  // Both codes are always part of the key. Unlike the sales check below, an empty vendor code does
  // not widen the search to the other rows of the purchase code.
  return LookupExists(db.SharedTable(IDTABLEINPURCHASELEDGERCODES), 1,
                      {Variant(purchaseCode), Variant(vendorLedgerCode)}, raiseIfNot, kPurchaseCode,
                      purchaseCode + " [" + vendorLedgerCode + "]");
}

bool INSalesLedgerCodeExists(TzvDefaultDatabase& db, const std::string& salesCode,
                             const std::string& customerLedgerCode, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLEINSALESLEDGERCODES);
  t.SetIndexNumber(1);
  bool found;
  // With a customer code the pair must match exactly. Without one, the nearest row is accepted if
  // its sales code is the one asked for, and the table stays on that row for the caller to read.
  if (!customerLedgerCode.empty()) {
    found = t.Findkey({Variant(salesCode), Variant(customerLedgerCode)});
  } else {
    t.FindNearest({Variant(salesCode)}, true);
    found = !t.Eof() && StringMin(ItemLookupsText(t, "SalesLedgerCode"), salesCode) == 0;
  }
  // The message is built only on a miss, because a found row ends the expression first.
  return found || MissingKey(kSalesCode, salesCode + " [" + customerLedgerCode + "]", raiseIfNot);
}

// Reads none of its arguments and touches no table, so a call does not disturb a position left by
// an earlier lookup.
bool InExtraFeeItemPeriodExists(TzvDefaultDatabase& /*db*/, const std::string& /*itemCode*/, int32_t /*compareDate*/) {
  return false;
}

}  // namespace zv
