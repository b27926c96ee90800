/*
 * Converts quantities, prices and weights between an item's base unit and the units linked to it,
 * and writes and deletes those links. A conversion first finds a row (the item card, the unit link
 * or the bill of materials) in a table shared through the database object, then reads fields from
 * the row that table was left on. Another lookup in the same table between the two steps would
 * therefore change the answer. The package functions all go through UnitCodeRatio, which itself
 * runs the quantity conversion. When something is not found, a neutral value or the caller's own
 * value comes back, so callers cannot tell a fallback from a real ratio of 1.
 */
#include "tables/in/unit_queries.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "lookups/item_lookups.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/feature_switches.h"
#include "tables/in/bom_head.h"
#include "tables/in/unit_tables.h"

namespace zv {

namespace {

TzvTable& Items(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEINITEMS); }
TzvTable& Links(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEINITEMUNITCODELINK); }
TzvTable& BomHeads(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEINBOMHEAD); }
std::string UnitQueriesText(TzvTable& t, std::string_view field) { return t.FieldByNameZv(field)->AsString(); }
double UnitQueriesFloat(TzvTable& t, std::string_view field) { return t.FieldByNameZv(field)->AsFloat(); }

// Leaves the shared link table on the row found, and callers read Links(db) straight afterwards.
// The index is set on each call because the table is shared and other code may have left it on
// another one.
bool FindLink(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode) {
  TzvTable& links = Links(db);
  links.SetIndexNumber(_TTableInItemUnitCodeLink::kByItemCodeUnitCode);
  return links.Findkey({Variant(itemCode), Variant(unitCode)});
}

bool FindBom(TzvDefaultDatabase& db, const std::string& bomNumber) {
  TzvTable& heads = BomHeads(db);
  heads.SetIndexNumber(_TTableInBOMHead::kByNumber);
  return heads.Findkey({Variant(bomNumber)});
}

// The field is read only after ItemExists has answered true, since that call is what places the
// shared item table on the item.
std::string ItemField(TzvDefaultDatabase& db, const std::string& itemCode, const char* field) {
  return ItemExists(db, itemCode, false) ? UnitQueriesText(Items(db), field) : std::string();
}

// Exactly zero as the conversions count it.
bool UnitQueriesExactlyZero(double x) { return x >= -1e-12 && x <= 1e-12; }

}  // namespace

// The item code goes into the link lookup as given, so it must be the code the links are stored
// under. With a link of 12 base units per box, 3 boxes give 3 * 12 = 36; the base unit itself
// returns early without a lookup.
double GetInItemUnitCodeQuantity(TzvDefaultDatabase& db, const std::string& itemCode,
                                 const std::string& defaultUnitCode, const std::string& unitCode, double quantity) {
  if (!InItemUnitCodesVisible(db) || StringMin(unitCode, defaultUnitCode) == 0) return quantity;
  if (!FindLink(db, itemCode, unitCode)) return quantity;
  const double ratio = UnitQueriesFloat(Links(db), "UnitQuantity");
  return GeZero(ratio) ? quantity * ratio : quantity;
}

double GetInItemUnitCodeQuantity(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                                 double quantity) {
  if (!ItemCodeExists(db, itemCode, false)) return quantity;
  // Passes on the code from the card rather than the caller's, because the item may have been
  // found by its barcode while links are keyed by item code.
  return GetInItemUnitCodeQuantity(db, UnitQueriesText(Items(db), "ItemCode"), UnitQueriesText(Items(db), "UnitCode"), unitCode,
                                   quantity);
}

// Divides by the ratio of the unit the value is stated in and multiplies by that of the target.
// With 12 pieces to a box, 10 per piece becomes 10 * (1 / 1) * 12 = 120 per box, and 120 per box
// becomes 120 * (1 / 12) * 1 = 10 per piece. This is the reverse of converting a quantity, so do
// not use it for one.
double MapItemUnitFromTo(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitFrom,
                         const std::string& unitTo, double value, const std::string& itemUnitFieldIfFromEmpty) {
  if (!InItemUnitCodesVisible(db) || !ItemCodeExists(db, itemCode, false)) return value;
  TzvTable& items = Items(db);
  const std::string code = UnitQueriesText(items, "ItemCode");
  const std::string baseUnit = UnitQueriesText(items, "UnitCode");
  const std::string from = unitFrom.empty() ? UnitQueriesText(items, itemUnitFieldIfFromEmpty) : unitFrom;
  double fromRatio = 1;
  // When the value is already stated in the base unit the ratio stays 1, even if a link row exists
  // for that unit.
  if (FindLink(db, code, from) && StringMin(from, baseUnit) != 0) fromRatio = UnitQueriesFloat(Links(db), "UnitQuantity");
  double toRatio = FindLink(db, code, unitTo) ? UnitQueriesFloat(Links(db), "UnitQuantity") : 1;
  if (IsZeroEx(toRatio, -8)) toRatio = 1;
  // Besides making an unfilled ratio neutral, this keeps the division below from dividing by zero.
  if (IsZeroEx(fromRatio, -8)) fromRatio = 1;
  return value * (1 / fromRatio) * toRatio;
}

