/*
 * Builds a small pricing setup for one company in which customers, items and price rules refer to
 * each other by code. The rounding rule and the groups are written before the items, because the
 * items name them and their prices are calculated as they are filled in. Rules and the
 * mix-and-match offer follow, since they name both customers and items. Single records go through
 * one helper that opens a table, posts one record and returns its id, while items and offer lines
 * keep a table open over several inserts.
 */
#include "tools/install/demo/ip/price_rules.h"

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/tax_codes.h"
#include "tables/in/in_items.h"
#include "tables/in/item_groups.h"
#include "tables/ip/item_price_calc.h"
#include "tables/ip/mix_and_match.h"
#include "tables/ip/price_rules.h"
#include "tools/install/demo_steps.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

// Opens a table of type T for a single record, lets the caller fill the typed object between
// insert and post, and returns the record id, read after the post. Callers that need no link
// ignore the result.
template <class T, class Fill>
int32_t Write(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
  return t.Obj().RecordId->AsInteger();
}

struct DemoItem {
  const char* Code;
  const char* Description;
  const char* Group;
  const char* DiscountGroup;
  double Cost;
  double PriceWithTax;  // typed on the card: the calculation rounds it by the item's rule
};

// A price of 0 means that none is typed, so VERD-2 keeps what the calculation makes of its cost.
constexpr DemoItem kItems[] = {
    {kDemoPricedItem, "Kaffi, 500 g", "KAFF", "AFS1", 800, 1232},
    {kDemoMarkUpItem, "Kaffisía", "", "", 200, 0},
    {kDemoPropositionItem, "Kaffikanna", "KAFF", "", 300, 700},
    {kDemoPlainItem, "Bollapör", "", "", 600, 1240},
};

void FillItems(TzvDefaultDatabase& db, uint32_t nextMonth) {
  Write<_TTableInGroup>(db, [](InGroupObject& o) {
    o.GroupId->SetAsString("KAFF");
    o.Description->SetAsString("Kaffivörur");
  });
  Write<_TTableInDiscGroups>(db, [](InDiscountGroupObject& o) {
    o.GroupId->SetAsString("AFS1");
    o.Description->SetAsString("Afsláttarflokkur 1");
  });
  _TTableINItems items(&db);
  items.Open();
  for (const DemoItem& d : kItems) {
    items.Insert();
    InItemObject& o = items.Obj();
    o.ItemCode->SetAsString(d.Code);
    o.Description->SetAsString(d.Description);
    o.Group->SetAsString(d.Group);
    o.DiscountGroupId->SetAsString(d.DiscountGroup);
    o.SalesTaxCode->SetAsString("S24");
    o.AllowDiscount->SetAsBoolean(true);
    o.PriceRoundingRule1->SetAsString(kDemoPriceRoundingRule);
    o.CostPrice->SetAsFloat(d.Cost);
    // Tax code and rounding rule are set before this call because the calculation works from the
    // item's own fields. It runs first from the cost; a typed price then replaces that result and
    // is the start of a second calculation.
    CalculateItemPrices(db, o, o.CostPrice, false);
    if (d.PriceWithTax > 0) {
      o.UnitPrice1WithTax->SetAsFloat(d.PriceWithTax);
      CalculateItemPrices(db, o, o.UnitPrice1WithTax, false);
    }
    // Comparing through std::string compares the text; two bare pointers would compare addresses.
    if (std::string(d.Code) == kDemoPropositionItem) {
      o.PropositionPrice->SetAsFloat(500);
      o.PropositionDateTo->SetAsDate(nextMonth);
    }
    items.Post();
  }
}

// The pricing customers carry numbers of their own: they must not use up the company's next
// customer numbers, which the receivables demo leaves for the user's first new customer.
constexpr int32_t kAutoCustomerNumbering = 101;

void FillCustomers(TzvDefaultDatabase& db) {
  // The company's own value is kept so that the end of the function can put it back, whatever it
  // was.
  const int32_t numbering = db.GetGeCtrlNumber(kAutoCustomerNumbering);
  db.SetGeCtrlNumber(kAutoCustomerNumbering, 0);
  struct DemoCustomer {
    const char* Number;
    const char* Name;
    const char* Group;
    double Discount;
  };
  const DemoCustomer customers[] = {
      {kDemoCustomerInGroupA, "Kaffihúsið Baun", "A", 0},
      {kDemoCustomerWithDiscount, "Mötuneytið ehf.", "", 12},
      {kDemoCustomerPlain, "Jón Jónsson", "", 0},
  };
  for (const DemoCustomer& c : customers)
    Write<_TTableARCustomer>(db, [&](ARCustomerObject& o) {
      o.Number->SetAsString(c.Number);
      o.Name->SetAsString(c.Name);
      o.Group->SetAsString(c.Group);
      o.Discount->SetAsFloat(c.Discount);
    });
  db.SetGeCtrlNumber(kAutoCustomerNumbering, numbering);
}

