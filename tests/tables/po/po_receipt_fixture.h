// Goods receipts on a fresh company: cost types FLUTN (in the landed cost) and BANKI (not), vendor
// 5101, an accounting period around today, item 1001 with a row in warehouse BG1, and an open
// receipt head table linked with its line table.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/account_periods.h"
#include "tables/gl/gl_account.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/warehouses.h"
#include "tables/po/po_cost_types.h"
#include "tables/po/po_journal_costs.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {

constexpr const char* kWarehouse = "BG1";

class PoReceiptTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    VatCode("S", 24);
    Write<_TTableGLAccount>([](GLAccountObject& o) {
      o.Number->SetAsString("6100");
      o.TaxCode->SetAsString("S");
    });
    Write<_TTablePOjTypes>([](POjTypeObject& o) {
      o.POType->SetAsString("FLUTN");
      o.GLAccount->SetAsString("6100");
      o.IncludeInPriceCalc->SetAsBoolean(true);
    });
    Write<_TTablePOjTypes>([](POjTypeObject& o) {
      o.POType->SetAsString("BANKI");
      o.GLAccount->SetAsString("6100");
    });
    Write<_TTableAPVendor>([](APVendorObject& o) {
      o.Number->SetAsString("5101");
      o.Name->SetAsString("Heildsalan ehf.");
    });
    // The receipts' dates fall in an accounting period.
    Write<_TTableGeAccountPeriod>([](GeAccountPeriodObject& o) {
      o.PeriodId->SetAsString("1");
      o.FromDate->SetAsInteger(static_cast<int32_t>(DecDay(MachineDate(), 400)));
      o.ToDate->SetAsInteger(static_cast<int32_t>(IncDay(MachineDate(), 400)));
    });
    Item("1001", [](InItemObject& o) {
      o.Description->SetAsString("Penni");
      o.UnitPrice1->SetAsFloat(100);
      o.UnitPrice2->SetAsFloat(90);
    });
    Write<_TTableInWarehouse>([](InWarehouseObject& o) {
      o.Code->SetAsString(kWarehouse);
      o.Name->SetAsString("Aðallager");
    });
    Stock("1001");
    db_->ClearStoreValue();
    heads_ = std::make_unique<_TTablePOrderJournalHead>(db_.get());
    lines_ = std::make_unique<_TTablePOrderJournalLine>(db_.get());
    heads_->Open();
    lines_->Open();
    heads_->ActiveDetail(lines_.get());
  }
  void TearDown() override {
    lines_.reset();
    heads_.reset();
    PricingTest::TearDown();
  }
  void Stock(const char* item) {
    _TTableInItemWarehouse stock(db_.get());
    stock.Open();
    stock.SetIndexNumber(1);
    if (stock.Findkey({Variant(std::string(item)), Variant(std::string(kWarehouse))})) return;
    stock.Insert();
    stock.Obj().ItemCode->SetAsString(item);
    stock.Obj().Warehouse->SetAsString(kWarehouse);
    stock.Post();
  }
  // What the item's row in the receipts' warehouse counts: waiting in open receipts, on hand,
  // booked from open receipts.
  struct Counts {
    double Waiting = 0, OnHand = 0, Booked = 0;
  };
  Counts StockOf(const char* item) {
    _TTableInItemWarehouse stock(db_.get());
    stock.Open();
    stock.SetIndexNumber(1);
    if (!stock.Findkey({Variant(std::string(item)), Variant(std::string(kWarehouse))})) return {-1, -1, -1};
    const InItemWarehouseObject& o = stock.Obj();
    return {o.QuantityInPoJournals->AsFloat(), o.Quantity->AsFloat(), o.QuantityBookedInPoJournals->AsFloat()};
  }
  // A new receipt of vendor 5101, posted.
  int32_t NewReceipt(const char* invoice) {
    heads_->Insert();
    heads_->Obj().Vendor->SetAsString("5101");
    heads_->Obj().InvoiceNumber->SetAsString(invoice);
    heads_->Obj().Warehouse->SetAsString(kWarehouse);
    heads_->Post();
    return heads_->Obj().RecordId->AsInteger();
  }
  // A line of the receipt the head stands on, with its totals as its price calculation would
  // leave them.
  void AddLine(double input, double purchase, double withTax, double cost, int32_t inputType = 0,
               bool booked = false) {
    lines_->BookToInTrans = booked;
    lines_->Insert();
    POrderJournalLineObject& o = lines_->Obj();
    o.LineInputType->SetAsInteger(inputType);
    o.InputCode->SetAsString("1001");
    o.TotalAmountInput->SetAsFloat(input);
    o.TotalPurchasePrice->SetAsFloat(purchase);
    o.TotalPurchasePriceWithTax->SetAsFloat(withTax);
    o.TotalCostAmount->SetAsFloat(cost);
    lines_->Post();
    lines_->BookToInTrans = false;
  }
  // A cost line of another vendor's invoice under the receipt.
  int32_t AddCost(_TTablePOrderJournalLineApInvoice& costs, int32_t headId, const char* type, double amount) {
    costs.AssignHeadId = headId;
    costs.Insert();
    POrderJournalLineApInvoiceObject& o = costs.Obj();
    o.Vendor->SetAsString("5101");
    o.POType->SetAsString(type);
    o.InvoiceNumber->SetAsString("F-1");
    o.CurAmount->SetAsFloat(amount);
    costs.Post();
    return o.UniqId->AsInteger();
  }

  std::unique_ptr<_TTablePOrderJournalHead> heads_;
  std::unique_ptr<_TTablePOrderJournalLine> lines_;
};

}  // namespace zv::testing
