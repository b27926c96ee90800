// Sales invoices of events and courses: unbilled sale lines grouped by customer and sales person
// into sales heads, the selection, hotel stay fees billed without a line, the line texts, and the
// refusals that take the whole run back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/date_format.h"
#include "foundation/text_helpers.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/in/warehouses.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_ports.h"
#include "tests/booking/booking_billing_fixture.h"
#include "tests/support/stand_in.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

class BookingInvoices : public BillingTest {
protected:
  void SetUp() override {
    BillingTest::SetUp();
    _TTableInWarehouse warehouse(db_.get());
    warehouse.Open();
    warehouse.Insert();
    warehouse.Obj().Code->SetAsString("BG1");
    warehouse.Post();
    Customer("1002", "Annar");
    Item("FEE", 333, 0, 7);
    db_->SetGeCtrlString(24925, "SP9");
  }
  // An unbilled sale line of the booking for the customer and sales person.
  int32_t Line(int32_t booking, const std::string& customer, const std::string& item, double quantity,
               double priceWithTax, const std::string& salesPerson = "", double percent = 0) {
    return SaleLine(booking, [&](TzvTable& t) {
      t.FieldByNameZv("Customer")->SetAsString(customer);
      t.FieldByNameZv("SalesPerson")->SetAsString(salesPerson);
      t.FieldByNameZv("ItemCode")->SetAsString(item);
      t.FieldByNameZv("Quantity")->SetAsFloat(quantity);
      t.FieldByNameZv("ItemPriceWithTax")->SetAsFloat(priceWithTax);
      t.FieldByNameZv("ItemDiscountPercent")->SetAsFloat(percent);
      t.FieldByNameZv("Exchange")->SetAsFloat(1);
    });
  }
  struct THead {
    int32_t Id;
    std::string Customer, Name, SalesPerson, Reference;
    int32_t Origin, SalesType;
  };
  THead Head(int32_t id) {
    _TTableSoHead t(db_.get());
    t.Open();
    t.SetIndexNumber(0);
    if (!t.Findkey({Variant(id)})) return {0, "", "", "", "", 0, 0};
    SOHeadObject& o = t.Obj();
    return {id, _BOff_(o.Customer->AsString()), o.CName->AsString(), o.SalesPerson->AsString(), o.Reference->AsString(),
            o.Origin->AsInteger(), o.SalesType->AsInteger()};
  }
  struct TLine {
    std::string Item, Text;
    double Quantity, PriceWithTax, Percent;
  };
  std::vector<TLine> Lines(int32_t head) {
    _TTableSoLine t(db_.get());
    t.Open();
    t.FieldByNameZv("MemoText")->SetActive(true);
    t.SetRange({Variant(head)}, {Variant(head)});
    std::vector<TLine> rows;
    for (t.First(); !t.Eof(); t.Next())
      // The memo store gives the text back as lines.
      rows.push_back({t.Obj().ItemCode->AsString(), _BOff_(_BOff_(t.FieldByNameZv("MemoText")->AsString(), U'\n'), U'\r'),
                      t.Obj().Quantity->AsFloat(), t.Obj().UnitPriceWithTax->AsFloat(),
                      t.Obj().DiscountPercent->AsFloat()});
    return rows;
  }
  std::pair<int32_t, int32_t> Billing(int32_t saleLine) {
    _TTableEMBookingSaleLines t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMSaleLinesById);
    if (!t.Findkey({Variant(saleLine)})) return {-1, -1};
    return {t.FieldByNameZv("InvoiceStatus")->AsInteger(), t.FieldByNameZv("SoHeadRecId")->AsInteger()};
  }
  TIntegerList Of(std::initializer_list<int32_t> ids) {
    TIntegerList list;
    for (int32_t id : ids) list.Add(id);
    return list;
  }
};

