/*
 * Finds the unit price and discount percent of a sales line, and the minimum margin ratio of an
 * item. The price search copies what it needs of the customer and item into a Subject, settles fee
 * items and dated offer prices at once, then runs a fixed list of index probes over the special
 * prices and, if none is taken, over the discount rules. The closing steps then weigh the outcome
 * against the item's, the customer's and the order head's discounts. Prices and percent travel in
 * the caller's TzvPriceQuery, which is changed in place, while the returned type tells where they
 * came from. The rule tables are shared objects, so index and range are set anew for each probe
 * and the range is dropped afterwards.
 */
#include "tables/ip/price_search.h"

#include <cmath>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_payer_shares.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/item_queries.h"
#include "tables/ip/ip_ports.h"
#include "tables/ip/price_rules.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {

// Control number; a nonzero value selects the GroupFirst probe orders.
constexpr int32_t kDiscountGroupBeforeItemGroup = 24933;  // "USEDISCOUNTGROUPBEFOREITEMGROUP"
// Control number; when nonzero, a percent taken from a discount rule is neither compared with the
// item's and customer's discounts nor capped by the item's maximum.
constexpr int32_t kDiscountTableIsFinal = 170;             // "IN-USEDISCOUNTTABLEIFEXISTS"


// The key values a probe may name.
enum class Key { Customer, AllCustomers, Item, AllItems, ItemGroup, AllItemGroups, DiscountGroup,
                 AllDiscountGroups, CustomerGroup };
// What a probe needs of the customer and item to be tried.
enum Need : unsigned { kNone = 0, kItemGroup = 1, kDiscountGroup = 2, kCustomerGroup = 4 };

// One index lookup: the key pair to range on, then the kinds a row must have. The kinds are not
// part of the key, so Probe filters on them row by row. P5 ranges on customer and item group and
// accepts rows with CustomerPriceType 0 and ItemPriceType 1.
struct ProbeDef {
  int Index;
  Key First, Second;
  int32_t CustomerType, ItemType;
  unsigned Needs;
};

// P1 to P14.
constexpr ProbeDef kProbes[] = {
    {},  // no P0
    {price_rule_index::CustomerItem, Key::Customer, Key::Item, 0, 0, kNone},
    {price_rule_index::CustomerItem, Key::Customer, Key::AllItems, 0, 0, kNone},
    {price_rule_index::CustomerItem, Key::AllCustomers, Key::Item, 0, 0, kNone},
    {price_rule_index::CustomerItem, Key::AllCustomers, Key::AllItems, 0, 0, kNone},
    {price_rule_index::CustomerItemGroup, Key::Customer, Key::ItemGroup, 0, 1, kItemGroup},
    {price_rule_index::CustomerItemGroup, Key::AllCustomers, Key::ItemGroup, 0, 1, kItemGroup},
    {price_rule_index::DiscountGroupCustomer, Key::DiscountGroup, Key::Customer, 0, 2, kDiscountGroup},
    {price_rule_index::DiscountGroupCustomer, Key::DiscountGroup, Key::AllCustomers, 0, 2, kDiscountGroup},
    {price_rule_index::CustomerGroupItem, Key::CustomerGroup, Key::Item, 1, 0, kCustomerGroup},
    {price_rule_index::CustomerGroupItem, Key::CustomerGroup, Key::AllItems, 1, 0, kCustomerGroup},
    {price_rule_index::CustomerGroupItemGroup, Key::CustomerGroup, Key::ItemGroup, 1, 1, kCustomerGroup | kItemGroup},
    {price_rule_index::CustomerGroupItemGroup, Key::CustomerGroup, Key::AllItemGroups, 1, 1,
     kCustomerGroup | kItemGroup},
    {price_rule_index::DiscountGroupCustomerGroup, Key::DiscountGroup, Key::CustomerGroup, 1, 2,
     kCustomerGroup | kDiscountGroup},
    {price_rule_index::DiscountGroupCustomerGroup, Key::AllDiscountGroups, Key::CustomerGroup, 1, 2,
     kCustomerGroup | kDiscountGroup},
};

