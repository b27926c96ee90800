/*
 * Stores customers with a credit limit or a block, a posted invoice with its receivables entry,
 * and a project invoice that bills two project rows; the first company also gets a received order.
 * SalesPostingAddDocument writes both invoices, and the total and line number it hands back feed
 * the ledger entry and the billed rows. Customer 2020, item SALA-2 and the demo job's rows come
 * from other demo steps, which have to run before this one.
 */
#include "tools/install/demo/so/sales_posting.h"

#include <functional>
#include <iterator>

#include "edocs/bdoc_data_service.h"
#include "edocs/bdocs_service.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/dimensions.h"
#include "tables/in/in_items.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tools/install/demo/edocs/edocument_samples.h"
#include "tools/install/demo/edocs/received_edocuments.h"
#include "tools/install/demo/pj/projects.h"
#include "tools/install/demo/so/sales_documents.h"
#include "tools/install/demo/so/sales_lines.h"
#include "tools/install/demo_steps.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr int32_t kPostingAutoCustomerNumbering = 101;
constexpr int32_t kSalesTotalsFromPostedLines = 25868;
constexpr int32_t kPostingSalesInvoice = 0;
constexpr int32_t kProjectInvoice = 4;
constexpr const char* kReceivedOrderItem = "PAP-A4";

// A customer whose number is already taken is left untouched: fill is not called and no field
// changes. Otherwise setting 101 is held at 0 while the card is stored under the given number,
// then put back.
void AddCustomer(TzvDefaultDatabase& db, const char* number, const char* name,
                 const std::function<void(ARCustomerObject&)>& fill) {
  if (CustomerExists(db, number, false)) return;
  const int32_t numbering = db.GetGeCtrlNumber(kPostingAutoCustomerNumbering);
  db.SetGeCtrlNumber(kPostingAutoCustomerNumbering, 0);
  _TTableARCustomer customers(&db);
  customers.Open();
  customers.Insert();
  customers.Obj().Number->SetAsString(number);
  customers.Obj().Name->SetAsString(name);
  fill(customers.Obj());
  customers.Post();
  db.SetGeCtrlNumber(kPostingAutoCustomerNumbering, numbering);
}

// The invoice number goes into both HeadId and InvoiceNumber; 0 stands for an entry without an
// invoice behind it. A positive amount is what the customer owes, so 900 against a limit of 1000
// leaves 100 to buy for.
void AddLedgerEntry(TzvDefaultDatabase& db, const char* customer, int32_t origin, int32_t invoice, double amount) {
  _TTableARTrans t(&db);
  t.Open();
  t.Insert();
  ARTransObject& o = t.Obj();
  o.Origin->SetAsInteger(origin);
  o.HeadId->SetAsInteger(invoice);
  o.InvoiceNumber->SetAsInteger(invoice);
  o.Customer->SetAsString(customer);
  o.JournalDate->SetAsDate(MachineDate());
  o.Amount->SetAsFloat(amount);
  t.Post();
}

// A head of the table's class with one line of each item priced from its item; answers the head's
// RecordId, its total and the last line's sequence number.
template <class Head, class Line>
int32_t SalesPostingAddDocument(TzvDemoContext& context, uint8_t type, const char* reference, int32_t invoiceNumber,
                                std::initializer_list<const char*> items, double& total, int32_t& lastSequence) {
  TzvDefaultDatabase& db = context.Database;
  Head heads(&db);
  Line lines(&db);
  heads.SetWorkingSalesType(type);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  SOHeadObject& h = heads.Obj();
  h.SalesType->SetAsInteger(type);
  h.Customer->SetAsString(kDemoQualityCustomer);
  h.CName->SetAsString("Kaffibrennslan ehf.");
  h.Reference->SetAsString(reference);
  h.Warehouse->SetAsString("BG1");
  // 0 leaves the number field untouched, as for the project invoice; the posted invoice passes
  // 5001.
  if (invoiceNumber != 0) h.InvoiceNumber->SetAsInteger(invoiceNumber);
  heads.Post();
  SOLineObject& o = lines.Obj();
  for (const char* item : items) {
    lines.Insert();
    o.ItemCode->SetAsString(item);
    CalculateSalesLine(db, h, o, lines.GetInitemsobj(), o.ItemCode, true, _cltBasic, true);
    o.Quantity->SetAsFloat(1 + context.Draw(3));
    CalculateSalesLine(db, h, o, lines.GetInitemsobj(), o.Quantity, false, _cltBasic, true);
    lines.Post();
    // Overwritten on every pass, so the caller gets the last line's number. An empty item list
    // would leave the caller's value as it was.
    lastSequence = o.SequenceNumber->AsInteger();
  }
  const int32_t id = h.RecordId->AsInteger();
  // Read only after the last line is posted, because the lines keep the head's total as they are
  // stored.
  total = h.TotalAmount->AsFloat();
  heads.ActiveDetail(nullptr);
  return id;
}

