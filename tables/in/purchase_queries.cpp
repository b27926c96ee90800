/*
 * Answers questions about an item's price and vendors by moving the database's shared tables to a
 * row and reading its fields. The exists-lookups run first, and the reads after them count on the
 * shared table standing on the row just found, so the two must not be separated by another search.
 * GetLastVendorPurchasedBy walks the stock transactions backwards, GetLastVendorObj takes its
 * vendor to the item-vendor row, and the two LastVendors functions read that row.
 */
#include "tables/in/purchase_queries.h"

#include <cmath>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_vendors.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

TzvTable& PurchaseQueriesItems(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEINITEMS); }
TzvTable& ItemVendors(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEINITEMVENDOR); }
std::string PurchaseQueriesText(TzvTable& t, std::string_view field) { return t.FieldByNameZv(field)->AsString(); }

// Drops the table's range on every way out of the scope, the returns inside loops and exceptions
// included. It is set up before SetRange, so a raise there is covered too.
struct RangeGuard {
  TzvTable& Table;
  ~RangeGuard() { Table.CancelRange(); }
};

// Whether the row is a receipt the vendor delivered: goods receipts (8), inventory journals (5)
// and opening rows (0).
bool PurchaseRow(TzvTable& trans) {
  const int32_t code = trans.FieldByNameZv("TransactionCode")->AsInteger();
  return code == 8 || code == 5 || code == 0;
}

}  // namespace

std::string ItemSalesTaxCode(TzvDefaultDatabase& db, const std::string& itemCode) {
  return ItemCodeExists(db, itemCode, false) ? PurchaseQueriesText(PurchaseQueriesItems(db), "SalesTaxCode") : std::string();
}

double ItemCurrentCostPrice(TzvDefaultDatabase& db, const std::string& itemCode) {
  return ItemCodeExists(db, itemCode, false) ? PurchaseQueriesItems(db).FieldByNameZv("CostPrice")->AsFloat() : 0;
}

double GetPurchasePrice(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& vendor,
                        const std::string& currencyCode, uint32_t aDate) {
  if (!ItemCodeExists(db, itemCode, false)) return 0;
  // The code as the card holds it, not as the caller typed it, goes into the vendor search.
  // Everything needed from the card is copied before the other lookups run, so the result does not
  // depend on where they leave the shared item table.
  const std::string code = PurchaseQueriesText(PurchaseQueriesItems(db), "ItemCode");
  const std::string itemCurrency = PurchaseQueriesText(PurchaseQueriesItems(db), "CurrencyCode");
  const double purchasePrice = PurchaseQueriesItems(db).FieldByNameZv("PurchasePrice")->AsFloat();
  if (!vendor.empty() && ItemCodeVendorExists(db, code, vendor, false)) {
    const double last = ItemVendors(db).FieldByNameZv("LastPurchasePrice")->AsFloat();
    // VendorExists has to come before the currency is read, since that is taken from the shared
    // vendor row. With no currency wanted the last price is passed over and the card's own price
    // is returned.
    if (VendorExists(db, vendor, false) && !currencyCode.empty() &&
        StringMin(currencyCode, PurchaseQueriesText(db.SharedTable(IDTABLEAPVENDORS), "CurrencyCode")) == 0 && NotZero(last))
      return last;
  }
  if (!currencyCode.empty() && StringMin(currencyCode, itemCurrency) != 0) {
    // The card's price is in the item's currency: through the local currency into the one wanted.
    const uint32_t date = aDate != 0 ? aDate : MachineDate();
    const double wanted = CurrencyRateBuy(db, currencyCode, date);
    // A zero rate cannot be divided by, so the price comes back unconverted, still in the item's
    // currency.
    if (wanted == 0) return purchasePrice;
    // A price of 100 with the item's currency at 150 and the wanted one at 120 gives 100 * 150 /
    // 120 = 125.
    return purchasePrice * CurrencyRateBuy(db, itemCurrency, date) / wanted;
  }
  return purchasePrice;
}

std::string GetLastVendorPurchasedBy(TzvDefaultDatabase& db, const std::string& itemCode) {
  TzvTable& trans = db.SharedTable(IDTABLEINTRANSACTIONS);
  trans.SetIndexNumber(_TTableINTrans::kByItemCodeJournalDate);
  RangeGuard guard{trans};
  trans.SetRange({Variant(itemCode)});
  // The index orders the item's rows by journal date, so the walk starts at the newest and goes
  // back. The loop reads a row before it moves, which is why an empty range is turned away first.
  trans.Last();
  if (trans.IsEmpty()) return {};
  for (;;) {
    // The quantity test passes over rows of these codes that bring nothing in: with a newest row
    // of -2 and an older one of 5, the older row's vendor is the answer.
    if (PurchaseRow(trans) && trans.FieldByNameZv("Quantity")->AsFloat() > 0)
      return Rjust(PurchaseQueriesText(trans, "Vendor"), 12);
    trans.Prior();
    if (trans.Bof()) return {};
  }
}

// The pointer is to the shared table's own record object, not a copy: it shows whatever row that
// table stands on, so read it before anything moves the table.
InItemVendorObject* GetLastVendorObj(TzvDefaultDatabase& db, const std::string& itemCode) {
  const std::string vendor = GetLastVendorPurchasedBy(db, itemCode);
  if (vendor.empty()) return nullptr;
  TzvTable& rows = ItemVendors(db);
  rows.SetIndexNumber(_TTableInItemVendor::kByVendorItemCode);
  if (!rows.Findkey({Variant(vendor), Variant(itemCode)})) return nullptr;
  return &static_cast<_TTableInItemVendor&>(rows).Obj();
}

double LastVendorsPurchasePrice(TzvDefaultDatabase& db, const std::string& itemCode) {
  InItemVendorObject* row = GetLastVendorObj(db, itemCode);
  return row != nullptr ? row->LastPurchasePrice->AsFloat() : 0;
}

double LastVendorsDiscount(TzvDefaultDatabase& db, const std::string& itemCode) {
  InItemVendorObject* row = GetLastVendorObj(db, itemCode);
  return row != nullptr ? row->LastPurchaseDiscount->AsFloat() : 0;
}

std::string PrimarySupplier(TzvDefaultDatabase& db, const std::string& itemCode, bool /*mustBeChecked*/) {
  if (db.GetGeCtrlNumber(setting::kInUseIsbnAs) == 0) {
    if (!ItemCodeExists(db, itemCode, false)) return {};
    const std::string primary = PurchaseQueriesText(PurchaseQueriesItems(db), "PrimarySupplier");
    if (!primary.empty() && VendorExists(db, primary, false)) return Rjust(primary, 12);
  }
  TzvTable& rows = ItemVendors(db);
  rows.SetIndexNumber(_TTableInItemVendor::kByItemCodeVendor);
  RangeGuard guard{rows};
  rows.SetRange({Variant(itemCode)});
  std::string latest;
  // Starting below zero lets a row with date 0 still be chosen when nothing better follows. Dates
  // 0, 20, 20 give the second row, since an equal date does not replace it.
  int64_t latestDate = -1;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // A marked row ends the walk at once, whatever later date an earlier row had.
    if (rows.FieldByNameZv("MainSupplier")->AsBoolean()) return PurchaseQueriesText(rows, "Vendor");
    const int64_t date = rows.FieldByNameZv("LastPurchaseDate")->AsInteger();
    if (date > latestDate) {
      latestDate = date;
      latest = PurchaseQueriesText(rows, "Vendor");
    }
  }
  return latest;
}

}  // namespace zv
