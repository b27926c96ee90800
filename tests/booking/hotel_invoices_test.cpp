// Hotel bookings billed from their sale lines: a room invoice following the rooms its party moved
// from, the head and lines a sales invoice takes from the booking and the settings, the filters,
// credits, point-of-sale invoices and their totals, and a front-desk stay billed after a room
// change.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "booking/hotel_service.h"
#include "booking/invoice_service.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/date_format.h"
#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/tax_codes.h"
#include "tables/in/in_items.h"
#include "tables/in/warehouses.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

constexpr const char* kNight = "GIST";    // a room night
constexpr const char* kMinibar = "MINI";  // an extra
constexpr const char* kStayFee = "GJALD"; // a stay fee, billed with the night's own line

// One sale line as the tests write it: values as given, without the line's pricing rules.
struct SaleLine {
  const char* Room = "101";
  const char* Item = kNight;
  double Quantity = 1, PriceWithTax = 10000, DiscountPercent = 0, DiscountWithTax = 0;
  bool Included = true;
  const char* Customer = "";
  int32_t Origin = kEMSaleLineEntered;
  double From = 0, To = 0;
};

// A text without blanks and line ends at either end.
std::string TrimmedText(std::string text) {
  const auto edge = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
  while (!text.empty() && edge(text.back())) text.pop_back();
  size_t start = 0;
  while (start < text.size() && edge(text[start])) ++start;
  return text.substr(start);
}

// What a sales line reads back as.
struct SalesLineRead {
  std::string Item, Text;
  double Quantity, PriceWithTax, DiscountPercent, Net;
};