// The orders of the probes: special prices never try P12 and P14, and with discount groups first
// the discount rules leave out P10.
const std::vector<int> kSpecialOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13};
// P7 and P8 move ahead of P5 and P6, and P13 ahead of P11; the probes by customer and item, P1 to
// P4, stay in front.
const std::vector<int> kSpecialOrderGroupFirst = {1, 2, 3, 4, 7, 8, 5, 6, 9, 10, 13, 11};
const std::vector<int> kDiscountOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
const std::vector<int> kDiscountOrderGroupFirst = {1, 2, 3, 4, 7, 8, 5, 6, 9, 13, 14, 11, 12};

// What the search reads of the item and the customer, taken while their shared tables stand on them.
struct Subject {
  std::string Customer, CustomerGroup, Item, ItemGroup, DiscountGroup, SalesTaxCode;
  double CustomerDiscount = 0;
  int32_t ItemClass = 0;
  double PropositionPrice = 0;
  uint32_t PropositionDateTo = 0;
  bool AllowDiscount = false;
  double ItemDiscount = 0, DiscountQuantity = 0, MaxDiscountAllowed = 0, CostPrice = 0;
  bool DiscountQuantityZero = true;

  // The groups present, as Need bits. With an item group but no discount group or customer group
  // this is 1: P5 needs 1 and runs, P11 needs 4 + 1 = 5 and is skipped. Without this test an empty
  // group code would be used as a key.
  unsigned Has() const {
    return (ItemGroup.empty() ? 0u : kItemGroup) | (DiscountGroup.empty() ? 0u : kDiscountGroup) |
           (CustomerGroup.empty() ? 0u : kCustomerGroup);
  }
  // Customer keys, "*" included, need the padding the rule tables store, or the range finds
  // nothing. The default covers the three other "all" keys, which are a plain "*".
  std::string KeyValue(Key k) const {
    switch (k) {
      case Key::Customer: return RuleCustomerKey(Customer);
      case Key::AllCustomers: return RuleCustomerKey("*");
      case Key::Item: return Item;
      case Key::ItemGroup: return ItemGroup;
      case Key::DiscountGroup: return DiscountGroup;
      case Key::CustomerGroup: return CustomerGroup;
      default: return "*";
    }
  }
};

std::string Code(TzvTable& t, const char* field) { return _BOff_(t.FieldByNameZv(field)->AsString()); }

// Both tables must already stand on the right rows; the existence checks in SOGetPricesOrDiscount
// come first for that reason. The values are copied, so later movement of the shared tables cannot
// change them.
Subject ReadSubject(TzvTable& items, TzvTable& customers, const TzvPriceQuery& q) {
  Subject s;
  s.Customer = q.Customer;
  s.Item = q.Item;
  s.CustomerGroup = Code(customers, "Group");
  s.CustomerDiscount = customers.FieldByNameZv("Discount")->AsFloat();
  s.ItemGroup = Code(items, "Group");
  s.DiscountGroup = Code(items, "DiscountGroupId");
  s.SalesTaxCode = items.FieldByNameZv("SalesTaxCode")->AsString();
  s.ItemClass = items.FieldByNameZv("ItemClass")->AsInteger();
  s.PropositionPrice = items.FieldByNameZv("PropositionPrice")->AsFloat();
  s.PropositionDateTo = items.FieldByNameZv("PropositionDateTo")->AsDate();
  s.AllowDiscount = items.FieldByNameZv("AllowDiscount")->AsBoolean();
  s.ItemDiscount = items.FieldByNameZv("Discount")->AsFloat();
  TzvField* quantity = items.FieldByNameZv("DiscountQuantity");
  s.DiscountQuantity = quantity->AsFloat();
  s.DiscountQuantityZero = quantity->IsZero();
  s.MaxDiscountAllowed = items.FieldByNameZv("MaxDiscountAllowed")->AsFloat();
  s.CostPrice = items.FieldByNameZv("CostPrice")->AsFloat();
  return s;
}

