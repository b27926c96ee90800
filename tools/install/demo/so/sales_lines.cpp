/*
 * Builds a euro sales order together with everything its prices come from. FillItems stores two
 * items, their euro prices and stock receipts; FillCustomerAndRules adds the buyer, a discount
 * rule and a quantity step; FillOrder then lets CalculateSalesLine fill three lines from them. The
 * order has to come last, since its lines are calculated as they are written. Child rows are
 * linked by the RecordId that Write returns for their parent.
 */
#include "tools/install/demo/so/sales_lines.h"

#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/in/currency_prices.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/ip/price_rules.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tools/install/demo/so/sales_documents.h"
#include "tools/install/demo_steps.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

constexpr int32_t kSalesLinesAutoCustomerNumbering = 101;
constexpr int32_t kAverageCost = 1;
constexpr int32_t kPostedGoodsReceipt = 27;
// Receipts of this step keep head numbers of their own, far from the stock demo's.
constexpr int32_t kReceiptHead = 910001;

// Stores one row: fill sets its fields between Insert and Post, and the RecordId is read back
// after Post so that a caller can hang further rows on it. The table lives only for the call, so
// callers keep the id and not the row.
template <class T, class Fill>
int32_t Write(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
  return t.Obj().RecordId->AsInteger();
}

struct EuroItem {
  const char* Code;
  const char* Description;
  int32_t CostMethod;
  double Cost, Price1, Price2;  // local prices without VAT
  double Euro1, Euro2;          // prices 1 and 2 in euros
};

// The two items differ in cost method on purpose: the first is valued from its receipts, the
// second keeps the cost typed here.
constexpr EuroItem kEuroItems[] = {
    {kDemoSalesLineItem, "Te, 100 g", kAverageCost, 300, 1000, 900, 7, 6},
    {kDemoSalesLineItem2, "Tekanna", 0, 2000, 5000, 4500, 34, 30},
};

void FillItems(TzvDefaultDatabase& db) {
  for (const EuroItem& e : kEuroItems) {
    const int32_t id = Write<_TTableINItems>(db, [&](InItemObject& o) {
      o.ItemCode->SetAsString(e.Code);
      o.Description->SetAsString(e.Description);
      o.SalesTaxCode->SetAsString("S24");
      o.AllowDiscount->SetAsBoolean(true);
      o.CostMethod->SetAsInteger(e.CostMethod);
      o.CostPrice->SetAsFloat(e.Cost);
      o.UnitPrice1->SetAsFloat(e.Price1);
      // The price with VAT is derived from the net price, so the two cannot drift apart: 1000
      // becomes 1240 and 900 becomes 1116.
      o.UnitPrice1WithTax->SetAsFloat(e.Price1 * 1.24);
      o.UnitPrice2->SetAsFloat(e.Price2);
      o.UnitPrice2WithTax->SetAsFloat(e.Price2 * 1.24);
    });
    // The euro prices refer to the item by RecordId, not by code, so the item has to be stored
    // before them.
    Write<_TTableInCurrencyPrice>(db, [&](InCurrencyPriceObject& o) {
      o.InItemRecordId->SetAsInteger(id);
      o.CurrencyCode->SetAsString("EUR");
      o.Price1->SetAsFloat(e.Euro1);
      o.Price2->SetAsFloat(e.Euro2);
    });
  }
  // Two receipts at different cost prices, posted through the stock table so that on hand agrees.
  _TTableINTrans t(&db);
  t.Open();
  const uint32_t today = MachineDate();
  // Both receipts bring 20 units, so the average cost is (20 * 300 + 20 * 360) / 40 = 330, which
  // differs from the 300 on the item's card.
  const double costs[] = {300, 360};
  for (int n = 0; n < 2; ++n) {
    t.Insert();
    InTransObject& o = t.Obj();
    o.Origin->SetAsInteger(kPostedGoodsReceipt);
    o.HeadId->SetAsInteger(kReceiptHead);
    o.SequenceNumber->SetAsInteger(n + 1);
    o.ItemCode->SetAsString(kDemoSalesLineItem);
    o.Warehouse->SetAsString("BG1");
    // The first receipt is dated 30 days back and the second 20, so both lie before the order,
    // which is dated today.
    o.JournalDate->SetAsDate(DateToPervasiveDate(PervasiveDateToDate(today) - 30 + 10 * n));
    o.Quantity->SetAsFloat(20);
    o.CostPrice->SetAsFloat(costs[n]);
    o.Text->SetAsString("Vörumóttaka");
    t.Post();
  }
}

