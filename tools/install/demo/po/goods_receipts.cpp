#include "tools/install/demo/po/goods_receipts.h"

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ge/ge_links.h"
#include "tables/po/po_cost_types.h"
#include "tables/po/po_journal_costs.h"
#include "tables/po/po_journal_head.h"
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
  // The attached invoice enters the landed cost.
  heads.Edit();
  heads.CalcCostPriceRate();
  heads.Post();
}

}  // namespace zv