class HotelInvoices : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    Stock();
    {
      // The company's default warehouse, which the sales lines book their stock in.
      _TTableInWarehouse w(db_.get());
      w.Open();
      w.Insert();
      w.Obj().Code->SetAsString("BG1");
      w.Post();
    }
    {
      _TTableGETaxCodes t(db_.get());
      t.Open();
      t.Insert();
      t.Obj().Number->SetAsString("S");
      t.Obj().Percent->SetAsFloat(11);
      t.Post();
    }
    Item(kNight, "Gisting", 10000, 0);
    Item(kMinibar, "Minibar", 500, 0);
    Item(kStayFee, "Gistináttaskattur", 600, 7);
    Customer("100", "Ferðaskrifstofan ehf.");
    Customer("900", "Staðgreiðsla");
    invoice_ = std::make_unique<TEMInvoiceServiceTableImpl>(*db_);
  }
  void TearDown() override {
    invoice_.reset();
    BookingServicesTest::TearDown();
  }
  void Item(const char* code, const char* text, double priceWithTax, int32_t itemClass) {
    _TTableINItems t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().ItemCode->SetAsString(code);
    t.Obj().Description->SetAsString(text);
    t.Obj().SalesTaxCode->SetAsString("S");
    t.Obj().AllowDiscount->SetAsBoolean(true);
    t.Obj().UnitPrice1WithTax->SetAsFloat(priceWithTax);
    t.Obj().UnitPrice1->SetAsFloat(priceWithTax / 1.11);
    t.Obj().ItemClass->SetAsInteger(itemClass);
    t.Post();
  }
  void Customer(const char* number, const char* name) {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString(name);
    t.Post();
  }
  // A hotel booking of HOT1 with its customer, description, discount and rate.
  int32_t Booking(const std::string& number, const std::string& customer = "", const std::string& description = "",
                  double discount = 0, double exchange = 1) {
    const int32_t id = Book(kEMKindHotel, number, Mar(2), Mar(5), "HOT1");
    _TTableEMBooking t(db_.get());
    t.Open();
    EXPECT_TRUE(t.Findkey({Variant(id)}));
    t.Edit();
    t.Obj().ArCustNumber->SetAsString(customer);
    t.Obj().Name->SetAsString("Bókun " + number);
    t.Obj().Description->SetAsString(description);
    t.Obj().Discount->SetAsFloat(discount);
    t.Obj().Exchange->SetAsFloat(exchange);
    t.Post();
    return id;
  }
  int32_t Line(int32_t booking, const SaleLine& l) {
    _TTableEMBookingSaleLines t(db_.get());
    t.Open();
    t.SkipDoFieldChange = true;
    t.Insert();
    auto set = [&](const char* name, const Variant& v) { t.FieldByNameZv(name)->SetAsVariant(v); };
    set("BookingRecordId", Variant(booking));
    set("ResourceCode", Variant(std::string(l.Room)));
    set("ItemCode", Variant(std::string(l.Item)));
    set("ItemDescription", Variant(std::string(l.Item) + " lýsing"));
    set("Quantity", Variant(l.Quantity));
    set("ItemPriceWithTax", Variant(l.PriceWithTax));
    set("ItemPrice", Variant(l.PriceWithTax / 1.11));
    set("ItemPriceForeignWithTax", Variant(l.PriceWithTax));
    set("ItemDiscountPercent", Variant(l.DiscountPercent));
    set("ItemDiscountWithTax", Variant(l.DiscountWithTax));
    set("IncludedInPrice", Variant(l.Included));
    set("Customer", Variant(std::string(l.Customer)));
    set("Origin", Variant(l.Origin));
    set("DateFrom", Variant(l.From));
    set("DateTo", Variant(l.To));
    set("Exchange", Variant(1.0));
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // A stay of the booking in the room, moved from the stay `previous` (0: none); answers its id.
  int32_t Stay(const std::string& booking, const char* room, int32_t previous) {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMUSAGE);
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString(booking);
    t.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
    t.FieldByNameZv("RoomNumber")->SetAsString(room);
    t.FieldByNameZv("PrevRoomRecId")->SetAsInteger(previous);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // (InvoiceStatus, SoHeadRecId) of a sale line.
  std::pair<int32_t, int32_t> Mark(int32_t saleLine) {
    _TTableEMBookingSaleLines t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMSaleLinesById);
    EXPECT_TRUE(t.Findkey({Variant(saleLine)}));
    return {t.FieldByNameZv("InvoiceStatus")->AsInteger(), t.FieldByNameZv("SoHeadRecId")->AsInteger()};
  }
  // The sales lines of a head in line order, with their memo texts.
  std::vector<SalesLineRead> SalesLines(int32_t head) {
    _TTableSoLine t(db_.get());
    t.Open();
    t.FieldByNameZv("MemoText")->SetActive(true);
    TzvTableState state(t);
    state.Index(0).Range({Variant(head)}, {Variant(head)});
    std::vector<SalesLineRead> lines;
    for (t.First(); !t.Eof(); t.Next())
      lines.push_back({t.Obj().ItemCode->AsString(), TrimmedText(t.FieldByNameZv("MemoText")->AsString()),
                       t.Obj().Quantity->AsFloat(), t.Obj().UnitPriceWithTax->AsFloat(),
                       t.Obj().DiscountPercent->AsFloat(), t.Obj().NetAmount->AsFloat()});
    return lines;
  }
  // A field of a sales head: its text, or its number.
  std::string HeadText(int32_t head, const char* name) { return HeadValue(head, name).ToString(); }
  double HeadNumber(int32_t head, const char* name) { return HeadValue(head, name).ToDouble(); }
  Variant HeadValue(int32_t head, const char* name) {
    _TTableSoHead t(db_.get());
    t.Open();
    t.SetIndexNumber(0);
    EXPECT_TRUE(t.Findkey({Variant(head)})) << head;
    t.RefreshMemoText(false);
    TzvField* f = t.FieldByNameZv(name);
    // Customer numbers are kept right-justified; texts come back from the memo store with a line end.
    return f->DataType() == ftString ? Variant(TrimmedText(f->AsString())) : Variant(f->AsFloat());
  }
  int32_t Count(int32_t tableId) {
    TzvTable& t = db_->SharedTable(tableId);
    t.CancelRange();
    return t.RecordCount();
  }

  std::unique_ptr<TEMInvoiceServiceTableImpl> invoice_;
};