// The buyer and the item are added first, each only if absent, so that the order finds them when
// it is inserted. The order is tied to the last id in kDemoEdocMessageIds; appending an id to that
// array would tie it to another message.
void ImportReceivedOrder(TzvDefaultDatabase& db) {
  AddCustomer(db, kDemoReceivedOrderBuyer, "Vörðuhús hf.", [](ARCustomerObject&) {});
  if (!ItemCodeExists(db, kReceivedOrderItem, false)) {
    _TTableINItems items(&db);
    items.Open();
    items.Insert();
    items.Obj().ItemCode->SetAsString(kReceivedOrderItem);
    items.Obj().Description->SetAsString("Ljósritunarpappír A4");
    items.Post();
  }
  TBDOCzvDataService service(db);
  service.InsertBDocOrder(TBDocsService().ConvertOrderToRmIObj(DemoUblOrder()),
                          service.GetMessageLedgerRecId(kDemoEdocMessageIds[std::size(kDemoEdocMessageIds) - 1]));
}

// Where departments are kept, a customer's posting group names the department its sales go to;
// the customer's group gets the company's first department when it has none.
void GiveCustomerGroupADepartment(TzvDefaultDatabase& db, const char* customer) {
  _TTableARCustomer customers(&db);
  customers.Open();
  customers.SetIndexNumber(1);
  if (!customers.Findkey({Variant(customer)})) return;
  const std::string code = customers.Obj().LedgerCode->AsString();
  _TTableGEDim1 departments(&db);
  departments.Open();
  departments.First();
  // An empty department table means the company keeps none, so there is nothing to assign.
  if (code.empty() || departments.Eof()) return;
  _TTableARLedgerCodes groups(&db);
  groups.Open();
  groups.SetIndexNumber(1);
  // The search has to stand first, since the second test reads the row it found. A department
  // already set is never replaced; one set here holds for every customer of the group.
  if (!groups.Findkey({Variant(code)}) || !groups.Obj().LedgerDim1->AsString().empty()) return;
  groups.Edit();
  groups.Obj().LedgerDim1->SetAsString(departments.Obj().Number->AsString());
  groups.Post();
}

}  // namespace

void FillSalesPostingCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  AddCustomer(db, kDemoCreditCustomer, "Skuldamark ehf.",
              [](ARCustomerObject& o) { o.CreditLimit->SetAsFloat(kDemoCreditLimit); });
  // Done before the ledger entry below, so that the group already names its department when the
  // entry is stored.
  GiveCustomerGroupADepartment(db, kDemoCreditCustomer);
  AddLedgerEntry(db, kDemoCreditCustomer, _cbSOInvoice, 0, kDemoCreditBalance);
  AddCustomer(db, kDemoBlockedCustomer, "Lokað ehf.", [](ARCustomerObject& o) { o.Blocked->SetAsBoolean(true); });

  // Switched on before the posted lines are written, because they feed the sales totals as they
  // are stored. Unlike the register setting, it stays on afterwards.
  db.SetGeCtrlNumber(kSalesTotalsFromPostedLines, 1);
  WithoutCashRegisters(db, [&] {
    // Only the item valued at its card's cost: the euro item's stock is left to its own demo.
    int32_t sequence = 0;
    double total = 0;
    SalesPostingAddDocument<_TTableSoPostedHead, _TTableSoPostedLine>(
        context, kPostingSalesInvoice, "BOKAD", kDemoPostedInvoiceNumber, {kDemoSalesLineItem2, kDemoSalesLineItem2},
        total, sequence);
    // The entry takes the total the invoice ended up with, so the two agree whatever quantities
    // were drawn. It has to come before the next document, which overwrites total and sequence.
    AddLedgerEntry(db, kDemoQualityCustomer, _cbSOInvoice, kDemoPostedInvoiceNumber, total);

    const int32_t head = SalesPostingAddDocument<_TTableSoHead, _TTableSoLine>(
        context, kProjectInvoice, kDemoProjectInvoiceReference, 0, {kDemoSalesLineItem2}, total, sequence);
    // The line billed two of the demo job's project rows.
    _TTablePJTrans rows(&db);
    rows.Open();
    int billed = 0;
    // billed counts the rows marked, not the rows read. With one billed row followed by three open
    // ones of the job, the second and third are marked and the fourth is not reached; if fewer
    // than two are open, the loop ends with those.
    for (rows.First(); !rows.Eof() && billed < 2; rows.Next()) {
      if (rows.Obj().JobNumber->AsString() != kDemoJob || rows.Obj().HasBeenBilled->AsBoolean()) continue;
      rows.Edit();
      rows.Obj().HasBeenBilled->SetAsBoolean(true);
      rows.Obj().InvoiceHeadId->SetAsInteger(head);
      rows.Obj().InvoiceLineId->SetAsInteger(sequence);
      rows.Post();
      ++billed;
    }
  });
  if (context.CompanyIndex == 0) ImportReceivedOrder(db);
}

}  // namespace zv