// Turns a rule's two permissions into one of four result types; a permission that is missing
// becomes a lock.
TComboBox_PriceFromType ByLocks(bool allowDiscount, bool allowPriceChange, TComboBox_PriceFromType both,
                                TComboBox_PriceFromType lockPrice, TComboBox_PriceFromType lockDiscount,
                                TComboBox_PriceFromType lockBoth) {
  if (allowDiscount && allowPriceChange) return both;
  if (allowDiscount) return lockPrice;
  if (allowPriceChange) return lockDiscount;
  return lockBoth;
}

// The last step of the rule below the line's quantity (a step applies from 0.001 above its own
// quantity), or nullptr. Reads one row: the last of the range.
InQuantityDiscountObject* QuantityStep(TzvDefaultDatabase& db, int32_t type, int32_t ruleId, double quantity) {
  if (!(quantity > 0)) return nullptr;
  _TTableInQuantityDiscount* steps = GetInQuantityDiscountTable(db);
  steps->SetIndexNumber(price_rule_index::QuantityStep);
  // For quantity 10 the upper bound is 9.999, so a step at 10 is left out and a step at 5 is
  // found; at quantity 10.001 the step at 10 comes into reach.
  steps->SetRange({Variant(type), Variant(ruleId), Variant(0.0)}, {Variant(type), Variant(ruleId), Variant(quantity - 0.001)});
  steps->Last();
  // An empty range is at both ends at once; the callers then keep the rule's own price or percent.
  if (steps->Bof() && steps->Eof()) return nullptr;
  // This points into the shared step table's record object, so read it before the next lookup
  // moves the table.
  return &steps->Obj();
}

// One run of the search.
class PriceSearch {
public:
  // Keeps references: the query is written to during the search, and the Subject must outlive this
  // object.
  PriceSearch(TzvDefaultDatabase& db, TzvPriceQuery& q, const Subject& s) : db_(db), q_(q), s_(s) {}

  TComboBox_PriceFromType Result = _cbItemItSelf;
  // Set when the accepted rule is a mark-up; DiscountPerCent then holds the mark-up percent until
  // ClosingSteps turns it into a price.
  bool MarkUp = false;

  bool SpecialPrices(const std::vector<int>& order) {
    _TTableInSpecialPrice* t = GetInSpecialPriceTable(db_);
    // Drops a range left on the shared table before the count, which serves to skip all probes
    // when there are no rules.
    t->CancelRange();
    if (t->GetRealRecordCount() <= 0) return false;
    for (int p : order)
      if (Probe(*t, kProbes[p], [&] { return PutInSpecialPrice(t->Obj()); })) return true;
    return false;
  }

  bool DiscountRules(const std::vector<int>& order) {
    _TTableInPriceDiscount* t = GetInPriceDiscountTable(db_);
    t->CancelRange();
    if (t->GetRealRecordCount() <= 0) return false;
    for (int p : order)
      if (Probe(*t, kProbes[p], [&] { return PutInSpecialDiscount(t->Obj()); })) return true;
    return false;
  }

private:
  // The rules of the probe's key pair still valid on the sale's date, earliest ToDate first; the
  // first of the probe's kinds that take() accepts ends it.
  template <class Table, class Take>
  bool Probe(Table& t, const ProbeDef& p, Take take) {
    // All needed bits must be present, not just one of them.
    if ((s_.Has() & p.Needs) != p.Needs) return false;
    const Variant first(s_.KeyValue(p.First)), second(s_.KeyValue(p.Second));
    // The index comes first because the range values are matched to its key fields in order.
    t.SetIndexNumber(p.Index);
    // The lower bound carries the sale date and the upper bound stops at the key pair, so expired
    // rules are left out while later ToDates have no limit.
    t.SetRange({first, second, Variant(static_cast<int32_t>(q_.Date))}, {first, second});
    bool taken = false;
    {
      TzvTableState restore;
      // Clears the range when the block is left, whichever way that happens, so the next user of
      // the shared table does not see a narrowed one.
      restore.OnExit([&] { t.CancelRange(); });
      for (t.First(); !t.Eof() && !taken; t.Next()) {
        auto& o = t.Obj();
        if (o.CustomerPriceType->AsInteger() != p.CustomerType || o.ItemPriceType->AsInteger() != p.ItemType)
          continue;
        // A refusal continues with the next row of the range, and after the last row the caller
        // goes on to its next probe.
        taken = take();
        if (taken) break;
      }
    }
    return taken;
  }

