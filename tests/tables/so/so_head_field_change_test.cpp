// What a sales head fills as a user types into it: the customer's values, due date and rate, the
// salesperson's price column and warehouse, the refused price column, and which changes of a
// stored head reach its lines.
#include <gtest/gtest.h>

#include <string>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "foundation/locale_manager.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_deliverer.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/sales_person.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/stock_services.h"
#include "tables/in/warehouses.h"
#include "tables/so/so_head.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

class SoHeadFieldChangeTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    {
      _TTableInWarehouse w(db_.get());
      w.Open();
      for (const char* code : {"BG1", "BG2"}) {
        w.Insert();
        w.Obj().Code->SetAsString(code);
        w.Post();
      }
    }
    Write<_TTableARCustomer>([](ARCustomerObject& o) {
      o.Number->SetAsString("300");
      o.Name->SetAsString("Jón");
      o.PaymentTerm->SetAsString("NONE");  // no such term
      o.PriceGroup->SetAsInteger(2);
      o.Dim1->SetAsString("D1");
    });
    Write<_TTableGeSalesPerson>([](GeSalesPersonObject& o) {
      o.Number->SetAsString("S2");
      o.SPPriceGroup->SetAsInteger(2);
      o.Warehouse->SetAsString("BG2");
      o.SPPrice3Closed->SetAsBoolean(true);
    });
    head_ = std::make_unique<_TTableSoHead>(db_.get());
    head_->SetWorkingSalesType(0);
    head_->Open();
  }
  void TearDown() override {
    head_.reset();
    PricingTest::TearDown();
  }
  std::unique_ptr<_TTableSoHead> head_;
};

TEST_F(SoHeadFieldChangeTest, ACustomerSalespersonAndCurrencyFillTheHead) {
  head_->Insert();
  SOHeadObject& o = head_->Obj();
  o.InvoiceDate->SetAsDate(PackDate(2024, 3, 15));
  o.Warehouse->SetAsString("");
  o.PaymentTerm->SetAsString("X");
  o.Customer->SetAsString("300");
  EXPECT_EQ(o.CName->AsString(), "Jón");
  EXPECT_EQ(o.PaymentTerm->AsString(), "");  // the customer's term does not exist
  EXPECT_EQ(o.InvoiceDueDate->AsInteger(), o.InvoiceDate->AsInteger());
  EXPECT_EQ(o.CCountryCode->AsString(), _SystemCountry);
  EXPECT_EQ(o.Warehouse->AsString(), GetDefaultWareHouse(*db_));
  EXPECT_EQ(o.PriceGroup->AsInteger(), 2);
  EXPECT_EQ(o.Dim1->AsString(), "D1");
  EXPECT_EQ(o.CurrencyCode->AsString(), LocalCurrency(*db_));
  EXPECT_EQ(o.Exchange->AsFloat(), 1);

  o.SalesPerson->SetAsString("S2");
  EXPECT_EQ(o.PriceGroup->AsInteger(), 1);  // his price 2 is column 1
  EXPECT_EQ(o.Warehouse->AsString(), "BG2");

  // Price column 2 is closed to S2 while a screen shows the head (a table starts with its
  // controls off); with the controls off the change is taken.
  head_->EnableControls();
  EXPECT_THROW(o.PriceGroup->SetAsInteger(2), EzvDatabaseError);
  head_->DisableControls();
  o.PriceGroup->SetAsInteger(2);
  EXPECT_EQ(o.PriceGroup->AsInteger(), 2);
  o.PriceGroup->SetAsInteger(0);

  o.InvoiceDueDate->SetAsDate(0);
  EXPECT_EQ(o.InvoiceDueDate->AsInteger(), o.InvoiceDate->AsInteger());
  o.CurrencyCode->SetAsString(LocalCurrency(*db_));
  EXPECT_EQ(o.Exchange->AsFloat(), 1);
  head_->Post();

  struct Case {
    const char* Field;
    bool Refresh;
  };
  for (const Case& c : {Case{"Reference", false}, Case{"InvoiceDate", true}, Case{"Customer", true}}) {
    head_->Edit();
    TzvField* f = head_->FieldByNameZv(c.Field);
    if (std::string(c.Field) == "InvoiceDate")
      f->SetAsDate(PackDate(2024, 3, 16));
    else
      f->SetAsString("100");
    EXPECT_EQ(head_->DetailNeedRefresh(), c.Refresh) << c.Field;
    head_->Cancel();
  }
}

// A foreign currency brings its buying rate of the invoice day, a receiver and a carrier their
// names, and a stored head refreshes its lines when its rate changes but not when its customer
// number is only typed in other letter case.
TEST_F(SoHeadFieldChangeTest, ACurrencyReceiverAndCarrierFillTheHead) {
  db_->SetGeCtrlNumber(5, 1);  // currencies in use
  {
    _TTableCurrencyHead h(db_.get());
    _TTableCurrencyLine l(db_.get());
    h.Open();
    l.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString("USD");
    h.Obj().NumberOfDecimals->SetAsInteger(2);
    h.Post();
    h.ActiveDetail(&l);
    h.SetDetailRange(true);
    for (auto [day, rate] : {std::pair{1, 140.0}, std::pair{15, 142.5}}) {
      l.Insert();
      l.Obj().CurrencyDate->SetAsDate(PackDate(2024, 3, day));
      l.Obj().RateBuy->SetAsFloat(rate);
      l.Obj().RateSell->SetAsFloat(rate + 2);
      l.Post();
    }
  }
  Write<_TTableARItemReceiver>([](ARItemReceiverObject& o) {
    o.Customer->SetAsString("300");
    o.Number->SetAsString("R1");
    o.Name->SetAsString("Móttakan");
    o.CountryCode->SetAsString("FO");
    o.Warehouse->SetAsString("BG1");
    o.Dim1->SetAsString("D7");
  });
  Write<_TTableARDeliverer>([](ARDelivererObject& o) {
    o.Number->SetAsString("F1");
    o.Name->SetAsString("Flutningar");
    o.CountryCode->SetAsString("IS");
  });
  head_->Insert();
  SOHeadObject& o = head_->Obj();
  o.InvoiceDate->SetAsDate(PackDate(2024, 3, 15));
  o.Customer->SetAsString("300");
  o.CurrencyCode->SetAsString("USD");
  EXPECT_EQ(o.Exchange->AsFloat(), 142.5);
  o.InvoiceDate->SetAsDate(PackDate(2024, 3, 14));
  EXPECT_EQ(o.Exchange->AsFloat(), 140);
  o.Warehouse->SetAsString("BG2");
  o.ItemReceiver->SetAsString("R1");
  EXPECT_EQ(o.IRName->AsString(), "Móttakan");
  EXPECT_EQ(o.IRCountryCode->AsString(), "FO");
  EXPECT_EQ(o.Warehouse->AsString(), "BG1");
  EXPECT_EQ(o.Dim1->AsString(), "D7");
  o.Deliverer->SetAsString("F1");
  EXPECT_EQ(o.DelName->AsString(), "Flutningar");
  EXPECT_EQ(o.DelCountryCode->AsString(), "IS");
  o.Deliverer->SetAsString("F9");
  EXPECT_EQ(o.DelName->AsString(), "");
  head_->Post();
  head_->Edit();
  o.CurrencyCode->SetAsString("usd");
  EXPECT_FALSE(head_->DetailNeedRefresh()) << "the same currency in other letters";
  o.Exchange->SetAsFloat(139);
  EXPECT_TRUE(head_->DetailNeedRefresh());
  head_->Cancel();
}

}  // namespace
}  // namespace zv::testing