// A room invoice takes the lines of the room and of every room the party moved from, each room
// once (101 is reached twice), and marks them; another booking's stays and rooms outside the chain
// stay unbilled. Asked again, nothing is left: -1, and no head remains.
// Two desks invoice one checked-out booking at once: one invoice takes its lines, and the other
// desk, waiting for it, finds nothing left to invoice (-1) instead of a locked-record error.
TEST_F(HotelInvoices, TwoDesksInvoicingOneBookingAtOnceMakeOneInvoice) {
  const int32_t booking = Booking("B1", "100");
  Stay("B1", "101", 0);
  const int32_t line = Line(booking, {.Room = "101"});
  const int32_t heads = Count(IDTABLESOHEAD);
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    TEMInvoiceServiceTableImpl invoices(*db);
    together();
    const int32_t head = invoices.CreateHotelInvoice("B1", true, true, "", "", -1);
    return head > 0 ? 10 : head == -1 ? 20 : 30;
  });
  EXPECT_EQ(first + second, 30) << first << " " << second;
  EXPECT_EQ(Count(IDTABLESOHEAD), heads + 1);
  EXPECT_EQ(Mark(line).first, int32_t{kEMSaleLineUnpostedInvoice});
}

TEST_F(HotelInvoices, ARoomInvoiceFollowsTheRoomChanges) {
  const int32_t booking = Booking("B1", "100");
  const int32_t first = Stay("B1", "101", 0);
  const int32_t second = Stay("B1", "102", first);
  const int32_t third = Stay("B1", "101", second);
  Stay("B1", "103", third);
  Stay("B2", "201", 0);
  std::map<std::string, int32_t> lines;
  for (const char* room : {"101", "102", "103", "201"}) lines[room] = Line(booking, {.Room = room});

  const int32_t head = invoice_->CreateHotelInvoice("B1", true, true, "103", "", -1);
  ASSERT_GT(head, 0);
  for (const char* room : {"101", "102", "103"})
    EXPECT_EQ(Mark(lines[room]), std::make_pair(int32_t{kEMSaleLineUnpostedInvoice}, head)) << room;
  EXPECT_EQ(Mark(lines["201"]), std::make_pair(0, 0));
  const auto sales = SalesLines(head);
  ASSERT_EQ(sales.size(), 3u) << "one line per room";
  for (const auto& s : sales) EXPECT_EQ(s.Quantity, 1);

  const int32_t heads = Count(IDTABLESOHEAD);
  EXPECT_EQ(invoice_->CreateHotelInvoice("B1", true, true, "103", "", -1), -1);
  EXPECT_EQ(Count(IDTABLESOHEAD), heads) << "the empty head is removed";
  const int32_t rest = invoice_->CreateHotelInvoice("B1", true, true, "", "", -1);
  EXPECT_EQ(Mark(lines["201"]), std::make_pair(int32_t{kEMSaleLineUnpostedInvoice}, rest)) << "the rest of the booking";
  EXPECT_EQ(Mark(lines["101"]).second, head);
}

// A stay naming a stay that is gone stops the invoice: nothing written, no line marked.
TEST_F(HotelInvoices, AMissingEarlierStayRollsTheInvoiceBack) {
  const int32_t booking = Booking("B1", "100");
  Stay("B1", "102", 4711);
  const int32_t line = Line(booking, {.Room = "102"});
  const int32_t heads = Count(IDTABLESOHEAD);
  EXPECT_EQ(RaisedMessage([&] { invoice_->CreateHotelInvoice("B1", true, true, "102", "", -1); }),
            "Fann ekki herbergisnotkunarfærslu númer 4711");
  EXPECT_EQ(Count(IDTABLESOHEAD), heads);
  EXPECT_EQ(Mark(line), std::make_pair(0, 0));
  EXPECT_EQ(RaisedMessage([&] { invoice_->CreateHotelInvoice("ENGIN", true, true, "", "", -1); }),
            "Það er enginn bókun númer 'ENGIN' til í kerfinu");
  EXPECT_EQ(RaisedMessage([&] { invoice_->CreateZvPosInvoice("ENGIN", true, true, ""); }),
            "Það er enginn bókun númer 'ENGIN' til í kerfinu");
}

