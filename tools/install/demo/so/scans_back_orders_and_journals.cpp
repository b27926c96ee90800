#include "tools/install/demo/so/scans_back_orders_and_journals.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/in/in_items.h"
#include "tables/in/in_posting_tables.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_barcodes.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_deposits.h"
#include "tables/so/so_head.h"
#include "tables/so/so_journal.h"
#include "tables/so/so_line.h"
#include "tables/so/so_payment_authorisations.h"
#include "tools/install/demo/in/bills_of_materials.h"
#include "tools/install/demo/in/cost_methods_and_fees.h"
#include "tools/install/demo/so/sales_documents.h"
#include "tools/install/demo/so/sales_posting.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kSalesInvoice = 0;
constexpr int32_t kSalesOrder = 1;
constexpr int32_t kScansPostedGoodsReceipt = 27;
// Receipts of this step keep a head number of their own, beside the sales-line demo's.
constexpr int32_t kScansReceiptHead = 910002;
constexpr const char* kShopRegister = "1";
constexpr const char* kShopDepartment = "02";  // the shop ("Verslun"), as its registers book
constexpr const char* kSalesPerson = "S1";
constexpr int32_t kSalesLinesNeedDepartment = 24;  // "SO-ENTERDIM1"
// What a batch row adds up: the customers' posting group (debit) or an items' sales posting group
// (credit).
constexpr int32_t kBatchCustomerGroup = 1;
constexpr int32_t kBatchSalesGroup = 2;
// The groups of a customer or a line that names none: the demo's domestic customers and its sales
// with 24 % VAT.
constexpr const char* kDefaultCustomerGroup = "0001";
constexpr const char* kDefaultSalesGroup = "S001";

template <class T, class Fill>
int32_t ScansWrite(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
  return t.Obj().RecordId->AsInteger();
}

// A weight bar code is kept with its weight and check digit as zeros, which is no legal EAN-13 of
// its own: it is stored without the rules of a typed bar code.
void Barcode(TzvDefaultDatabase& db, const char* item, const char* code, double perUnit, bool weight) {
  _TTableInBarCode t(&db);
  t.Open();
  t.Insert();
  t.Obj().ItemCode->SetAsString(item);
  t.Obj().BarCode->SetAsString(code);
  t.Obj().UnitCode->SetAsString("stk");
  t.Obj().ItemsPerUOM->SetAsFloat(perUnit);
  if (weight)
    t.Post();
  else
    t.ValidatePost();
}

void Receive(TzvDefaultDatabase& db, const char* item, int32_t sequence, double quantity, double cost) {
  _TTableINTrans t(&db);
  t.Open();
  t.Insert();
  InTransObject& o = t.Obj();
  o.Origin->SetAsInteger(kScansPostedGoodsReceipt);
  o.HeadId->SetAsInteger(kScansReceiptHead);
  o.SequenceNumber->SetAsInteger(sequence);
  o.ItemCode->SetAsString(item);
  o.Warehouse->SetAsString("BG1");
  o.JournalDate->SetAsDate(DateToPervasiveDate(PervasiveDateToDate(MachineDate()) - 20));
  o.Quantity->SetAsFloat(quantity);
  o.CostPrice->SetAsFloat(cost);
  o.Text->SetAsString("Vörumóttaka");
  t.Post();
}

// The weight item and the pack item with their bar codes, each received into BG1.
void FillItemsAndBarcodes(TzvDefaultDatabase& db) {
  ScansWrite<_TTableINItems>(db, [](InItemObject& o) {
    o.ItemCode->SetAsString(kDemoWeightItem);
    o.Description->SetAsString("Ostur, vigtaður");
    o.UnitCode->SetAsString("stk");
    o.SalesLedgerCode->SetAsString("S001");
    o.SalesTaxCode->SetAsString("S24");
    o.IsWeightItem->SetAsBoolean(true);
    o.UnitQuantity->SetAsFloat(1);
    o.CostPrice->SetAsFloat(1200);
    o.UnitPrice1->SetAsFloat(kDemoWeightPriceWithTax / 1.24);
    o.UnitPrice1WithTax->SetAsFloat(kDemoWeightPriceWithTax);
  });
  Barcode(db, kDemoWeightItem, kDemoWeightBarcode, 0, true);
  ScansWrite<_TTableINItems>(db, [](InItemObject& o) {
    o.ItemCode->SetAsString(kDemoPackItem);
    o.Description->SetAsString("Kexpakki");
    o.UnitCode->SetAsString("stk");
    o.SalesLedgerCode->SetAsString("S001");
    o.SalesTaxCode->SetAsString("S24");
    o.CostPrice->SetAsFloat(150);
    o.UnitPrice1->SetAsFloat(300);
    o.UnitPrice1WithTax->SetAsFloat(372);
  });
  Barcode(db, kDemoPackItem, kDemoPackBarcode, kDemoPackQuantity, false);
  Receive(db, kDemoWeightItem, 1, 50, 1200);
  Receive(db, kDemoPackItem, 2, kDemoPackItemStock, 150);
}