// The link's own weight wins over the card's. Without a link, the card's NetWeight answers for the
// base unit, and the caller's netWeight comes back for other units.
double GetInItemUnitCodeNetWeight(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                                  double netWeight) {
  if (!InItemUnitCodesVisible(db) || !ItemCodeExists(db, itemCode, false)) return netWeight;
  TzvTable& items = Items(db);
  const std::string baseUnit = UnitQueriesText(items, "UnitCode");
  const double itemWeight = UnitQueriesFloat(items, "NetWeight");
  if (FindLink(db, UnitQueriesText(items, "ItemCode"), unitCode))
    return GeZero(UnitQueriesFloat(Links(db), "UnitQuantity")) ? UnitQueriesFloat(Links(db), "NetWeight") : netWeight;
  return StringMin(unitCode, baseUnit) == 0 ? itemWeight : netWeight;
}

// The card's weight applies to one NetWeightUnitCode unit, or to one base unit when that field is
// empty. A weight of 6 stated per box of 12 gives 6 / 12 = 0.5 per piece.
double GetNetWeightPerBaseUnit(TzvDefaultDatabase& db, const std::string& itemCode) {
  if (!ItemCodeExists(db, itemCode, false)) return 0;
  TzvTable& items = Items(db);
  const double netWeight = UnitQueriesFloat(items, "NetWeight");
  std::string unit = UnitQueriesText(items, "NetWeightUnitCode");
  if (unit.empty()) unit = UnitQueriesText(items, "UnitCode");
  // Weight and unit are copied out before this call, which looks the item up again in the same
  // shared table.
  const double ratio = GetInItemUnitCodeQuantity(db, itemCode, unit, 1);
  return IsZeroEx(ratio, -6) ? netWeight : netWeight / ratio;
}

// Converting a quantity of 1 yields the ratio itself, so every fallback of the conversion shows up
// here as 1.
double UnitCodeRatio(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode) {
  return GetInItemUnitCodeQuantity(db, itemCode, unitCode, 1);
}

double UnitUnitQuantity(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode) {
  return UnitCodeRatio(db, itemCode, unitCode);
}

double UnitQuantity(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                    double numberOfPackages) {
  return numberOfPackages * UnitCodeRatio(db, itemCode, unitCode);
}

double UnitQuantityDelivered(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                             double quantityDelivered) {
  return quantityDelivered * UnitCodeRatio(db, itemCode, unitCode);
}

// The inverse of UnitQuantity: 30 pieces in boxes of 12 are 30 / 12 = 2.5 packages, and the
// fraction is kept. A ratio too near zero to divide by returns the quantity unchanged.
double UnitNumberOfPackages(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                            double quantity) {
  const double ratio = UnitCodeRatio(db, itemCode, unitCode);
  return IsZeroEx(ratio, -6) ? quantity : quantity / ratio;
}

double GetInItemUnitCodeUnitPriceRatio(TzvDefaultDatabase& db, const std::string& itemCode,
                                       const std::string& unitCode) {
  if (!InItemUnitCodesVisible(db) || !FindLink(db, itemCode, unitCode)) return 1;
  const double ratio = UnitQueriesFloat(Links(db), "UnitPriceRatio");
  // The tolerance is far narrower than in the other ratio checks: a stored 0.000001 is still used
  // as a ratio, and only a practically exact zero becomes 1.
  return UnitQueriesExactlyZero(ratio) ? 1 : ratio;
}

double UnitUnitPrice(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                     double unitPrice) {
  return unitPrice * GetInItemUnitCodeUnitPriceRatio(db, itemCode, unitCode);
}