// The head's customer, name, reference and text by the booking, the arguments and the settings.
TEST_F(HotelInvoices, TheHeadFromTheBookingAndTheSettings) {
  struct Case {
    const char* BookingCustomer;
    const char* Customer;      // the argument
    const char* DefaultCustomer;  // setting 24913
    bool Rooms, Extras;
    const char* Room;
    int32_t RoomInReference;  // setting 25774
    const char* WantCustomer;
    const char* WantName;
    const char* WantReference;
    const char* WantText;
  };
  const Case cases[] = {
      {"100", "", "900", true, true, "", 1, "100", "Bókun H1", "H1", "Bókun H1\nTilvísun Árshátíð"},
      {"", "200", "900", true, false, "101", 1, "200", "Bókun H2", "H2-101",
       "Bókun H2\nTilvísun Árshátíð\nHerbergi 101"},
      {"", "", "900", true, true, "101", 0, "900", "Bókun H3", "H3", "Bókun H3\nTilvísun Árshátíð\nHerbergi 101"},
      // Extras alone go to the default customer; without one the booking's stays; either under the
      // customer's own name.
      {"100", "", "900", false, true, "", 0, "900", "Staðgreiðsla", "H4", ""},
      {"100", "", "", false, true, "", 0, "100", "Ferðaskrifstofan ehf.", "H5", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string number = "H" + std::to_string(++n);
    SCOPED_TRACE(number);
    db_->SetGeCtrlString(24913, c.DefaultCustomer);
    db_->SetGeCtrlNumber(25774, c.RoomInReference);
    const int32_t booking = Booking(number, c.BookingCustomer, "Árshátíð");
    Line(booking, {.Room = "101"});
    Line(booking, {.Room = "101", .Item = kMinibar, .PriceWithTax = 500, .Included = false});
    const int32_t head = invoice_->CreateHotelInvoice(number, c.Rooms, c.Extras, c.Room, c.Customer, -1);
    ASSERT_GT(head, 0);
    EXPECT_EQ(HeadText(head, "Customer"), c.WantCustomer);
    EXPECT_EQ(HeadText(head, "CName"), c.WantName);
    EXPECT_EQ(HeadText(head, "Reference"), c.WantReference);
    EXPECT_EQ(HeadText(head, "Text1"), c.WantText);
    EXPECT_EQ(HeadNumber(head, "Origin"), 10);
    EXPECT_EQ(HeadNumber(head, "InvoiceNumber"), 0) << "an open invoice takes no number";
  }
}

// Lines of one item in two rooms: apart, or summed while 25750 is 1; a line's text by 25752 and
// 25751; a stay fee's line is billed with no sales line of its own.
TEST_F(HotelInvoices, SalesLinesFromTheGatheredLines) {
  const double from = Mar(2), to = Mar(5);
  const std::string period = FormatDateTime("ddddd", from) + " - " + FormatDateTime("ddddd", to);
  struct Case {
    int32_t Summarize, ShowRoom, ShowPeriod;
    std::vector<std::string> WantTexts;
  };
  const Case cases[] = {
      {0, 1, 1, {"Herbergi 101,  " + period, "Herbergi 102,  " + period}},
      {0, 0, 1, {period, period}},
      {0, 1, 0, {"Herbergi 101", "Herbergi 102"}},
      {1, 0, 0, {""}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string number = "S" + std::to_string(++n);
    SCOPED_TRACE(number);
    db_->SetGeCtrlNumber(25750, c.Summarize);
    db_->SetGeCtrlNumber(25752, c.ShowRoom);
    db_->SetGeCtrlNumber(25751, c.ShowPeriod);
    const int32_t booking = Booking(number, "100");
    Line(booking, {.Room = "101", .Quantity = 3, .From = from, .To = to});
    Line(booking, {.Room = "102", .Quantity = 3, .From = from, .To = to});
    const int32_t fee = Line(booking, {.Room = "101", .Item = kStayFee, .Quantity = 3, .PriceWithTax = 600});
    const int32_t head = invoice_->CreateHotelInvoice(number, true, true, "", "", -1);
    ASSERT_GT(head, 0);
    const auto sales = SalesLines(head);
    ASSERT_EQ(sales.size(), c.WantTexts.size());
    for (size_t i = 0; i < sales.size(); ++i) {
      EXPECT_EQ(sales[i].Item, kNight);
      EXPECT_EQ(sales[i].Text, c.WantTexts[i]) << i;
      EXPECT_EQ(sales[i].Quantity, c.Summarize ? 6 : 3);
    }
    EXPECT_EQ(Mark(fee), std::make_pair(int32_t{kEMSaleLineUnpostedInvoice}, head));
  }
}

// The booking's discount goes on the head; a room line keeps its own (larger) discount, which the
// sales line applies once: 20 % off, not 20 % and then 10 % more.
TEST_F(HotelInvoices, TheBookingDiscountIsNotTakenTwice) {
  const int32_t booking = Booking("D1", "100", "", 10);
  Line(booking, {.Room = "101", .Quantity = 2, .PriceWithTax = 11100, .DiscountPercent = 20});
  const int32_t head = invoice_->CreateHotelInvoice("D1", true, true, "", "", -1);
  ASSERT_GT(head, 0);
  EXPECT_EQ(HeadNumber(head, "DiscountPercent"), 10);
  const auto sales = SalesLines(head);
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].PriceWithTax, 11100);
  EXPECT_EQ(sales[0].DiscountPercent, 20);
  EXPECT_NEAR(sales[0].Net, 2 * 10000 * 0.8, 0.01);
}