struct Line {
  const char* Item;
  double Quantity;
};

// A document of the company's quality customer from BG1 (the shop's department where departments
// are kept), its lines typed as a user would (the
// item, then the quantity; the line prices itself) and stored one by one.
void AddDocument(TzvDefaultDatabase& db, int32_t type, const char* reference, std::initializer_list<Line> items) {
  _TTableSoHead heads(&db);
  _TTableSoLine lines(&db);
  heads.SetWorkingSalesType(static_cast<uint8_t>(type));
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  SOHeadObject& h = heads.Obj();
  h.SalesType->SetAsInteger(type);
  h.Customer->SetAsString(kDemoQualityCustomer);
  h.Reference->SetAsString(reference);
  h.Warehouse->SetAsString("BG1");
  h.SalesPerson->SetAsString(kSalesPerson);
  // Where sales lines need a department (setting 24), a line whose item and warehouse name none
  // (as the fee item's) takes the head's.
  if (Dim1Visible(db) || db.GetGeCtrlNumber(kSalesLinesNeedDepartment) != 0) h.Dim1->SetAsString(kShopDepartment);
  heads.Post();
  for (const Line& l : items) {
    lines.Insert();
    lines.Obj().ItemCode->SetAsString(l.Item);
    lines.Obj().Quantity->SetAsFloat(l.Quantity);
    // Where departments are hidden but sales lines must name one, the clerk types the shop's.
    if (db.GetGeCtrlNumber(kSalesLinesNeedDepartment) != 0 && BOff(lines.Obj().Dim1->AsString()).empty())
      lines.Obj().Dim1->SetAsString(kShopDepartment);
    lines.Post();
  }
  heads.ActiveDetail(nullptr);
}

// A deposit paid in cash at the shop's register towards a gift box.
void FillDeposit(TzvDefaultDatabase& db) {
  int32_t cash = 0;
  {
    _TTableSORUPaymentMode modes(&db);
    modes.Open();
    for (modes.First(); !modes.Eof() && cash == 0; modes.Next())
      if (modes.Obj().Description->AsString() == "Peningar") cash = modes.Obj().PaymentTypeId->AsInteger();
  }
  _TTableSODeposits deposits(&db);
  deposits.Open();
  deposits.Insert();
  SODepositsObject& o = deposits.Obj();
  o.Customer->SetAsString(kDemoQualityCustomer);
  o.SalesPerson->SetAsString(kSalesPerson);
  o.RegisterID->SetAsString(kShopRegister);
  o.PaymentTypeId->SetAsInteger(cash);
  o.DepositedItemCode->SetAsString(kDemoBillAtSaleItem);
  o.Description->SetAsString(kDemoDepositDescription);
  o.Amount->SetAsFloat(kDemoDepositAmount);
  o.CurAmount->SetAsFloat(kDemoDepositAmount);
  o.Reference->SetAsString("INNB-1");
  if (Dim1Visible(db)) o.Dim1->SetAsString(kShopDepartment);
  deposits.ValidatePost();
}

std::string FieldText(TzvTable& t, const char* field) { return t.FieldByNameZv(field)->AsString(); }