// One head per customer and sales person; a second booking of the same customer and sales person
// joins the first booking's head. Each head names its customer and the first booking, takes the
// default sales person when its lines name none, and each sale line is marked with its head.
TEST_F(BookingInvoices, OneHeadPerCustomerAndSalesPerson) {
  const int32_t second = Event("V2", "1001");
  const int32_t a = Line(booking_, "1001", "JUNE", 2, 9000, "", 10);
  const int32_t b = Line(booking_, "1002", "JULY", 1, 12400, "SP1");
  const int32_t c = Line(second, "1001", "JULY", 3, 12400);
  auto heads = service_->CreateBookingInvoices(Of({booking_, second}), nullptr);
  const std::vector<int32_t> ids = Ids(heads.get());
  ASSERT_EQ(ids.size(), 2u);
  const THead first = Head(ids[0]), other = Head(ids[1]);
  EXPECT_EQ(first.Customer, "1001");
  EXPECT_EQ(first.Name, "Ferðafélagið");
  EXPECT_EQ(first.SalesPerson, "SP9");
  EXPECT_EQ(first.Reference, "V1");
  EXPECT_EQ(first.Origin, 10);
  EXPECT_EQ(first.SalesType, 0);
  EXPECT_EQ(other.Customer, "1002");
  EXPECT_EQ(other.SalesPerson, "SP1");
  const auto lines = Lines(ids[0]);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Item, "JUNE");
  EXPECT_DOUBLE_EQ(lines[0].Quantity, 2);
  EXPECT_DOUBLE_EQ(lines[0].PriceWithTax, 9000);
  EXPECT_DOUBLE_EQ(lines[0].Percent, 10);
  EXPECT_EQ(lines[1].Item, "JULY");
  EXPECT_EQ(Lines(ids[1]).size(), 1u);
  EXPECT_EQ(Billing(a), std::make_pair(1, ids[0]));
  EXPECT_EQ(Billing(b), std::make_pair(1, ids[1]));
  EXPECT_EQ(Billing(c), std::make_pair(1, ids[0]));
  // Billed lines are not gathered again.
  EXPECT_TRUE(Ids(service_->CreateBookingInvoices(booking_, nullptr).get()).empty());
}

// The selection bills only the lines it names; a group it leaves empty gets no head. A stay fee
// item is marked billed without a sales line; a head left with no line is deleted and its stay fee
// lines are unbilled again. (Left marked with the deleted head's id, they passed for billed as
// soon as a later head took that id.)
TEST_F(BookingInvoices, SelectionAndStayFees) {
  // Deleting a bookings invoice gives its lines back by itself (the sales head's release hook); held
  // off here, so that what is tested is the service's own unmarking.
  const test::TStandIn held(gSOReleaseBookingSaleLines, [](TzvDefaultDatabase&, int32_t) {});
  const int32_t a = Line(booking_, "1001", "JUNE", 1, 9000);
  const int32_t fee = Line(booking_, "1001", "FEE", 1, 333);
  const int32_t left = Line(booking_, "1002", "JULY", 1, 12400);
  const int32_t feeAlone = Line(booking_, "1002", "FEE", 1, 333, "SP1");
  const TIntegerList selection = Of({a, fee, feeAlone});
  auto heads = service_->CreateBookingInvoices(booking_, &selection);
  const std::vector<int32_t> ids = Ids(heads.get());
  ASSERT_EQ(ids.size(), 1u);
  ASSERT_EQ(Lines(ids[0]).size(), 1u);
  EXPECT_EQ(Billing(a), std::make_pair(1, ids[0]));
  EXPECT_EQ(Billing(fee), std::make_pair(1, ids[0]));
  EXPECT_EQ(Billing(left), std::make_pair(0, 0));
  EXPECT_EQ(Billing(feeAlone), std::make_pair(0, 0));
  EXPECT_EQ(Head(ids[0] + 1).Id, 0);
  EXPECT_EQ(Head(ids[0] + 2).Id, 0);
  // The next run takes what was left, under new heads.
  auto next = service_->CreateBookingInvoices(booking_, nullptr);
  ASSERT_EQ(Ids(next.get()).size(), 1u);
  EXPECT_EQ(Billing(left).first, 1);
  EXPECT_EQ(Billing(feeAlone), std::make_pair(0, 0));
}

