/*
 * Finds the payer's share by trying rules from the most specific to the most general and stopping
 * at the first result that is not zero. Zero means "no answer yet" throughout, so a rule with
 * neither amount nor percent lets the search go on. Lookup asks the rules' port and sorts out the
 * wrong kinds; the payer group's general percent comes last.
 */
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
#include "tables/ar/ar_ports.h"
#include "tables/ar/ar_reference.h"

namespace zv {

namespace {

// Reads the record the table stands on, so the table must be placed first; CustomerExists does
// that for the customers.
std::string Code(TzvTable& t, const char* field) { return _BOff_(t.FieldByNameZv(field)->AsString()); }

// The first rule of the key pair still valid on the date; it counts only when it is of the kinds
// asked for.
double Lookup(TzvDefaultDatabase& db, TPayerShareKey key, const std::string& party, const std::string& item,
              int32_t customerKind, int32_t itemKind, uint32_t date, bool& useAmount,
              const std::string& discountGroup = {}) {
  const std::optional<TPayerShareRule> rule = gPayerShareRule(db, key, party, item, date, discountGroup);
  if (!rule || rule->CustomerPriceType != customerKind || rule->ItemPriceType != itemKind) return 0;
  // An amount wins over a percent: amount 500 with percent 20 gives 500, and amount 0 with percent
  // 20 gives 20.
  useAmount = NotZero(rule->Amount);
  return useAmount ? rule->Amount : rule->Percent;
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
  const std::string customerKey = _BOff_(customer);
  const std::string payerGroup = Code(customers, "PayerGroup");
  using enum TPayerShareKey;
  // The two numbers are the kinds: customer 0 or payer group 1, then item 0, item group 1 or
  // discount group 2.
  double result = Lookup(db, CustomerItem, customerKey, itemCode, 0, 0, date, useAmount);
  if (IsZero(result) && !payerGroup.empty())
    result = Lookup(db, PayerGroupItem, payerGroup, itemCode, 1, 0, date, useAmount);
  if (IsZero(result)) {
    // The item is looked up only when no rule names it directly.
    if (const std::optional<TStockItemGroups> item = gStockItemGroups(db, itemCode)) {
      const std::string& group = item->Group;
      const std::string& discountGroup = item->DiscountGroupId;
      if (IsZero(result) && !group.empty())
        result = Lookup(db, CustomerItemGroup, customerKey, group, 0, 1, date, useAmount);
      if (IsZero(result) && !payerGroup.empty() && !group.empty())
        result = Lookup(db, PayerGroupItemGroup, payerGroup, group, 1, 1, date, useAmount);
      if (IsZero(result) && !discountGroup.empty()) {
        // Discount-group rules are found under the item keys with an empty item, and the discount
        // group picks among them.
        result = Lookup(db, CustomerItem, customerKey, "", 0, 2, date, useAmount, discountGroup);
        if (IsZero(result) && !payerGroup.empty())
          result = Lookup(db, PayerGroupItem, payerGroup, "", 1, 2, date, useAmount, discountGroup);
      }
    }
  }
  // No rule gave an amount, so useAmount is False here and the result is a percent.
  if (IsZero(result)) result = ARPayerGroupShareByPercent(db, customer);
  return result;
}

}  // namespace zv