  // A special price in the rule's currency, or its quantity step's price, which is entered in the
  // same currency; a price of 0 passes the rule over and leaves the line's price as it was.
  bool PutInSpecialPrice(InSpecialPriceObject& rule) {
    const bool local = IsLocalCurrency(db_, rule.CurrencyCode->AsString());
    double price = rule.Price->AsFloat();
    if (InQuantityDiscountObject* step = QuantityStep(db_, _cbInSpecialPrice, rule.RecordId->AsInteger(), q_.Quantity))
      price = step->Discount->AsFloat();
    // Converts after the step has replaced the price, so both are converted alike: a rule price of
    // 20 with a step price of 18 and an exchange of 140 gives 2520.
    if (!local) price *= q_.Exchange;
    if (IsZero(price)) return false;
    q_.UnitPrice = price;
    q_.UnitPriceWithTax = ItemUnitPriceWithTax(db_, price, s_.SalesTaxCode, q_.Date);
    q_.DiscountPerCent = 0;
    Result = ByLocks(rule.AllowDiscount->AsBoolean(), rule.AllowPriceChange->AsBoolean(), _cbSpecial,
                     _cbSpecialLockPrice, _cbSpecialLockDiscount, _cbSpecialLockPriceAndDiscount);
    return true;
  }

  // Raises the discount by the rule and its step; never lowers an incoming larger discount.
  bool PutInSpecialDiscount(InPriceDiscountObject& rule) {
    double stepPercent = 0;
    if (InQuantityDiscountObject* step = QuantityStep(db_, _cbInPriceDiscount, rule.RecordId->AsInteger(), q_.Quantity))
      stepPercent = step->Discount->AsFloat();
    const double rulePercent = rule.DiscountPercent->AsFloat();
    // A rule of 10 with a step of 5 makes 15: an incoming 12 is raised to 15, an incoming 20
    // stays.
    if (rulePercent + stepPercent > q_.DiscountPerCent) q_.DiscountPerCent = rulePercent + stepPercent;
    // The incoming percent counts here, so a 0 percent rule met with an incoming 5 is not passed
    // over.
    if (IsZero(q_.DiscountPerCent)) return false;
    if (rule.UnitPriceType->AsInteger() == _cbMarkUpOnCostPrice) {
      // A mark-up uses the rule's percent alone, so a larger sum with the step or a larger
      // incoming discount is brought back to it.
      if (rulePercent < q_.DiscountPerCent) q_.DiscountPerCent = rulePercent;
      MarkUp = true;
      Result = _cbMarkUpFromCostPrice;
      return true;
    }
    // Comes after the mark-up branch, so mark-up rules also work for items that allow no discount.
    // A percent already raised above stays in the query until ClosingSteps clears it.
    if (!s_.AllowDiscount) return false;
    Result = ByLocks(rule.AllowDiscount->AsBoolean(), rule.AllowPriceChange->AsBoolean(), _cbDiscount,
                     _cbDiscountLockPrice, _cbDiscountLockDiscount, _cbDiscountLockPriceAndDiscount);
    return true;
  }