// The posted invoice transferred to a ledger journal by a posted sales journal: the journal's line
// names it, its batch rows hold the customer's debit and the sales per sales posting group.
void FillSalesJournal(TzvDefaultDatabase& db) {
  _TTableSoPostedHead invoices(&db);
  invoices.Open();
  invoices.SetIndexNumber(_TTableSoHead::kBySalesTypeInvoiceNumber);
  invoices.SetRange({Variant(kSalesInvoice), Variant(kDemoPostedInvoiceNumber)},
                    {Variant(kSalesInvoice), Variant(kDemoPostedInvoiceNumber)});
  invoices.First();
  if (invoices.Eof()) return;
  SOHeadObject& invoice = invoices.Obj();
  const uint32_t date = static_cast<uint32_t>(invoice.InvoiceDate->AsInteger());
  const std::string voucher = "S" + std::to_string(kDemoPostedInvoiceNumber);

  // The customer's debit and the credit of each sales posting group of the invoice's lines.
  struct Row {
    int32_t Type;
    std::string Code, Account, Description;
    double Net = 0, Tax = 0, Gross = 0;
  };
  std::map<std::pair<int32_t, std::string>, Row> rows;
  {
    _TTableARLedgerCodes groups(&db);
    groups.Open();
    groups.SetIndexNumber(1);
    std::string code = invoice.CustLedgerCode->AsString();
    if (code.empty()) code = kDefaultCustomerGroup;
    Row& r = rows[{kBatchCustomerGroup, code}];
    r = {kBatchCustomerGroup, code, groups.Findkey({Variant(code)}) ? groups.Obj().LedgerAccount->AsString() : "",
         "Viðskiptamenn"};
    r.Net = invoice.NetAmount->AsFloat();
    r.Tax = invoice.TotalTax->AsFloat();
    r.Gross = invoice.TotalAmount->AsFloat();
  }
  {
    _TTableSoPostedLine lines(&db);
    lines.IsStandalone = true;
    lines.Open();
    lines.SetRange({invoice.RecordId->AsVariant()}, {invoice.RecordId->AsVariant()});
    _TTableInSalesLedgerCodes groups(&db);
    groups.Open();
    groups.SetIndexNumber(1);
    for (lines.First(); !lines.Eof(); lines.Next()) {
      SOLineObject& l = lines.Obj();
      std::string code = l.SalesLedgerCode->AsString();
      if (code.empty()) code = kDefaultSalesGroup;
      Row& r = rows[{kBatchSalesGroup, code}];
      if (r.Type == 0) {
        const bool found = groups.Findkey({Variant(code), Variant(rows.begin()->second.Code)});
        r = {kBatchSalesGroup, code, found ? FieldText(groups, "SalesAccountVSK") : "", "Sala " + code};
      }
      r.Net -= l.NetAmount->AsFloat();
      r.Tax -= l.Tax->AsFloat();
      r.Gross -= l.NetAmountWithTax->AsFloat();
    }
  }

  const int32_t ledgerJournal = ScansWrite<_TTableGLPostedJournalHead>(db, [&](GLJournalHeadObject& o) {
    o.Code->SetAsString(kDemoSalesJournalCode);
    o.Description->SetAsString("Sala til fjárhags");
    o.Voucher->SetAsString(voucher);
    o.Posted->SetAsBoolean(true);
    o.PostedDate->SetAsDate(date);
  });
  _TTableSOPostedJournalHead heads(&db);
  _TTableSOPostedJournalLine lines(&db);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  SOJournalHeadObject& j = heads.Obj();
  j.Code->SetAsString(kDemoSalesJournalCode);
  j.Description->SetAsString("Sölubók");
  j.PeriodFrom->SetAsDate(date);
  j.PeriodTo->SetAsDate(date);
  j.Voucher->SetAsString(voucher);
  j.GLPostedJournalId->SetAsInteger(ledgerJournal);
  j.Posted->SetAsBoolean(true);
  j.Checked->SetAsBoolean(true);
  j.Printed->SetAsBoolean(true);
  double debit = 0, credit = 0;
  for (const auto& [key, r] : rows) (r.Gross >= 0 ? debit : credit) += std::abs(r.Gross);
  j.TotalDebet->SetAsFloat(debit);
  j.TotalKredit->SetAsFloat(credit);
  heads.Post();
  lines.Insert();
  lines.Obj().InvoiceNumber->SetAsInteger(kDemoPostedInvoiceNumber);
  lines.Obj().Customer->SetAsString(invoice.Customer->AsString());
  lines.Post();
  heads.ActiveDetail(nullptr);

  _TTableSOBatch batch(&db);
  batch.Open();
  for (const auto& [key, r] : rows) {
    batch.Insert();
    SOBatchObject& b = batch.Obj();
    b.HeadId->SetAsInteger(j.RecordId->AsInteger());
    b.LedgerCodeType->SetAsInteger(r.Type);
    b.LedgerCode->SetAsString(r.Code);
    b.Description->SetAsString(r.Description);
    b.GLAccountNumber->SetAsString(r.Account);
    b.Dim1->SetAsString(invoice.Dim1->AsString());
    b.Reference->SetAsString(voucher);
    b.AmountWithoutTax->SetAsFloat(r.Net);
    b.TaxAmount->SetAsFloat(r.Tax);
    b.AmountWithTax->SetAsFloat(r.Gross);
    batch.Post();
  }

  invoices.Edit();
  invoice.PostedToGeneralLedger->SetAsInteger(1);
  invoice.GLPostedJournalId->SetAsInteger(ledgerJournal);
  invoice.LedgerVoucher->SetAsString(voucher);
  invoices.Post();
}

}  // namespace

void FillScansBackOrdersAndJournalsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  FillItemsAndBarcodes(db);
  WithoutCashRegisters(db, [&] {
    AddDocument(db, kSalesOrder, kDemoFeeOrderReference, {{kDemoGoodsFeeItem, 24}});
    AddDocument(db, kSalesInvoice, kDemoProducedInvoiceReference, {{kDemoBillAtSaleItem, 2}});
    AddDocument(db, kSalesOrder, kDemoBackOrderReference,
                {{kDemoPackItem, kDemoBackOrderQuantities[0]}, {kDemoPackItem, kDemoBackOrderQuantities[1]}});
  });
  FillDeposit(db);
  FillSalesJournal(db);
}

}  // namespace zv
