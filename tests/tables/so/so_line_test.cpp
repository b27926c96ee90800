// The sales line with its head, as a new user works: lines priced from their items and totalled
// by the head, an edit and a delete, a new currency of the head that prices the lines again, the
// share of a head group's capacity, and the companions a line reads.
#include "tables/so/so_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_head.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

class SoLineTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    Rate("EUR", 150);
    db_->ClearStoreValue();
    VatCode("S", 24);
    Customer("100", "", 0);
    Item("A1", [](InItemObject& o) {
      o.Description->SetAsString("Kaffi");
      o.CostPrice->SetAsFloat(40);
      o.UnitPrice1->SetAsFloat(100);
      o.UnitPrice1WithTax->SetAsFloat(124);
    });
    Item("B2", [](InItemObject& o) {
      o.Description->SetAsString("Te");
      o.CostPrice->SetAsFloat(10);
      o.UnitPrice1->SetAsFloat(30);
      o.UnitPrice1WithTax->SetAsFloat(37.2);
    });
    head_ = std::make_unique<_TTableSoHead>(db_.get());
    lines_ = std::make_unique<_TTableSoLine>(db_.get());
    head_->SetWorkingSalesType(0);
    head_->Open();
    lines_->Open();
    head_->ActiveDetail(lines_.get());
  }
  void TearDown() override {
    lines_.reset();
    head_.reset();
    PricingTest::TearDown();
  }
  void Rate(const std::string& code, double rate) {
    _TTableCurrencyHead h(db_.get());
    _TTableCurrencyLine l(db_.get());
    h.Open();
    l.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString(code);
    h.Obj().NumberOfDecimals->SetAsInteger(2);
    h.Post();
    h.ActiveDetail(&l);
    h.SetDetailRange(true);
    l.Insert();
    CurLineObject& o = l.Obj();
    o.CurrencyDate->SetAsDate(PackDate(2020, 1, 1));
    for (TzvField* f : {o.RateSell, o.RateBuy, o.RateCust, o.RateAverage}) f->SetAsFloat(rate);
    l.Post();
  }
  // A line of the item and quantity, priced as the item's entry prices it.
  void AddLine(const char* item, double quantity) {
    lines_->Insert();
    SOLineObject& o = lines_->Obj();
    o.ItemCode->SetAsString(item);
    CalculateSalesLine(*db_, head_->Obj(), o, lines_->GetInitemsobj(), o.ItemCode, true, _cltBasic, true);
    o.Quantity->SetAsFloat(quantity);
    CalculateSalesLine(*db_, head_->Obj(), o, lines_->GetInitemsobj(), o.Quantity, false, _cltBasic, true);
    lines_->Post();
  }
  // The head's totals against the sums of its lines.
  void ExpectTotalsOfTheLines(const char* when) {
    double net = 0, tax = 0, curNet = 0, curTax = 0;
    for (lines_->First(); !lines_->Eof(); lines_->Next()) {
      net += lines_->Obj().NetAmount->AsFloat();
      tax += lines_->Obj().Tax->AsFloat();
      curNet += lines_->Obj().NetCurAmount->AsFloat();
      curTax += lines_->Obj().CurTaxAmount->AsFloat();
    }
    SOHeadObject& h = head_->Obj();
    EXPECT_NEAR(h.NetAmount->AsFloat(), net, 0.5) << when;
    EXPECT_NEAR(h.TotalAmount->AsFloat(), net + tax, 1.0) << when;
    EXPECT_NEAR(h.NetCurAmount->AsFloat(), curNet, 0.01) << when;
    EXPECT_NEAR(h.TotalCurAmount->AsFloat(), curNet + curTax, 0.02) << when;
  }

  std::unique_ptr<_TTableSoHead> head_;
  std::unique_ptr<_TTableSoLine> lines_;
};