// The customer filter takes that customer's lines and those naming none; the origin filter one
// origin; lines already billed elsewhere are left; a quotation's room line without a room goes on
// the whole booking's invoice only.
TEST_F(HotelInvoices, WhichLinesAnInvoiceTakes) {
  const int32_t booking = Booking("F1", "100");
  const int32_t own = Line(booking, {.Room = "101", .Customer = "200"});
  const int32_t none = Line(booking, {.Room = "101", .Item = kMinibar, .Included = false});
  const int32_t other = Line(booking, {.Room = "101", .Customer = "300"});
  const int32_t web = Line(booking, {.Room = "102", .Origin = kEMSaleLineFromWebService});
  const int32_t entered = Line(booking, {.Room = "102", .PriceWithTax = 9000});
  const int32_t quoted = Line(booking, {.Room = "", .Origin = kEMSaleLineFromQuotation});

  const int32_t first = invoice_->CreateHotelInvoice("F1", true, true, "101", "200", -1);
  EXPECT_EQ(Mark(own).second, first);
  EXPECT_EQ(Mark(none).second, first);
  EXPECT_EQ(Mark(other).second, 0);
  const int32_t second = invoice_->CreateHotelInvoice("F1", true, true, "102", "", kEMSaleLineFromWebService);
  EXPECT_EQ(Mark(web).second, second);
  EXPECT_EQ(Mark(entered).second, 0);
  EXPECT_EQ(Mark(quoted).second, 0) << "a room invoice leaves the lines without a room";
  const int32_t rest = invoice_->CreateHotelInvoice("F1", true, true, "", "", -1);
  for (const int32_t line : {other, entered, quoted}) EXPECT_EQ(Mark(line).second, rest) << line;
  EXPECT_EQ(Mark(own).second, first) << "billed once";
}

// A negative total makes the head a credit; a positive one stays an invoice.
TEST_F(HotelInvoices, ANegativeInvoiceIsACredit) {
  for (const double quantity : {-2.0, 2.0}) {
    const std::string number = quantity < 0 ? "C1" : "C2";
    Line(Booking(number, "100"), {.Room = "101", .Quantity = quantity});
    const int32_t head = invoice_->CreateHotelInvoice(number, true, true, "", "", -1);
    ASSERT_GT(head, 0);
    EXPECT_EQ(HeadNumber(head, "TypeOfSalesOrder"), quantity < 0 ? 1 : 0) << number;
    EXPECT_EQ(HeadNumber(head, "TotalAmount") < 0, quantity < 0) << number;
  }
}

