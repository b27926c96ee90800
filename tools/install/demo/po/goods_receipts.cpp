#include "tools/install/demo/po/goods_receipts.h"

#include <iterator>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/ge_links.h"
#include "tables/po/po_cost_types.h"
#include "tables/po/po_journal_costs.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_journal_services.h"
#include "tools/install/demo/in/items.h"
#include "tools/install/demo/po/purchase_orders.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

struct DemoCostType {
  const char* Code;
  const char* Account;
  const char* Text;
  bool InPriceCalc;
};
constexpr DemoCostType kCostTypes[] = {
    {"FLUTN", "2000", "Flutningur", true},
    {"TOLL", "2000", "Tollur", true},
    {"BANKI", "5000", "Bankakostnaður", false},
};

// The record id of the company's first purchase invoice, 0 without one.
int32_t FirstPurchaseInvoice(TzvDefaultDatabase& db) {
  TzvTable& invoices = db.SharedTable(IDTABLEAPINVOICEHEAD);
  invoices.SetIndexNumber(0);
  invoices.First();
  return invoices.Eof() ? 0 : invoices.FieldByNameZv("RecordId")->AsInteger();
}

constexpr double kVat = 1.24;
constexpr const char* kReceiptPlainItem = "1002";

struct DemoReceiptLine {
  int32_t Type;
  const char* Code;
  const char* Unit;
  double Quantity;  // in the line's unit
  double Price;     // per line unit, in the invoice currency
  bool Book;
};

// Adds the line with its totals to the receipt the head table stands on.
void AddReceiptLine(_TTablePOrderJournalLine& lines, const DemoReceiptLine& l) {
  lines.BookToInTrans = false;
  lines.Insert();
  POrderJournalLineObject& o = lines.Obj();
  o.LineInputType->SetAsInteger(l.Type);
  o.InputCode->SetAsString(l.Code);
  o.UnitCode->SetAsString(l.Unit);
  o.PUnitQuantity->SetAsFloat(l.Quantity);
  if (l.Type == _TTablePOrderJournalLine::kItemLine) o.Quantity->SetAsFloat(l.Quantity * lines.PUnitMapRatio());
  o.TaxPercent->SetAsFloat(24);
  for (TzvField* f : {o.AmountInput, o.PurchasePrice}) f->SetAsFloat(l.Price);
  o.PurchasePriceWithTax->SetAsFloat(l.Price * kVat);
  for (TzvField* f : {o.TotalAmountInput, o.TotalPurchasePrice}) f->SetAsFloat(l.Price * l.Quantity);
  o.TotalPurchasePriceWithTax->SetAsFloat(l.Price * l.Quantity * kVat);
  lines.CalcCostAmount();
  lines.Post();
}

// Prices every line at the receipt's final rate; a line meant for stock is booked with it.
void CostAndBook(_TTablePOrderJournalLine& lines, const DemoReceiptLine* plan, size_t count) {
  size_t i = 0;
  for (lines.First(); !lines.Eof() && i < count; lines.Next(), ++i) {
    lines.Edit();
    lines.CalcCostPrice();
    lines.BookToInTrans = plan[i].Book;
    lines.Post();
  }
  lines.BookToInTrans = false;
}

