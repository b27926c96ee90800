// What the receivables read and delete of the stock's tables through their ports.
#include "tables/in/in_ports_for_ar.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/item_lookups.h"
#include "tables/ar/ar_ports.h"
#include "tables/base/record_cascades.h"
#include "tables/in/bin_tables.h"
#include "tables/in/payer_shares.h"

namespace zv {

namespace {

// The discount group read from a rule and the one handed out by StockItemGroupsOf both pass
// through _BOff_ here, so the two can be compared with a plain !=.
std::string StockGroupCode(TzvTable& t, const char* field) { return _BOff_(t.FieldByNameZv(field)->AsString()); }

int PayerShareIndex(TPayerShareKey key) {
  switch (key) {
    case TPayerShareKey::CustomerItem: return _TTableInPayerShare::kByCustomerItem;
    case TPayerShareKey::PayerGroupItem: return _TTableInPayerShare::kByPayerGroupItem;
    case TPayerShareKey::CustomerItemGroup: return _TTableInPayerShare::kByCustomerItemGroup;
    case TPayerShareKey::PayerGroupItemGroup: return _TTableInPayerShare::kByPayerGroupItemGroup;
  }
  // Reached only by a value outside the four enumerators, which then uses the customer and item
  // index.
  return _TTableInPayerShare::kByCustomerItem;
}

// Returns the first row, in the order of the chosen index, that lies in the range and fits the
// discount group. With rows of groups A, B and B, asking for B skips one row and returns the
// second; an empty group returns the first. No fitting row gives nullopt.
std::optional<TPayerShareRule> PayerShareRule(TzvDefaultDatabase& db, TPayerShareKey key, const std::string& party,
                                              const std::string& item, uint32_t date,
                                              const std::string& discountGroup) {
  TzvTable& shares = db.SharedTable(IDTABLEINPAYERS);
  std::string first = party;
  // A customer stands in the key as the rule's field stores it.
  if (key == TPayerShareKey::CustomerItem || key == TPayerShareKey::CustomerItemGroup) {
    // A four-character customer code is padded on the left to 12 characters. Payer groups skip
    // this and are searched as given.
    if (shares.FieldByNameZv("Customer")->StringRJust) first = Rjust(_BOff_(party), 12);
  }
  shares.SetIndexNumber(PayerShareIndex(key));
  // The lower bound carries the date while the upper bound stops at party and item, so the range
  // starts at the date and runs to the end of that party and item.
  shares.SetRange({Variant(first), Variant(item), Variant(static_cast<int32_t>(date))}, {Variant(first), Variant(item)});
  TzvTableState restore;
  // The table is shared, so a range left behind would narrow what its next user sees. The return
  // inside the loop makes an exit handler necessary.
  restore.OnExit([&] { shares.CancelRange(); });
  for (shares.First(); !shares.Eof(); shares.Next()) {
    if (!discountGroup.empty() && StockGroupCode(shares, "DiscountGroupId") != discountGroup) continue;
    return TPayerShareRule{.CustomerPriceType = shares.FieldByNameZv("CustomerPriceType")->AsInteger(),
                           .ItemPriceType = shares.FieldByNameZv("ItemPriceType")->AsInteger(),
                           .Amount = shares.FieldByNameZv("PayerShareAmount")->AsFloat(),
                           .Percent = shares.FieldByNameZv("PayerSharePercent")->AsFloat()};
  }
  return std::nullopt;
}

std::optional<TStockItemGroups> StockItemGroupsOf(TzvDefaultDatabase& db, const std::string& itemCode) {
  // This lookup also leaves the shared item table on the found record. The fields below are read
  // from there without a search of their own, so nothing may move the table in between.
  if (!ItemCodeExists(db, itemCode, false)) return std::nullopt;
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  return TStockItemGroups{.Group = StockGroupCode(items, "Group"),
                          .DiscountGroupId = StockGroupCode(items, "DiscountGroupId")};
}

// The two values follow the field order of the index, customer before receiver.
void DeleteBinListsOfReceiver(TzvDefaultDatabase& db, const std::string& customer, const std::string& receiver) {
  TableDeleteHeadLineTransactions(db, &k_TTableInWhLocationHeadClass, &k_TTableInWhLocationLineClass,
                                  _TTableInWhLocationHead::kByCustomerItemReceiver,
                                  {Variant(customer), Variant(receiver)});
}

}  // namespace

void InstallStockPortsForReceivables() {
  gPayerShareRule.Fill(&PayerShareRule);
  gStockItemGroups.Fill(&StockItemGroupsOf);
  gDeleteBinListsOfReceiver.Fill(&DeleteBinListsOfReceiver);
}

}  // namespace zv