double GetInItemUnitCodeDefaultSaleQuantity(TzvDefaultDatabase& db, const std::string& itemCode,
                                            const std::string& unitCode) {
  if (!InItemUnitCodesVisible(db) || !FindLink(db, itemCode, unitCode)) return 0;
  return UnitQueriesFloat(Links(db), "DefaultSaleQuantity");
}

// The bill is only a way to its item: its ItemCode is handed to the conversion that takes the base
// unit from the item card.
double GetBOMInItemUnitCodeQuantity(TzvDefaultDatabase& db, const std::string& bomNumber,
                                    const std::string& unitCode, double quantity) {
  if (!FindBom(db, bomNumber)) return quantity;
  return GetInItemUnitCodeQuantity(db, UnitQueriesText(BomHeads(db), "ItemCode"), unitCode, quantity);
}

bool BomCloseIfLackOfcomponents(TzvDefaultDatabase& db, const std::string& bomNumber) {
  return FindBom(db, bomNumber) && BomHeads(db).FieldByNameZv("CloseIfLackOfcomponents")->AsBoolean();
}

// The search and the insert or edit run as two callbacks under one key lock. A new link gets its
// price ratio from the table's new-record defaults, and a zero quantity is turned into 1 when the
// link is posted.
void CreateInItemUnitCodeLink(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                              double quantity, bool updateIfFound) {
  if (BOff(itemCode).empty() || BOff(unitCode).empty()) return;
  // While unit codes are not in use every pair counts as linked: nothing is written.
  if (!InItemUnitCodesVisible(db)) return;
  TzvTable& links = Links(db);
  auto write = [&] {
    TzvTableState undo;
    // If setting the quantity or posting raises, the pending insert or edit is cancelled on the
    // way out, so the shared table is not left in the middle of a change. KeepChanges drops that
    // cancel once the post has succeeded.
    undo.OnExit([&] { links.Cancel(); });
    links.FieldByNameZv("UnitQuantity")->SetAsFloat(quantity);
    links.Post();
    undo.KeepChanges();
  };
  // Two users linking one item and unit at once: the second finds the first's link (and, asked
  // to, updates it) instead of meeting the register's duplicate key.
  FindOrMakeUnderKeyLock(
      links, ISLUppercaseString(BOff(itemCode)) + "/" + ISLUppercaseString(BOff(unitCode)),
      [&] {
        if (!InItemUnitCodeLinkExists(db, itemCode, unitCode, false)) return false;
        if (updateIfFound) {
          // Edits the row the existence check has just found, so no other link lookup may come
          // between the two.
          links.Edit();
          write();
        }
        return true;
      },
      [&] {
        links.Insert();
        links.FieldByNameZv("ItemCode")->SetAsString(itemCode);
        links.FieldByNameZv("UnitCode")->SetAsString(unitCode);
        write();
      });
}

// Works whether or not unit codes are in use, unlike the creation of links.
void DeleteInItemUnitCodeLink(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode) {
  TzvTable& links = Links(db);
  links.SetIndexNumber(_TTableInItemUnitCodeLink::kByItemCodeUnitCode);
  if (unitCode.empty())
    links.SetRange({Variant(itemCode)});
  else
    links.SetRange({Variant(itemCode), Variant(unitCode)});
  TzvTableState restore;
  // The range must go even when a delete raises, or later users of the shared table would see only
  // this item's links.
  restore.OnExit([&] { links.CancelRange(); });
  // Returns to the first row after each delete instead of stepping on, since the deleted row has
  // left the range; the loop ends when the range is empty.
  for (links.First(); !links.Eof(); links.First()) links.Delete();
}

std::string GetInItemUnitCode(TzvDefaultDatabase& db, const std::string& itemCode) {
  return ItemField(db, itemCode, "UnitCode");
}

std::string GetInItemSalesUnitCode(TzvDefaultDatabase& db, const std::string& itemCode) {
  return ItemField(db, itemCode, "SaleUnitCode");
}

std::string GetInItemPurchaseUnitCode(TzvDefaultDatabase& db, const std::string& itemCode) {
  return ItemField(db, itemCode, "PurchaseUnitCode");
}

bool IsInItemOnMedSpecialList(TzvDefaultDatabase& db, const std::string& itemCode) {
  return !itemCode.empty() && ItemExists(db, itemCode, false) &&
         Items(db).FieldByNameZv("OnMedSpecialList")->AsBoolean();
}

}  // namespace zv