  TzvDefaultDatabase& db_;
  TzvPriceQuery& q_;
  const Subject& s_;
};

// Runs once after the probes, whether or not a rule was taken, and may change both the query and
// search.Result. The order matters: the item's and customer's discounts are weighed first, then
// the item's ban on discounts and its maximum are applied to the outcome.
void ClosingSteps(TzvDefaultDatabase& db, TzvPriceQuery& q, const Subject& s, PriceSearch& search) {
  TComboBox_PriceFromType& result = search.Result;
  if (search.MarkUp) {
    // A cost price of 100 with 25 percent gives 125. The percent is now part of the price, so it
    // is cleared below and the discount steps are skipped.
    q.UnitPrice = s.CostPrice * (1 + q.DiscountPerCent / 100);
    q.UnitPriceWithTax = ItemUnitPriceWithTax(db, q.UnitPrice, s.SalesTaxCode, q.Date);
    q.DiscountPerCent = 0;
    return;
  }
  const bool discountFinal = db.GetGeCtrlNumber(kDiscountTableIsFinal) != 0 && IsDiscount(result);
  // Fixed before result is changed below, so the cap further down still follows what the rule
  // search decided.
  const bool open = !IsSpecialPrice(result) && !discountFinal;
  if (open) {
    // The item's discount must be larger by more than 0.0001 and its quantity reached: with 5
    // found, an item discount of 10 from quantity 3 gives 10 at quantity 3.
    if (s.ItemDiscount - q.DiscountPerCent > 0.0001 && q.Quantity >= s.DiscountQuantity) {
      q.DiscountPerCent = s.ItemDiscount;
      result = _cbItemDiscount;
    } else if (!s.DiscountQuantityZero && s.DiscountQuantity > q.Quantity) {
      // Below the item's discount quantity the percent gathered so far is dropped, whatever its
      // source; the customer's discount may still follow.
      q.DiscountPerCent = 0;
      result = _cbItemItSelf;
    }
    if (s.CustomerDiscount - q.DiscountPerCent > 0.0001) {
      // The lower of customer and head discount is used. With 4 found and a customer discount of
      // 10, a head discount of 6 gives 6, while one of 12 gives 10.
      if (s.CustomerDiscount - q.SoHeadDiscount > 0.0001) {
        q.DiscountPerCent = q.SoHeadDiscount;
        result = _cbSoHeadDisNotCustomers;
      } else {
        q.DiscountPerCent = s.CustomerDiscount;
        result = _cbCustomerDiscount;
      }
    }
  }
  // Stands outside the open test, so it holds after special prices and final discount rules too.
  if (!s.AllowDiscount) {
    q.DiscountPerCent = 0;
    if (result != _cbSpecial) result = _cbItemNoDiscountAllowed;
  }
  // A maximum of 0 means no cap; with a maximum of 20, a percent of 25 becomes 20.
  if (open && s.AllowDiscount && NotZero(s.MaxDiscountAllowed) && s.MaxDiscountAllowed < q.DiscountPerCent) {
    q.DiscountPerCent = s.MaxDiscountAllowed;
    result = _cbItemMaxAllowed;
  }
  if (IsSpecialPrice(result)) q.DiscountPerCent = 0;
}

}  // namespace

bool IsSpecialPrice(TComboBox_PriceFromType r) {
  return r == _cbSpecial || r == _cbSpecialLockPrice || r == _cbSpecialLockDiscount ||
         r == _cbSpecialLockPriceAndDiscount;
}

// Mark-ups are not counted here. ClosingSteps relies on this set to tell when a discount rule is
// final.
bool IsDiscount(TComboBox_PriceFromType r) {
  return r == _cbDiscount || r == _cbDiscountLockPrice || r == _cbDiscountLockDiscount ||
         r == _cbDiscountLockPriceAndDiscount;
}