TEST_F(SoLineTest, ANewInvoiceWithTwoPricedLinesAnEditADeleteAndANewCurrency) {
  const int32_t series = GetGeNumbers(*db_, 1);
  head_->Insert();
  head_->Obj().Customer->SetAsString("100");
  head_->Post();
  SOHeadObject& h = head_->Obj();
  EXPECT_EQ(h.InvoiceNumber->AsInteger(), series + 1);
  EXPECT_EQ(h.CurrencyCode->AsString(), LocalCurrency(*db_));
  EXPECT_EQ(h.Exchange->AsFloat(), 1);

  AddLine("A1", 2);
  AddLine("B2", 10);
  EXPECT_EQ(h.LineIdentifier->AsInteger(), 2);
  EXPECT_EQ(h.NetAmount->AsFloat(), 500);
  EXPECT_EQ(h.TotalAmount->AsFloat(), 620);
  // The lines took the head's values.
  for (lines_->First(); !lines_->Eof(); lines_->Next()) {
    EXPECT_EQ(lines_->Obj().InvoiceNumber->AsInteger(), series + 1);
    EXPECT_EQ(lines_->Obj().Customer->AsString(), h.Customer->AsString());
  }

  // A quantity edit moves the totals by the difference.
  lines_->First();
  lines_->Edit();
  lines_->Obj().Quantity->SetAsFloat(3);
  CalculateSalesLine(*db_, h, lines_->Obj(), lines_->GetInitemsobj(), lines_->Obj().Quantity, false, _cltBasic,
                     true);
  lines_->Post();
  EXPECT_EQ(h.NetAmount->AsFloat(), 600);
  EXPECT_EQ(h.TotalAmount->AsFloat(), 744);

  lines_->Last();
  lines_->Delete();
  EXPECT_EQ(h.NetAmount->AsFloat(), 300);
  EXPECT_EQ(h.TotalAmount->AsFloat(), 372);
  EXPECT_EQ(h.LineCounter->AsInteger(), 1);
  AddLine("B2", 1);
  EXPECT_EQ(h.LineIdentifier->AsInteger(), 3);  // identifiers are never given twice
  ExpectTotalsOfTheLines("local");

  // A new currency of the head reaches the lines when the head is posted, and they are priced in
  // it.
  head_->Edit();
  h.CurrencyCode->SetAsString("EUR");
  h.Exchange->SetAsFloat(150);
  head_->Post();
  for (lines_->First(); !lines_->Eof(); lines_->Next()) {
    EXPECT_EQ(lines_->Obj().CurrencyCode->AsString(), "EUR");
    EXPECT_EQ(lines_->Obj().Exchange->AsFloat(), 150);
  }
  ExpectTotalsOfTheLines("foreign");
  EXPECT_NE(h.NetCurAmount->AsFloat(), h.NetAmount->AsFloat());
}

TEST_F(SoLineTest, TheShareOfAHeadGroupsCapacity) {
  TzvTable& groups = db_->SharedTable(IDTABLEGEGROUPS);
  struct Group {
    const char* Code;
    double Size;
  };
  for (const Group& g : {Group{"STOR", 1}, Group{"TOM", 0}}) {
    groups.Insert();
    groups.FieldByNameZv("GroupType")->SetAsInteger(10);
    groups.FieldByNameZv("Group")->SetAsString(g.Code);
    groups.FieldByNameZv("SO_Size")->SetAsFloat(g.Size);
    groups.Post();
  }
  struct Case {
    const char* Group;
    double Days, Quantity, Share;
  };
  const Case cases[] = {{"STOR", 5, 4, 10}, {"TOM", 5, 4, 0}, {"ENGIN", 5, 4, 0}, {"STOR", 0, 4, 0}};
  head_->Insert();
  head_->Post();
  lines_->Insert();
  for (const Case& c : cases) {
    lines_->Obj().RentDays->SetAsFloat(c.Days);
    lines_->Obj().RentQuantity->SetAsFloat(c.Quantity);
    EXPECT_DOUBLE_EQ(lines_->CalcColumnCMPercent(c.Group), c.Share) << c.Group << " " << c.Days;
  }
  lines_->Cancel();
}

TEST_F(SoLineTest, DeliveryFieldsOnlyWhereTheTypeDelivers) {
  for (uint8_t type : {0, 1, 2, 3, 7}) {
    _TTableSoHead head(db_.get());
    _TTableSoLine line(db_.get());
    head.SetWorkingSalesType(type);
    head.Open();
    line.Open();
    line.ActiveMaster(&head);
    line.Close();  // the head's type is read at the line's open
    line.Open();
    const bool hidden = type == 0 || type == 2 || type == 7;
    EXPECT_EQ(line.Obj().QuantityDelivered->VisibleSystemState(), !hidden) << int(type);
    EXPECT_EQ(line.Obj().RecurringOrderIndexRatio->VisibleSystemState(), !hidden) << int(type);
  }
}

TEST_F(SoLineTest, CompanionsOfALine) {
  _TTableSoLine closed(db_.get());
  EXPECT_THROW(closed.GetInitemsobj(), Exception);
  EXPECT_THROW(closed.GetCustomerObj(), Exception);
  head_->Insert();
  head_->Obj().Customer->SetAsString("100");
  head_->Post();
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("B2");
  EXPECT_EQ(lines_->GetInitemsobj().Description->AsString(), "Te");
  lines_->Obj().ItemCode->SetAsString("X9");
  EXPECT_EQ(lines_->GetInitemsobj().ItemCode->AsString(), "");
  EXPECT_EQ(lines_->GetCustomerObj().Number->AsString(), head_->Obj().Customer->AsString());
  lines_->Cancel();
}

}  // namespace
}  // namespace zv::testing