void FillRules(TzvDefaultDatabase& db, uint32_t validTo) {
  // Holds the fields that special prices and discounts have in common; the generic parameter lets
  // it serve both object types.
  auto allowed = [&](auto& o) {
    o.ToDate->SetAsDate(validTo);
    o.AllowDiscount->SetAsBoolean(true);
    o.AllowPriceChange->SetAsBoolean(true);
  };
  // The id is kept because the quantity step below belongs to this special price and refers to it
  // by record id. The step starts at 10 pieces.
  const int32_t special = Write<_TTableInSpecialPrice>(db, [&](InSpecialPriceObject& o) {
    o.Customer->SetAsString(kDemoCustomerInGroupA);
    o.Item->SetAsString(kDemoPricedItem);
    o.Price->SetAsFloat(900);
    allowed(o);
  });
  Write<_TTableInQuantityDiscount>(db, [&](InQuantityDiscountObject& o) {
    o.TypeOfQuantityDiscount->SetAsInteger(_cbInSpecialPrice);
    o.DiscountSpecialPriceId->SetAsInteger(special);
    o.Quantity->SetAsFloat(10);
    o.Discount->SetAsFloat(850);
  });
  Write<_TTableInSpecialPrice>(db, [&](InSpecialPriceObject& o) {
    o.Customer->SetAsString("*");
    // The type has to agree with the field that is filled: 1 goes with an item group and 2,
    // further down, with a discount group. It is left unset where an item is named directly.
    o.ItemPriceType->SetAsInteger(1);
    o.ItemGroup->SetAsString("KAFF");
    o.Price->SetAsFloat(950);
    allowed(o);
  });
  Write<_TTableInPriceDiscount>(db, [&](InPriceDiscountObject& o) {
    o.Customer->SetAsString("*");
    o.ItemPriceType->SetAsInteger(2);
    o.DiscountGroupId->SetAsString("AFS1");
    o.DiscountPercent->SetAsFloat(5);
    allowed(o);
  });
  Write<_TTableInPriceDiscount>(db, [&](InPriceDiscountObject& o) {
    // The same pattern on the customer side: type 1 goes with a customer group, and the customer
    // number is left unset.
    o.CustomerPriceType->SetAsInteger(1);
    o.CustomerGroup->SetAsString("A");
    o.Item->SetAsString("*");
    o.DiscountPercent->SetAsFloat(8);
    allowed(o);
  });
  Write<_TTableInPriceDiscount>(db, [&](InPriceDiscountObject& o) {
    o.Customer->SetAsString(kDemoCustomerPlain);
    o.Item->SetAsString(kDemoMarkUpItem);
    // This type makes the percentage a mark-up on cost: for this item's cost of 200, 25 % gives
    // 250.
    o.UnitPriceType->SetAsInteger(1);
    o.DiscountPercent->SetAsFloat(25);
    allowed(o);
  });
}

void FillMixAndMatch(TzvDefaultDatabase& db, uint32_t validTo) {
  _TTableInMixAndMatchHead heads(&db);
  heads.Open();
  _TTableInMixAndMatchLine lines(&db);
  lines.Open();
  // The lines set no head id of their own, so the link must be in place before they are inserted,
  // and the head must be posted before them.
  lines.LinkMaster(&heads);
  heads.Insert();
  heads.Obj().Code->SetAsString(kDemoMixAndMatchOffer);
  heads.Obj().Description->SetAsString("Þrjár kaffivörur saman");
  heads.Obj().DateFrom->SetAsDate(MachineDate());
  heads.Obj().DateTo->SetAsDate(validTo);
  heads.Obj().MixDiscountType->SetAsInteger(1);
  heads.Obj().Discount->SetAsFloat(15);
  heads.Post();
  for (const char* item : {kDemoPricedItem, kDemoMarkUpItem, kDemoPropositionItem}) {
    lines.Insert();
    lines.Obj().ItemCode->SetAsString(item);
    lines.Post();
  }
  lines.LinkMaster(nullptr);
}

}  // namespace

void FillPricingCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const uint32_t today = MachineDate();
  const uint32_t nextMonth = IncDay(today, 31);
  // The last day of next year, so the rules hold for at least a year from any day the demo is
  // made: a run in May 2025 gives 31 December 2026.
  const uint32_t validTo = PackDate(DateYear(today) + 1, 12, 31);
  Write<_TTableGeRoundingRule>(db, [](GeRoundingRuleObject& o) {
    o.Code->SetAsString(kDemoPriceRoundingRule);
    o.Description->SetAsString("Fimm krónur");
    o.Rule->SetAsInteger(5);
    o.UpDownRule->SetAsInteger(0);
    o.WithVAT->SetAsBoolean(true);
  });
  FillCustomers(db);
  FillItems(db, nextMonth);
  FillRules(db, validTo);
  // The offer receives the nearer date, 31 days ahead, and so ends well before the price rules do.
  FillMixAndMatch(db, nextMonth);
}

}  // namespace zv