// The point-of-sale invoice: its head from the booking, its lines and totals (2 x 1000 less 10 %
// is 1800), its lines marked; extras alone to the default customer even when there is none;
// nothing to bill: -1 and no head.
TEST_F(HotelInvoices, APointOfSaleInvoice) {
  const int32_t booking = Booking("P1", "100", "Brúðkaup");
  const int32_t night = Line(booking, {.Room = "101", .Quantity = 2, .PriceWithTax = 1000, .DiscountPercent = 10});
  const int32_t extra = Line(booking, {.Room = "101", .Item = kMinibar, .PriceWithTax = 500, .Included = false});
  const int32_t id = invoice_->CreateZvPosInvoice("P1", true, false, "101");
  ASSERT_GT(id, 0);
  EXPECT_EQ(Mark(night), std::make_pair(int32_t{kEMSaleLineUnpostedPosInvoice}, id));
  EXPECT_EQ(Mark(extra), std::make_pair(0, 0));
  TzvTable& heads = db_->SharedTable(IDTABLEEMINVOICES);
  heads.SetIndexNumber(0);
  ASSERT_TRUE(heads.Findkey({Variant(id)}));
  // The customer column is right-justified.
  auto head = [&](const char* name) { return _BOff_(heads.FieldByNameZv(name)->AsString()); };
  EXPECT_EQ(head("BookingNumber"), "P1");
  EXPECT_EQ(head("Customer"), "100");
  EXPECT_EQ(head("CName"), "Bókun P1");
  EXPECT_EQ(head("BookingReference"), "Brúðkaup");
  EXPECT_EQ(head("HeaderText1"), "Bókun P1\rTilvísun Brúðkaup\rHerbergi 101");
  EXPECT_EQ(head("RoomId"), "101");
  EXPECT_EQ(head("BookingRecId"), std::to_string(booking));
  EXPECT_TRUE(heads.FieldByNameZv("IsSingleRoomInvoice")->AsBoolean());
  EXPECT_TRUE(heads.FieldByNameZv("InvoiceForRooms")->AsBoolean());
  EXPECT_FALSE(heads.FieldByNameZv("InvoiceForExtras")->AsBoolean());
  EXPECT_DOUBLE_EQ(heads.FieldByNameZv("TotalAmount")->AsFloat(), 1800);
  EXPECT_DOUBLE_EQ(heads.FieldByNameZv("TotalCurAmount")->AsFloat(), 1800);

  db_->SetGeCtrlString(24913, "");
  const int32_t extras = invoice_->CreateZvPosInvoice("P1", false, true, "");
  ASSERT_GT(extras, 0);
  ASSERT_TRUE(heads.Findkey({Variant(extras)}));
  EXPECT_EQ(head("Customer"), "");
  EXPECT_EQ(head("HeaderText1"), "");
  EXPECT_EQ(Mark(extra), std::make_pair(int32_t{kEMSaleLineUnpostedPosInvoice}, extras));

  const int32_t count = Count(IDTABLEEMINVOICES);
  EXPECT_EQ(invoice_->CreateZvPosInvoice("P1", true, true, ""), -1);
  EXPECT_EQ(Count(IDTABLEEMINVOICES), count);
}

// A discount a line gives only as an amount with tax is billed: 2 x 9,000 less 9,000 is 9,000 on
// the sales invoice and on the point-of-sale invoice alike.
TEST_F(HotelInvoices, ADiscountGivenAsAnAmountIsBilled) {
  const SaleLine line{.Room = "101", .Quantity = 2, .PriceWithTax = 9000, .DiscountWithTax = 9000};
  Line(Booking("D1", "100"), line);
  const int32_t sales = invoice_->CreateHotelInvoice("D1", true, true, "", "", -1);
  ASSERT_GT(sales, 0);
  ASSERT_EQ(SalesLines(sales).size(), 1u);
  EXPECT_DOUBLE_EQ(SalesLines(sales)[0].DiscountPercent, 50);
  EXPECT_NEAR(HeadNumber(sales, "TotalAmount"), 9000, 0.005);

  Line(Booking("D2", "100"), line);
  const int32_t pos = invoice_->CreateZvPosInvoice("D2", true, true, "");
  ASSERT_GT(pos, 0);
  TzvTable& heads = db_->SharedTable(IDTABLEEMINVOICES);
  heads.SetIndexNumber(0);
  ASSERT_TRUE(heads.Findkey({Variant(pos)}));
  EXPECT_DOUBLE_EQ(heads.FieldByNameZv("TotalAmount")->AsFloat(), 9000);
}