// Setting 101 is 0 only while the customer is stored under the fixed number 2010. The discount and
// the special price share validTo, and both name the customer and the first item by code.
void FillCustomerAndRules(TzvDefaultDatabase& db, uint32_t validTo) {
  const int32_t numbering = db.GetGeCtrlNumber(kSalesLinesAutoCustomerNumbering);
  db.SetGeCtrlNumber(kSalesLinesAutoCustomerNumbering, 0);
  Write<_TTableARCustomer>(db, [](ARCustomerObject& o) {
    o.Number->SetAsString(kDemoEuroCustomer);
    o.Name->SetAsString("Evrópuverslun ehf.");
    o.CurrencyCode->SetAsString("EUR");
    o.PriceGroup->SetAsInteger(1);
  });
  db.SetGeCtrlNumber(kSalesLinesAutoCustomerNumbering, numbering);
  Write<_TTableInPriceDiscount>(db, [&](InPriceDiscountObject& o) {
    o.Customer->SetAsString(kDemoEuroCustomer);
    o.Item->SetAsString(kDemoSalesLineItem);
    o.DiscountPercent->SetAsFloat(10);
    o.ToDate->SetAsDate(validTo);
    o.AllowDiscount->SetAsBoolean(true);
    o.AllowPriceChange->SetAsBoolean(true);
  });
  // A euro price of 0 leaves smaller quantities to the price group and the discount; from 11
  // units on the step's price holds.
  const int32_t special = Write<_TTableInSpecialPrice>(db, [&](InSpecialPriceObject& o) {
    o.Customer->SetAsString(kDemoEuroCustomer);
    o.Item->SetAsString(kDemoSalesLineItem);
    o.CurrencyCode->SetAsString("EUR");
    o.Price->SetAsFloat(0);
    o.ToDate->SetAsDate(validTo);
    o.AllowDiscount->SetAsBoolean(true);
    o.AllowPriceChange->SetAsBoolean(true);
  });
  // The step belongs to the special price through its RecordId, so that row comes first. Quantity
  // is the bound to be exceeded: the order's line of 12 reaches the step, its line of 4 does not.
  Write<_TTableInQuantityDiscount>(db, [&](InQuantityDiscountObject& o) {
    o.TypeOfQuantityDiscount->SetAsInteger(_cbInSpecialPrice);
    o.DiscountSpecialPriceId->SetAsInteger(special);
    o.Quantity->SetAsFloat(10);
    o.Discount->SetAsFloat(5);
  });
}

void FillOrder(TzvDefaultDatabase& db, uint32_t today) {
  _TTableSoHead heads(&db);
  heads.Open();
  _TTableSoLine lines(&db);
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  SOHeadObject& h = heads.Obj();
  h.SalesType->SetAsInteger(_cbSOSalesOrder);
  h.Customer->SetAsString(kDemoEuroCustomer);
  h.CName->SetAsString("Evrópuverslun ehf.");
  h.InvoiceDate->SetAsDate(today);
  h.Reference->SetAsString(kDemoSalesOrderReference);
  h.CurrencyCode->SetAsString("EUR");
  h.Exchange->SetAsFloat(kDemoEuroRate);
  h.PriceGroup->SetAsInteger(1);
  h.TaxEnabled->SetAsBoolean(true);
  h.Warehouse->SetAsString("BG1");
  // The head is posted before any line is inserted, because each line takes the head's RecordId as
  // its HeadId.
  heads.Post();

  _TTableINItems items(&db);
  items.Open();
  items.SetIndexNumber(1);
  SOLineObject& o = lines.Obj();
  struct Line {
    const char* Item;
    double Quantity;
  };
  // Each line shows another case: 4 units stay below the step and get the customer's discount, 12
  // units take the step price, and the second item has no rules.
  for (const Line& l : {Line{kDemoSalesLineItem, 4}, Line{kDemoSalesLineItem, 12}, Line{kDemoSalesLineItem2, 1}}) {
    items.Findkey({Variant(std::string(l.Item))});
    lines.Insert();
    o.HeadId->SetAsInteger(h.RecordId->AsInteger());
    // The head's fields go onto the line first, with no changed field named. Currency and rate
    // follow before the item code, so that they are in place when the item is priced.
    CalculateSalesLine(db, h, o, items.Obj(), nullptr, true, _cltSyncHeadLineFields, false);
    o.CurrencyCode->SetAsString("EUR");
    o.Exchange->SetAsFloat(kDemoEuroRate);
    o.ItemCode->SetAsString(l.Item);
    CalculateSalesLine(db, h, o, items.Obj(), o.ItemCode, true, _cltBasic, false);
    o.Quantity->SetAsFloat(l.Quantity);
    // The calculation for the item ran before the quantity was typed, so only this second one can
    // pick the price step for 12 units.
    CalculateSalesLine(db, h, o, items.Obj(), o.Quantity, true, _cltBasic, false);
    lines.Post();
  }
  heads.ActiveDetail(nullptr);
}

}  // namespace

void FillSalesLinesCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const uint32_t today = MachineDate();
  FillItems(db);
  FillCustomerAndRules(db, DateToPervasiveDate(PervasiveDateToDate(today) + 365));
  // Only the order needs the registers off, since it is the only sales head written here.
  WithoutCashRegisters(db, [&] { FillOrder(db, today); });
}

}  // namespace zv