// The line text: the participant's name and number when he is not the customer billed, and with
// setting 25753 the period of a line that shows it (one date when it starts and ends on the day).
TEST_F(BookingInvoices, LineTexts) {
  Customer("2001", "Anna Jónsdóttir");
  const int32_t anna = Participant(booking_, "Anna Jónsdóttir", kEMPersonCustomer, "2001");
  const int32_t gunnar = Participant(booking_, "Gunnar", kEMPersonOnRow, "", kEMPayerCustomer, "1001");
  auto course = [&](int32_t participant, const std::string& customer, double from, double to) {
    return SaleLine(booking_, [&](TzvTable& t) {
      t.FieldByNameZv("Customer")->SetAsString(customer);
      t.FieldByNameZv("ItemCode")->SetAsString("JUNE");
      t.FieldByNameZv("Quantity")->SetAsFloat(1);
      t.FieldByNameZv("Origin")->SetAsInteger(kEMSaleLineFromCourse);
      t.FieldByNameZv("OriginLineID")->SetAsInteger(participant);
      t.FieldByNameZv("ParticipantRecordID")->SetAsInteger(participant);
      t.FieldByNameZv("DateFrom")->SetAsFloat(from);
      t.FieldByNameZv("DateTo")->SetAsFloat(to);
    });
  };
  const double day = Day(2026, 6, 29);
  const std::string d1 = FormatDateTime("ddddd", day), d3 = FormatDateTime("ddddd", day + 2);
  struct Case {
    int32_t Participant;
    const char* Customer;
    double From, To;
    bool Period;
    std::string Text;
  } cases[] = {
      {anna, "2001", day, day + 2, false, ""},
      {anna, "1001", day, day + 2, false, "Anna Jónsdóttir -  [2001]"},
      {anna, "1001", day, day + 2, true, "Anna Jónsdóttir -  [2001], " + d1 + " - " + d3},
      {gunnar, "1001", day + 0.4, day + 0.6, true, "Gunnar, " + d1},
      {anna, "2001", day, day + 2, true, d1 + " - " + d3},
      {anna, "2001", 0, day, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    db_->SetGeCtrlNumber(25753, c.Period ? 1 : 0);
    course(c.Participant, c.Customer, c.From, c.To);
    auto heads = service_->CreateBookingInvoices(booking_, nullptr);
    ASSERT_EQ(Ids(heads.get()).size(), 1u);
    const auto lines = Lines(heads->GetItem(0));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Text, c.Text);
  }
}

// A course line whose participant is gone, or a booking that does not exist, stops the run: no
// head is kept and no sale line is marked.
TEST_F(BookingInvoices, RefusalsTakeTheRunBack) {
  const int32_t a = Line(booking_, "1001", "JUNE", 1, 9000);
  const int32_t orphan = SaleLine(booking_, [](TzvTable& t) {
    t.FieldByNameZv("Customer")->SetAsString("1002");
    t.FieldByNameZv("ItemCode")->SetAsString("JUNE");
    t.FieldByNameZv("Origin")->SetAsInteger(kEMSaleLineFromCourse);
    t.FieldByNameZv("OriginLineID")->SetAsInteger(4242);
  });
  EXPECT_EQ(RaisedMessage([&] { service_->CreateBookingInvoices(booking_, nullptr); }),
            "Finn ekki þátttakanda með auðkennið 4242\n1002 - Annar");
  EXPECT_EQ(Billing(a), std::make_pair(0, 0));
  EXPECT_NE(RaisedMessage([&] { service_->CreateBookingInvoices(999999, nullptr); }).find("999999"), std::string::npos);
  EXPECT_EQ(Billing(a), std::make_pair(0, 0));
  EXPECT_EQ(Billing(orphan), std::make_pair(0, 0));
  EXPECT_EQ(Head(1).Id, 0);
}

// Two desks billing one event at the same moment, each a process of its own: its lines are billed
// once, on one sales head; the second desk finds them billed and writes no head.
TEST_F(BookingInvoices, TwoDesksBillingOneBookingBillItOnce) {
  const int32_t lines[] = {Line(booking_, "1001", "JUNE", 2, 9000), Line(booking_, "1001", "JULY", 1, 12400)};
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    TEMInvoiceServiceTableImpl service(*db);
    together();
    return service.CreateBookingInvoices(booking_, nullptr)->Count() == 1 ? 10 : 20;
  });
  EXPECT_EQ(first + second, 30) << "one desk writes a head, the other none";
  _TTableSoHead heads(db_.get());
  heads.Open();
  std::vector<int32_t> ids;
  for (heads.First(); !heads.Eof(); heads.Next()) ids.push_back(heads.Obj().RecordId->AsInteger());
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(Lines(ids[0]).size(), 2u);
  for (int32_t line : lines) EXPECT_EQ(Billing(line), std::make_pair(1, ids[0]));
}

}  // namespace
}  // namespace zv::testing
