/*
 * Stores one customer, an invoice and a quote for that customer, and two margin rules. RecordIds
 * tie the rows together: the customer's id carries the quality row, and the invoice's id receives
 * a copy of it and a second misc row. The document lines are priced from the items that
 * sales_lines.cpp stores, so those have to exist first. The other sales demos wrap their own
 * documents in WithoutCashRegisters too.
 */
#include "tools/install/demo/so/sales_documents.h"

#include <functional>
#include <string>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_min_margin.h"
#include "tables/so/so_misc.h"
#include "tools/install/demo/so/sales_lines.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kAutoCustomerNumbering = 101;
constexpr int32_t kCashRegisters = 13;  // SO-USERETAILUNIT
constexpr int32_t kDocumentsSalesInvoice = 0;
constexpr int32_t kQuote = 2;
constexpr int32_t kCustomerTableId = 8448;
constexpr int32_t kMiscRow = 2;
constexpr const char* kDemoSalesPerson = "S1";  // the users demo's salesperson

// Setting 101 is held at 0 while the card is stored under its fixed number 2020, and then gets its
// former value back. The RecordId is read after Post; misc rows point at the card by it, not by
// the number.
int32_t AddQualityCustomer(TzvDefaultDatabase& db) {
  const int32_t numbering = db.GetGeCtrlNumber(kAutoCustomerNumbering);
  db.SetGeCtrlNumber(kAutoCustomerNumbering, 0);
  _TTableARCustomer customers(&db);
  customers.Open();
  customers.Insert();
  customers.Obj().Number->SetAsString(kDemoQualityCustomer);
  customers.Obj().Name->SetAsString("Kaffibrennslan ehf.");
  customers.Post();
  db.SetGeCtrlNumber(kAutoCustomerNumbering, numbering);
  return customers.Obj().RecordId->AsInteger();
}

// Table id, record id and sequence number together place a row, so one record can hold several;
// fill sets the values between Insert and Post.
void AddMiscRow(_TTableSOMisc& misc, int32_t tableId, int32_t recordId, int32_t seq,
                const std::function<void(SOMiscObject&)>& fill) {
  misc.Insert();
  misc.Obj().TableId->SetAsInteger(tableId);
  misc.Obj().HeadRecordId->SetAsInteger(recordId);
  misc.Obj().SequenceNumber->SetAsInteger(seq);
  fill(misc.Obj());
  misc.Post();
}

// A head of the working type with two lines priced from their items; answers its RecordId.
int32_t SalesDocumentsAdd(TzvDemoContext& context, uint8_t type, const char* reference) {
  TzvDefaultDatabase& db = context.Database;
  _TTableSoHead heads(&db);
  _TTableSoLine lines(&db);
  heads.SetWorkingSalesType(type);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  SOHeadObject& h = heads.Obj();
  h.Customer->SetAsString(kDemoQualityCustomer);
  h.CName->SetAsString("Kaffibrennslan ehf.");
  h.Reference->SetAsString(reference);
  h.SalesPerson->SetAsString(kDemoSalesPerson);
  h.Warehouse->SetAsString("BG1");
  heads.Post();
  SOLineObject& o = lines.Obj();
  for (const char* item : {kDemoSalesLineItem, kDemoSalesLineItem2}) {
    lines.Insert();
    o.ItemCode->SetAsString(item);
    CalculateSalesLine(db, h, o, lines.GetInitemsobj(), o.ItemCode, true, _cltBasic, true);
    // A draw of 0 still sells one unit and a draw of 3 sells four. The line was calculated for its
    // item above and is calculated again now that the quantity has changed.
    o.Quantity->SetAsFloat(1 + context.Draw(5));
    CalculateSalesLine(db, h, o, lines.GetInitemsobj(), o.Quantity, false, _cltBasic, true);
    lines.Post();
  }
  const int32_t id = h.RecordId->AsInteger();
  // lines is declared after heads and therefore destroyed first, so the link is cleared before
  // heads could be left pointing at it.
  heads.ActiveDetail(nullptr);
  return id;
}

void AddMarginRules(TzvDefaultDatabase& db, uint32_t validTo) {
  _TTableSOMinMarginRatio rules(&db);
  rules.Open();
  struct Rule {
    int32_t Kind;
    const char* Code;
    double Percent;
    bool ShowAsError;
  };
  // Kind decides which field takes Code: the 10 percent rule fills ItemCode, the 15 percent rule
  // ItemGroup. Only the group rule is shown as an error.
  for (const Rule& r : {Rule{kMinMarginForItem, kDemoSalesLineItem, 10, false},
                        Rule{kMinMarginForItemGroup, kDemoMarginGroup, 15, true}}) {
    rules.Insert();
    SoMinMarginRatioObject& o = rules.Obj();
    o.SalesPerson->SetAsString(kDemoSalesPerson);
    o.ItemPriceType->SetAsInteger(r.Kind);
    (r.Kind == kMinMarginForItem ? o.ItemCode : o.ItemGroup)->SetAsString(r.Code);
    o.MarginRatioPercent->SetAsFloat(r.Percent);
    o.ToDate->SetAsDate(validTo);
    o.ShowAsError->SetAsBoolean(r.ShowAsError);
    rules.Validate(nullptr);
    rules.Post();
  }
}

}  // namespace

void WithoutCashRegisters(TzvDefaultDatabase& db, const std::function<void()>& write) {
  TzvTableState state;
  const int32_t registers = db.GetGeCtrlNumber(kCashRegisters);
  // The restore is registered before the setting is cleared, so an exception from write cannot
  // leave it at 0. The old value is captured by copy; a nested call would read 0 and put 0 back,
  // and the outer call then restores the real value.
  state.OnExit([&db, registers] { db.SetGeCtrlNumber(kCashRegisters, registers); });
  db.SetGeCtrlNumber(kCashRegisters, 0);
  write();
}

void FillSalesDocumentsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const int32_t customer = AddQualityCustomer(db);
  _TTableSOMisc misc(&db);
  misc.Open();
  AddMiscRow(misc, kCustomerTableId, customer, _TTableSOMisc::kQualityRow, [](SOMiscObject& o) {
    o.QualityCheckBox1->SetAsBoolean(true);
    o.QualityCheckBoxMiscText->SetAsString("Afhent í kæli");
  });

  // Declared outside the lambda because the misc rows below need the invoice's id after the
  // registers are back on.
  int32_t invoice = 0;
  WithoutCashRegisters(db, [&] {
    invoice = SalesDocumentsAdd(context, kDocumentsSalesInvoice, kDemoInvoiceReference);
    SalesDocumentsAdd(context, kQuote, kDemoQuoteReference);
  });
  // The invoice inherits the card's quality row and has free values of its own.
  CopyTableSOMiscFromTo(misc, kCustomerTableId, customer, IDTABLESOHEAD, invoice, true);
  AddMiscRow(misc, IDTABLESOHEAD, invoice, kMiscRow, [&](SOMiscObject& o) {
    o.String1->SetAsString("Sótt á lager");
    o.Date1->SetAsDate(MachineDate());
    o.Amount1->SetAsFloat(1500);
  });
  AddMarginRules(db, DateToPervasiveDate(PervasiveDateToDate(MachineDate()) + 365));
}

}  // namespace zv
