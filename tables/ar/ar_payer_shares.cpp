#include "tables/ar/ar_payer_shares.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_reference.h"

namespace zv {

namespace {

std::string Code(TzvTable& t, const char* field) { return _BOff_(t.FieldByNameZv(field)->AsString()); }

// The first rule of the key pair still valid on the date; it counts only when it is of the kinds
// asked for. The rows of a discount group are the ones the filter leaves.
double Lookup(TzvDefaultDatabase& db, int index, const std::string& first, const std::string& second,
              int32_t customerKind, int32_t itemKind, uint32_t date, bool& useAmount,
              const std::string& discountGroup = {}) {
  TzvTable& shares = db.SharedTable(IDTABLEINPAYERS);
  shares.SetIndexNumber(index);
  shares.SetRange({Variant(first), Variant(second), Variant(static_cast<int32_t>(date))},
                  {Variant(first), Variant(second)});
  double result = 0;
  {
    TzvTableState restore;
    restore.OnExit([&] { shares.CancelRange(); });
    for (shares.First(); !shares.Eof(); shares.Next()) {
      if (!discountGroup.empty() && Code(shares, "DiscountGroupId") != discountGroup) continue;
      if (shares.FieldByNameZv("CustomerPriceType")->AsInteger() == customerKind &&
          shares.FieldByNameZv("ItemPriceType")->AsInteger() == itemKind) {
        const double amount = shares.FieldByNameZv("PayerShareAmount")->AsFloat();
        useAmount = NotZero(amount);
        result = useAmount ? amount : shares.FieldByNameZv("PayerSharePercent")->AsFloat();
      }
      break;
    }
  }
  return result;
}

}  // namespace

double ARPayerGroupShareByPercent(TzvDefaultDatabase& db, const std::string& customer) {
  if (!CustomerExists(db, customer, false)) return 0;
  TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
  if (Code(customers, "PayerNumber").empty()) return 0;
  const std::string group = Code(customers, "PayerGroup");
  TzvTable& groups = db.SharedTable(IDTABLEARPAYERG);
  groups.SetIndexNumber(_TTableARPayerGroup::kByGroupId);
  if (!group.empty() && groups.Findkey({Variant(group)})) return groups.FieldByNameZv("PayerSharePercent")->AsFloat();
  return 100;
}

double ARPayerShareByPercent(TzvDefaultDatabase& db, const std::string& customer, const std::string& itemCode,
                             uint32_t date, bool& useAmount) {
  useAmount = false;
  if (!CustomerExists(db, customer, false)) return 0;
  TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
  // The key holds the customer number as the rule's field stores it.
  const bool rightAligned = db.SharedTable(IDTABLEINPAYERS).FieldByNameZv("Customer")->StringRJust;
  const std::string customerKey = rightAligned ? Rjust(_BOff_(customer), 12) : _BOff_(customer);
  const std::string payerGroup = Code(customers, "PayerGroup");
  double result = Lookup(db, 1, customerKey, itemCode, 0, 0, date, useAmount);
  if (IsZero(result) && !payerGroup.empty()) result = Lookup(db, 2, payerGroup, itemCode, 1, 0, date, useAmount);
  if (IsZero(result) && ItemCodeExists(db, itemCode, false)) {
    TzvTable& items = db.SharedTable(IDTABLEINITEMS);
    const std::string group = Code(items, "Group");
    const std::string discountGroup = Code(items, "DiscountGroupId");
    if (IsZero(result) && !group.empty()) result = Lookup(db, 3, customerKey, group, 0, 1, date, useAmount);
    if (IsZero(result) && !payerGroup.empty() && !group.empty())
      result = Lookup(db, 4, payerGroup, group, 1, 1, date, useAmount);
    if (IsZero(result) && !discountGroup.empty()) {
      result = Lookup(db, 1, customerKey, "", 0, 2, date, useAmount, discountGroup);
      if (IsZero(result) && !payerGroup.empty())
        result = Lookup(db, 2, payerGroup, "", 1, 2, date, useAmount, discountGroup);
    }
  }
  if (IsZero(result)) result = ARPayerGroupShareByPercent(db, customer);
  return result;
}

}  // namespace zv