// The front desk's path on the registry's services: a prepaid party checks into 101, moves to
// 102 and checks out; its nights are written per room as sale lines are (priced by the item) and
// the room invoice of 102 bills both rooms' nights once; a second asks for nothing (-1); a
// correction that leaves the party owed money is billed as a credit.
TEST_F(HotelInvoices, AStayBilledAfterARoomChange) {
  auto hotel = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
  ASSERT_NE(hotel, nullptr);
  const std::shared_ptr<IEMInvoiceService> invoices = GetDefaultServicesRegistry().GetInvoiceService(*db_);
  const double today = std::trunc(LocalNow());
  const int32_t booking = Booking("R1", "100");
  {
    _TTableEMBooking t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(booking)}));
    t.Edit();
    t.Obj().DateFrom->SetAsFloat(today - 1);
    t.Obj().DateTo->SetAsFloat(today + 2);
    t.Post();
  }
  for (const char* room : {"101", "102"}) SetMaxLinks(BookRow("R1", "DBL", room, today - 1, today + 2), 2);
  hotel->CheckInRoom("R1", hotel_, "101", today - 1);
  hotel->ChangeRoom("R1", hotel_, "101", "102", today + 2, true);
  hotel->CheckoutRoom("R1", hotel_, "102", today + 2);

  auto night = [&](const char* room, double from, double to, double quantity, bool included) {
    _TTableEMBookingSaleLines t(db_.get());
    t.BookingType = kEMKindHotel;
    t.Open();
    t.Insert();
    t.FieldByNameZv("BookingRecordId")->SetAsInteger(booking);
    t.FieldByNameZv("ResourceCode")->SetAsString(room);
    t.FieldByNameZv("ItemCode")->SetAsString(kNight);
    t.FieldByNameZv("Quantity")->SetAsFloat(quantity);
    t.FieldByNameZv("IncludedInPrice")->SetAsBoolean(included);
    t.FieldByNameZv("DateFrom")->SetAsFloat(from);
    t.FieldByNameZv("DateTo")->SetAsFloat(to);
    t.FieldByNameZv("Origin")->SetAsInteger(kEMSaleLineFromResourceBooking);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  };
  const int32_t first = night("101", today - 1, today, 1, true);
  const int32_t second = night("102", today, today + 2, 2, true);

  const int32_t head = invoices->CreateHotelInvoice("R1", true, true, "102", "", -1);
  ASSERT_GT(head, 0);
  for (const int32_t line : {first, second})
    EXPECT_EQ(Mark(line), std::make_pair(int32_t{kEMSaleLineUnpostedInvoice}, head));
  const auto sales = SalesLines(head);
  ASSERT_EQ(sales.size(), 2u);
  double quantity = 0;
  for (const auto& s : sales) {
    EXPECT_EQ(s.Item, kNight);
    EXPECT_DOUBLE_EQ(s.PriceWithTax, 10000);
    quantity += s.Quantity;
  }
  EXPECT_EQ(quantity, 3) << "each night once";
  EXPECT_EQ(HeadNumber(head, "TypeOfSalesOrder"), 0);
  EXPECT_EQ(invoices->CreateHotelInvoice("R1", true, true, "102", "", -1), -1);

  night("102", today, today + 2, -4, false);
  const int32_t credit = invoices->CreateHotelInvoice("R1", false, true, "102", "", -1);
  ASSERT_GT(credit, 0);
  EXPECT_EQ(HeadNumber(credit, "TypeOfSalesOrder"), 1);
}

}  // namespace
}  // namespace zv::testing