// Fills the query in place and returns the source of the price. With an unknown customer or item,
// price and discount stay as they came, but Exchange and the payer share have already been set.
TComboBox_PriceFromType SOGetPricesOrDiscount(TzvDefaultDatabase& db, TzvPriceQuery& q) {
  // Prices in a rule's currency are multiplied by this, so a missing exchange of 0 would turn them
  // into 0 and pass the rules over.
  if (std::fabs(q.Exchange) <= 1e-12) q.Exchange = 1;
  // A percent equal to the order head's is taken as coming from there; this source stands unless a
  // later step replaces it.
  TComboBox_PriceFromType result =
      q.SoHeadDiscount > 0 && std::fabs(q.DiscountPerCent - q.SoHeadDiscount) <= 1e-16 ? _cbSoHeadDiscount
                                                                                        : _cbItemItSelf;
  q.PayerSharePercentAmount = ARPayerShareByPercent(db, q.Customer, q.Item, q.Date, q.UsePayerShareAmount);
  if (!CustomerExists(db, q.Customer, false)) return result;
  TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
  if (!ItemCodeExists(db, q.Item, false)) return result;
  const Subject s = ReadSubject(db.SharedTable(IDTABLEINITEMS), customers, q);

  if (s.ItemClass == _cbExtraFeeItem || s.ItemClass == _cbHotelStayFeeItem) {
    q.DiscountPerCent = 0;
    return _cbItemItSelf;
  }
  // The offer price includes tax, so the price without tax is derived from it, the reverse of the
  // special prices. It ends the search before any rule is read.
  if (NotZero(s.PropositionPrice) && s.PropositionDateTo > q.Date) {
    q.UnitPriceWithTax = s.PropositionPrice;
    q.UnitPrice = ItemUnitPrice(db, s.PropositionPrice, s.SalesTaxCode, q.Date);
    q.DiscountPerCent = 0;
    return _cbItemProposition;
  }
  // Cleared before the search, since an incoming percent would otherwise compete with the rules.
  if (!s.AllowDiscount) q.DiscountPerCent = 0;

  PriceSearch search(db, q, s);
  search.Result = result;
  const bool groupFirst = db.GetGeCtrlNumber(kDiscountGroupBeforeItemGroup) != 0;
  {
    TzvTableState restore;
    // The closing steps run when this block ends, so search.Result must be read after it.
    restore.OnExit([&] { ClosingSteps(db, q, s, search); });
    if (!search.SpecialPrices(groupFirst ? kSpecialOrderGroupFirst : kSpecialOrder))
      search.DiscountRules(groupFirst ? kDiscountOrderGroupFirst : kDiscountOrder);
  }
  return search.Result;
}

// Looks for a margin rule by item, then item group, then discount group; the first one found
// decides. Without a rule, or for an unknown item, the caller's marginRatio comes back and
// showError is false.
double SOGetMinMarginRatio(TzvDefaultDatabase& db, const std::string& salesPerson, const std::string& itemCode,
                           uint32_t salesDate, double marginRatio, bool& showError) {
  showError = false;
  if (!ItemCodeExists(db, itemCode, false)) return marginRatio;
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  const std::string group = Code(items, "Group");
  const std::string discountGroup = Code(items, "DiscountGroupId");
  // Changes marginRatio and showError only when a rule is found, so a miss leaves the caller's
  // ratio for the next probe.
  auto probe = [&](TIpMinMarginFor kind, const std::string& code) {
    const std::optional<TIpMinMarginRule> rule = gIpMinMarginRule(db, kind, salesPerson, code, salesDate);
    if (!rule) return false;
    marginRatio = rule->MarginRatioPercent;
    showError = rule->ShowAsError;
    return true;
  };
  if (probe(TIpMinMarginFor::Item, itemCode)) return marginRatio;
  if (!group.empty() && probe(TIpMinMarginFor::ItemGroup, group)) return marginRatio;
  if (!discountGroup.empty()) probe(TIpMinMarginFor::DiscountGroup, discountGroup);
  return marginRatio;
}

}  // namespace zv