// A receipt already posted today: its line sets the box item's purchase and cost prices, a new
// first selling price, and the vendor's last purchase.
void AddPostedReceipt(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  _TTablePPostedOrderJournalHead heads(&db);
  _TTablePPostedOrderJournalLine lines(&db);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  POrderJournalHeadObject& h = heads.Obj();
  h.Vendor->SetAsString(kDemoVendor1);
  h.InvoiceNumber->SetAsString(kDemoPostedReceiptInvoice);
  h.POJournalFixedNumber->SetAsInteger(PojGetPOJournalFixedNumber(db));
  h.Warehouse->SetAsString(kDemoOrderWarehouse);
  h.ReceivedDate->SetAsInteger(static_cast<int32_t>(MachineDate()));
  h.PriceCargo->SetAsFloat(1200);
  h.CostPriceRate->SetAsFloat(1.12);  // the rate it was posted at
  heads.Post();
  const DemoReceiptLine plan[] = {
      {_TTablePOrderJournalLine::kItemLine, kDemoBoxItem, "ks", 2, 1150 + 10.0 * context.Draw(5), true},
  };
  for (const DemoReceiptLine& l : plan) {
    lines.Insert();
    POrderJournalLineObject& o = lines.Obj();
    o.InputCode->SetAsString(l.Code);
    o.UnitCode->SetAsString(l.Unit);
    o.PUnitQuantity->SetAsFloat(l.Quantity);
    o.Quantity->SetAsFloat(l.Quantity * lines.PUnitMapRatio());
    for (TzvField* f : {o.AmountInput, o.PurchasePrice}) f->SetAsFloat(l.Price);
    o.TotalAmountInput->SetAsFloat(l.Price * l.Quantity);
    o.TotalPurchasePrice->SetAsFloat(l.Price * l.Quantity);
    lines.CalcCostPrice();
    o.SelectedPrice1->SetAsFloat(kDemoPostedReceiptPrice);
    lines.Post();
  }
  heads.ActiveDetail(nullptr);
}

}  // namespace

void FillGoodsReceiptsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  _TTablePOjTypes types(&db);
  types.Open();
  for (const DemoCostType& t : kCostTypes) {
    types.Insert();
    types.Obj().POType->SetAsString(t.Code);
    types.Obj().GLAccount->SetAsString(t.Account);
    types.Obj().GLText->SetAsString(t.Text);
    types.Obj().IncludeInPriceCalc->SetAsBoolean(t.InPriceCalc);
    types.Post();
  }

  // The posted receipt came first: the open one holds the last number drawn.
  AddPostedReceipt(context);

  _TTablePOrderJournalHead heads(&db);
  heads.Open();
  heads.Insert();
  POrderJournalHeadObject& h = heads.Obj();
  h.Vendor->SetAsString("5101");
  h.InvoiceNumber->SetAsString(kDemoReceiptInvoice);
  h.CustomsCost->SetAsFloat(1500 + context.Draw(10) * 100);
  h.PriceCargo->SetAsFloat(4800);
  h.PercentBank->SetAsFloat(0.5);
  heads.Post();
  const int32_t headId = h.RecordId->AsInteger();

  _TTablePOrderJournalLineApInvoice costs(&db);
  costs.Open();
  costs.AssignHeadId = headId;
  costs.Insert();
  POrderJournalLineApInvoiceObject& c = costs.Obj();
  c.POJournalFixedNumber->SetAsInteger(h.POJournalFixedNumber->AsInteger());
  c.Vendor->SetAsString("5102");
  c.POType->SetAsString("FLUTN");
  c.InvoiceNumber->SetAsString("FL-" + std::to_string(h.POJournalFixedNumber->AsInteger()));
  c.CurAmount->SetAsFloat(80);
  costs.Post();
  if (const int32_t invoice = FirstPurchaseInvoice(db); invoice != 0) {
    _TTableGeLinks links(&db);
    links.Open();
    links.Insert();
    links.Obj().SystemUnit->SetAsInteger(kLinkPojLineToInvoice);
    links.Obj().KeyFrom->SetAsString(std::to_string(c.UniqId->AsInteger()));
    links.Obj().KeyTo->SetAsString(std::to_string(invoice));
    links.Post();
  }
  // Two item lines (the box item by the box, to be booked) and the receipt's own freight line,
  // then the rate with every cost in and each line priced at it.
  _TTablePOrderJournalLine lines(&db);
  lines.Open();
  heads.ActiveDetail(&lines);
  const DemoReceiptLine plan[] = {
      {_TTablePOrderJournalLine::kItemLine, kDemoBoxItem, "ks", 3.0 + context.Draw(3), 1200, true},
      {_TTablePOrderJournalLine::kItemLine, kReceiptPlainItem, "", 10.0 + context.Draw(5), 40, false},
      {_TTablePOrderJournalLine::kCostLine, "FLUTN", "", 1, 2500, false},
  };
  for (const DemoReceiptLine& l : plan) AddReceiptLine(lines, l);
  heads.Edit();
  heads.CalcCostPriceRate();
  heads.Post();
  CostAndBook(lines, plan, std::size(plan));
  heads.ActiveDetail(nullptr);
}

}  // namespace zv
