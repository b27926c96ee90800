// Sale lines of bookings: prices from the item by price group and currency, the discount both ways,
// the rules of a line, the extra lines an insert brings along, and the operations on a booking's
// lines as a whole (the move between invoice states, the total, a participant's discount).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tables/ar/ar_customer.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_rooms.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/em/em_sale_lines.h"
#include "tables/in/currency_prices.h"
#include "tables/in/in_items.h"
#include "tables/so/so_head.h"
#include "tables/so/so_ports.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

class SaleLines : public BookingTest {
protected:
  void SetUp() override {
    BookingTest::SetUp();
    db_->SetGeCtrlNumber(5, 1);  // currencies in use
    TzvTable& currencies = db_->SharedTable(IDTABLECURRENCYHEADS);
    for (const char* code : {"ISK", "EUR", "USD"}) {
      currencies.Insert();
      currencies.FieldByNameZv("CurrencyCode")->SetAsString(code);
      currencies.FieldByNameZv("NumberOfDecimals")->SetAsInteger(2);
      currencies.Post();
    }
  }
  // An item stored as given: prices 1 and 2 with and without tax, and whatever `more` sets.
  int32_t Item(const std::string& code, double price1WithTax, double price2WithTax,
               const std::function<void(InItemObject&)>& more = {}) {
    _TTableINItems t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().ItemCode->SetAsString(code);
    t.Obj().Description->SetAsString("Vara " + code);
    t.Obj().UnitCode->SetAsString("stk");
    t.SetInFieldChange(true);
    t.Obj().UnitPrice1WithTax->SetAsFloat(price1WithTax);
    t.Obj().UnitPrice1->SetAsFloat(price1WithTax / 1.25);
    t.Obj().UnitPrice2WithTax->SetAsFloat(price2WithTax);
    t.Obj().UnitPrice2->SetAsFloat(price2WithTax / 1.25);
    if (more) more(t.Obj());
    t.SetInFieldChange(false);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  void CurrencyPrice(int32_t itemId, const char* currency, double price1) {
    _TTableInCurrencyPrice prices(db_.get());
    prices.Open();
    prices.Insert();
    prices.Obj().InItemRecordId->SetAsInteger(itemId);
    prices.Obj().CurrencyCode->SetAsString(currency);
    prices.Obj().Price1->SetAsFloat(price1);
    prices.Post();
  }
  void Customer(const char* number, int32_t priceGroup) {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString(std::string("Viðskiptavinur ") + number);
    t.Obj().PriceGroup->SetAsInteger(priceGroup);
    t.Post();
  }
  // A booking of the kind in the currency at the rate.
  int32_t BookIn(int32_t kind, const std::string& number, const char* currency, double rate) {
    _TTableEMBooking t(db_.get());
    t.BookingType = kind;
    t.Open();
    t.Insert();
    t.SkipDoFieldChange = true;
    t.Obj().BookingNumber->SetAsString(number);
    t.Obj().BookingType->SetAsInteger(kind);
    t.Obj().DateFrom->SetAsFloat(Day(2026, 6, 1));
    t.Obj().DateTo->SetAsFloat(Day(2026, 6, 3));
    t.Obj().CurrencyCode->SetAsString(currency);
    t.Obj().Exchange->SetAsFloat(rate);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  // A new line of the booking in the table (rules on): the currency, customer and item typed.
  void NewLine(_TTableEMBookingSaleLines& t, int32_t booking, const char* currency, const char* customer,
               const char* item) {
    t.Insert();
    t.FieldByNameZv("BookingRecordId")->SetAsInteger(booking);
    t.FieldByNameZv("Customer")->SetAsString(customer);
    t.FieldByNameZv("CurrencyCode")->SetAsString(currency);
    t.FieldByNameZv("ItemCode")->SetAsString(item);
  }
  double F(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsFloat(); }
  // A stored line, as given (rules off).
  int32_t Line(int32_t booking, int32_t status, int32_t head, double quantity, double priceWithTax,
               double percent = 0, bool included = false, int32_t participant = 0) {
    _TTableEMBookingSaleLines t(db_.get());
    t.Open();
    t.SkipDoFieldChange = true;
    t.Insert();
    t.FieldByNameZv("BookingRecordId")->SetAsInteger(booking);
    t.FieldByNameZv("InvoiceStatus")->SetAsInteger(status);
    t.FieldByNameZv("SoHeadRecId")->SetAsInteger(head);
    t.FieldByNameZv("Quantity")->SetAsFloat(quantity);
    t.FieldByNameZv("ItemPriceWithTax")->SetAsFloat(priceWithTax);
    t.FieldByNameZv("ItemDiscountPercent")->SetAsFloat(percent);
    t.FieldByNameZv("IncludedInPrice")->SetAsBoolean(included);
    t.FieldByNameZv("ParticipantRecordID")->SetAsInteger(participant);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
};

// Prices by the customer's price group and the line's currency: the item's own currency price, its
// local price at the booking's rate, and a local line's foreign prices from price 1 whatever the
// group. An item typed on a line of no quantity makes it 1.
// A line names a booking that is there: one for a booking never made or deleted was stored and left
// without its booking (with two desks, a line posted while the booking was being deleted).
TEST_F(SaleLines, ALineForABookingThatIsNotThereIsRefused) {
  const int32_t gone = BookIn(kEMKindEvent, "V1", "ISK", 1);
  {
    _TTableEMBooking t(db_.get());
    t.BookingType = kEMKindEvent;
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(gone)}));
    t.Delete();
  }
  for (int32_t booking : {gone, 9999}) EXPECT_THROW(Line(booking, 0, 0, 1, 100), Exception) << booking;
  _TTableEMBookingSaleLines t(db_.get());
  t.Open();
  t.First();
  EXPECT_TRUE(t.Eof());
  const int32_t there = BookIn(kEMKindEvent, "V2", "ISK", 1);
  EXPECT_NE(Line(there, 0, 0, 1, 100), 0);
}

TEST_F(SaleLines, PricesFromTheItemByPriceGroupAndCurrency) {
  CurrencyPrice(Item("ROOM", 15000, 12500), "EUR", 100);
  Item("MEAL", 2500, 2000);
  Customer("100", 1);
  const int32_t isk = BookIn(kEMKindEvent, "E1", "ISK", 1);
  const int32_t eur = BookIn(kEMKindEvent, "E2", "EUR", 150);
  struct TCase {
    const char* What;
    int32_t Booking;
    const char* Currency;
    const char* Customer;
    const char* Item;
    double Price, PriceWithTax, Foreign, ForeignWithTax;
  };
  const TCase cases[] = {
      {"local, price group 1: price 2; foreign from price 1", isk, "ISK", "100", "ROOM", 10000, 12500, 12000, 15000},
      {"local, no customer: price 1", isk, "ISK", "", "MEAL", 2000, 2500, 2000, 2500},
      {"EUR price of the item at the booking's rate", eur, "EUR", "", "ROOM", 15000, 15000, 100, 100},
      {"no EUR price: the local one over the rate", eur, "EUR", "", "MEAL", 2000, 2500, 2000 / 150.0, 2500 / 150.0},
  };
  _TTableEMBookingSaleLines t(db_.get());
  t.Open();
  for (const TCase& c : cases) {
    NewLine(t, c.Booking, c.Currency, c.Customer, c.Item);
    EXPECT_EQ(F(t, "Quantity"), 1) << c.What;
    EXPECT_NEAR(F(t, "ItemPrice"), c.Price, 1e-6) << c.What;
    EXPECT_NEAR(F(t, "ItemPriceWithTax"), c.PriceWithTax, 1e-6) << c.What;
    EXPECT_NEAR(F(t, "ItemPriceForeign"), c.Foreign, 1e-6) << c.What;
    EXPECT_NEAR(F(t, "ItemPriceForeignWithTax"), c.ForeignWithTax, 1e-6) << c.What;
    t.Cancel();
  }
}

// The discount typed as an amount with tax gives the percent and the amount without tax; typed as
// a percent it gives both amounts. A line of no quantity keeps its percent (it has none to find).
TEST_F(SaleLines, DiscountBothWays) {
  struct TCase {
    const char* What;
    double Quantity;
    const char* Typed;
    double Value;
    double Percent, DiscountWithTax, Discount;
  };
  const TCase cases[] = {
      {"1,000 with tax on 2 x 5,000", 2, "ItemDiscountWithTax", 1000, 10, 1000, 0.1 * 4000 * 2},
      {"10 % on 2 x 5,000", 2, "ItemDiscountPercent", 10, 10, 1000, 0.1 * 4000 * 2},
      {"an amount on no quantity keeps the percent", 0, "ItemDiscountWithTax", 1000, 5, 1000, 0},
  };
  _TTableEMBookingSaleLines t(db_.get());
  t.Open();
  for (const TCase& c : cases) {
    t.Insert();
    t.SkipDoFieldChange = true;
    t.FieldByNameZv("CurrencyCode")->SetAsString("ISK");
    t.FieldByNameZv("ItemPrice")->SetAsFloat(4000);
    t.FieldByNameZv("ItemPriceWithTax")->SetAsFloat(5000);
    t.FieldByNameZv("Quantity")->SetAsFloat(c.Quantity);
    t.FieldByNameZv("ItemDiscountPercent")->SetAsFloat(5);
    t.SkipDoFieldChange = false;
    t.FieldByNameZv(c.Typed)->SetAsFloat(c.Value);
    EXPECT_NEAR(F(t, "ItemDiscountPercent"), c.Percent, 1e-9) << c.What;
    EXPECT_NEAR(F(t, "ItemDiscountWithTax"), c.DiscountWithTax, 1e-9) << c.What;
    EXPECT_NEAR(F(t, "ItemDiscount"), c.Discount, 1e-9) << c.What;
    t.Cancel();
  }
}

TEST_F(SaleLines, TheRulesOfALine) {
  Item("ROOM", 15000, 12500);
  Item("OLD", 100, 100, [](InItemObject& o) { o.Inactive->SetAsBoolean(true); });
  const int32_t booking = BookIn(kEMKindEvent, "E1", "ISK", 1);
  struct TCase {
    const char* What;
    std::function<void(TzvTable&)> Fill;
    const char* Message;  // "" passes
  };
  auto set = [](const char* name, Variant v) { return [name, v](TzvTable& t) { t.FieldByNameZv(name)->SetAsVariant(v); }; };
  const TCase cases[] = {
      {"a good line", [](TzvTable&) {}, ""},
      {"no item", set("ItemCode", Variant("")), "Nauðsynlegt að skrá vörunúmer."},
      {"unknown item", set("ItemCode", Variant("XX")), "Engin vara til með vörunúmerið XX."},
      {"inactive item", set("ItemCode", Variant("OLD")), "Varan OLD - Vara OLD er óvirk."},
      {"no quantity", set("Quantity", Variant(0.0)), "Magn má ekki vera 0."},
      {"percent above 100", set("ItemDiscountPercent", Variant(100.5)), "Afsláttarprósenta er ekki gild."},
      {"percent below 0", set("ItemDiscountPercent", Variant(-1.0)), "Afsláttarprósenta er ekki gild."},
      {"percent 100", set("ItemDiscountPercent", Variant(100.0)), ""},
      {"unknown customer", set("Customer", Variant("999")), "Skuldunautur númer 999 er ekki til."},
      {"another currency than the booking's", set("CurrencyCode", Variant("USD")),
       "Aðeins má nota gjaldmiðilinn ISK í bókuninni"},
      {"on an invoice", set("InvoiceStatus", Variant(1)), "Ekki er leyfilegt að breyta færslu sem komin er á reikning."},
  };
  _TTableEMBookingSaleLines t(db_.get());
  t.Open();
  for (const TCase& c : cases) {
    NewLine(t, booking, "ISK", "", "ROOM");
    t.SkipDoFieldChange = true;
    c.Fill(t);
    t.SkipDoFieldChange = false;
    std::string message;
    try {
      t.Validate(nullptr);
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
    t.Cancel();
  }
}

// An item with an attachment brings a second line on insert, not on an edit nor with the switch
// set; a hotel stay item its stay-fee line, unless the line was added before 2012. The line is
// posted through the database's shared sale-line object and that object stays on it.
TEST_F(SaleLines, ExtraLinesComeOnInsertOnly) {
  Item("FEE", 300, 300, [](InItemObject& o) { o.ItemClass->SetAsInteger(7); });
  Item("JAM", 500, 500);
  Item("BREAKFAST", 2500, 2500, [](InItemObject& o) { o.AttachmentItemCode->SetAsString("JAM"); });
  Item("NIGHT", 15000, 15000, [](InItemObject& o) {
    o.ItemClass->SetAsInteger(6);
    o.ExtraFeeItemCode->SetAsString("FEE");
  });
  const int32_t booking = BookIn(kEMKindEvent, "E1", "ISK", 1);
  auto items = [&] {
    std::vector<std::string> codes;
    _TTableEMBookingSaleLines t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) codes.push_back(t.FieldByNameZv("ItemCode")->AsString());
    return codes;
  };
  auto& shared = static_cast<_TTableEMBookingSaleLines&>(db_->SharedTable(&k_TTableEMBookingSaleLinesClass));
  NewLine(shared, booking, "ISK", "", "BREAKFAST");
  shared.FieldByNameZv("Quantity")->SetAsFloat(2);
  shared.Post();
  EXPECT_TRUE(shared.AttachmentRecordWasPosted());
  EXPECT_EQ(shared.FieldByNameZv("ItemCode")->AsString(), "BREAKFAST");
  EXPECT_EQ(items(), (std::vector<std::string>{"BREAKFAST", "JAM"}));
  shared.Edit();
  shared.FieldByNameZv("Quantity")->SetAsFloat(3);
  shared.Post();
  EXPECT_FALSE(shared.AttachmentRecordWasPosted());
  EXPECT_EQ(items().size(), 2u);

  _TTableEMBookingSaleLines t(db_.get());
  t.Open();
  t.SkipAttachmentItems = true;
  NewLine(t, booking, "ISK", "", "BREAKFAST");
  t.Post();
  EXPECT_FALSE(t.AttachmentRecordWasPosted());
  NewLine(t, booking, "ISK", "", "NIGHT");
  t.FieldByNameZv("AddTime")->SetAsFloat(Day(2011, 12, 31));
  t.Post();
  NewLine(t, booking, "ISK", "", "NIGHT");
  t.Post();
  EXPECT_TRUE(t.AttachmentRecordWasPosted());
  EXPECT_EQ(items(), (std::vector<std::string>{"BREAKFAST", "JAM", "BREAKFAST", "NIGHT", "NIGHT", "FEE"}));
}

// An attachment item that leads back to an item already in the chain is refused, naming it, and
// nothing of the line is written; a chain that ends brings its lines along.
TEST_F(SaleLines, AnAttachmentLeadingBackIsRefused) {
  auto attached = [](const char* code) {
    return [code](InItemObject& o) { o.AttachmentItemCode->SetAsString(code); };
  };
  Item("SELF", 100, 100, attached("SELF"));
  Item("B", 100, 100, attached("C"));
  Item("C", 100, 100, attached("B"));
  Item("D", 100, 100, attached("E"));
  Item("E", 100, 100);
  const int32_t booking = BookIn(kEMKindEvent, "E1", "ISK", 1);
  struct Case {
    const char* Item;
    const char* Named;
    size_t Lines;
  };
  const Case cases[] = {{"SELF", "SELF", 0}, {"B", "B", 0}, {"D", nullptr, 2}};
  for (const Case& c : cases) {
    _TTableEMBookingSaleLines t(db_.get());
    t.Open();
    NewLine(t, booking, "ISK", "", c.Item);
    std::string error;
    try {
      t.Post();
    } catch (const std::exception& e) {
      error = e.what();
      t.Cancel();
    }
    if (c.Named != nullptr)
      EXPECT_NE(error.find(std::string("Fylgivara ") + c.Named + " "), std::string::npos) << c.Item << ": " << error;
    else
      EXPECT_EQ(error, "") << c.Item;
    size_t n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    EXPECT_EQ(n, c.Lines) << c.Item;
  }
}

// The lines of one invoice move back to no invoice in one go; a line of that head in another state
// stays; their bookings are marked for refresh (a booking without a control record has no flag).
TEST_F(SaleLines, InvoiceLinkMoveTotalsAndTheParticipantsDiscount) {
  const int32_t a = BookIn(kEMKindEvent, "E1", "ISK", 1);
  const int32_t b = BookIn(kEMKindEvent, "E2", "ISK", 1);
  EMBookChangeParticipants(*db_, a, *db_, 1);  // a control record for a only
  EXPECT_FALSE(IsRefreshBookingPending(*db_, a));
  EXPECT_FALSE(IsRefreshBookingPending(*db_, b));
  for (int i = 0; i < 3; ++i) Line(a, kEMSaleLineUnpostedPosInvoice, 7, 1, 1000);
  Line(b, kEMSaleLineUnpostedPosInvoice, 7, 1, 1000);
  const int32_t posted = Line(a, kEMSaleLinePostedPosInvoice, 7, 1, 1000);
  EXPECT_EQ(UpdateEMBookingSaleLinesInvoiceLink(*db_, 7, kEMSaleLineUnpostedPosInvoice, 0, 0, false), 4);
  EXPECT_TRUE(IsRefreshBookingPending(*db_, a));
  EXPECT_FALSE(IsRefreshBookingPending(*db_, b));
  std::string error;
  EXPECT_FALSE(EMBookingSaleLines_CanDelete(*db_, posted, error));
  _TTableEMBookingSaleLines t(db_.get());
  t.Open();
  int32_t free = 0;
  for (t.First(); !t.Eof(); t.Next())
    if (t.FieldByNameZv("InvoiceStatus")->AsInteger() == 0 && t.FieldByNameZv("SoHeadRecId")->AsInteger() == 0) ++free;
  EXPECT_EQ(free, 4);

  // A deleted unposted sales invoice of the bookings gives back its lines, and only its own.
  const int32_t onInvoice = Line(b, kEMSaleLineUnpostedInvoice, 8, 1, 1000);
  const int32_t onOther = Line(b, kEMSaleLineUnpostedInvoice, 9, 1, 1000);
  gSOReleaseBookingSaleLines(*db_, 8);
  ASSERT_TRUE(t.Findkey({Variant(onInvoice)}));
  EXPECT_EQ(t.FieldByNameZv("InvoiceStatus")->AsInteger(), kEMSaleLineNotInvoiced);
  EXPECT_EQ(t.FieldByNameZv("SoHeadRecId")->AsInteger(), 0);
  ASSERT_TRUE(t.Findkey({Variant(onOther)}));
  EXPECT_EQ(t.FieldByNameZv("SoHeadRecId")->AsInteger(), 9);

  // Totals: included and not included lines as asked, the discount taken off.
  const int32_t c = BookIn(kEMKindEvent, "E3", "ISK", 1);
  Line(c, 0, 0, 2, 1000, 10, true);
  Line(c, 0, 0, 1, 500, 0, false);
  struct TTotal { bool Included, NotIncluded; double Total; };
  for (const TTotal& x : {TTotal{false, false, 0}, {true, false, 1800}, {false, true, 500}, {true, true, 2300}})
    EXPECT_NEAR(GetEMBookingSaleLinesTotal(*db_, "E3", x.Included, x.NotIncluded), x.Total, 1e-9)
        << x.Included << x.NotIncluded;

  // A participant's discount reaches his lines not yet invoiced only.
  const int32_t open = Line(c, 0, 0, 2, 1000, 0, false, 55);
  const int32_t invoiced = Line(c, kEMSaleLineUnpostedInvoice, 9, 2, 1000, 0, false, 56);
  EXPECT_FALSE(UpdateEMBookingSaleLine(*db_, c, 56, "S1", 10, 0));
  EXPECT_TRUE(UpdateEMBookingSaleLine(*db_, c, 55, "S1", 300, 1));
  ASSERT_TRUE(t.Findkey({Variant(open)}));
  EXPECT_EQ(t.FieldByNameZv("SalesPerson")->AsString(), "S1");
  EXPECT_NEAR(F(t, "ItemDiscountPercent"), 15, 1e-9);
  ASSERT_TRUE(t.Findkey({Variant(invoiced)}));
  EXPECT_EQ(F(t, "ItemDiscountPercent"), 0);
}

// An invoice's lines released (its delete) while another user moves them on (its posting): each
// walked the lines before the other wrote, and the later one took back every line the earlier had
// moved, both counting three.
TEST_F(SaleLines, TwoMovesOfOneInvoicesLinesAtOnceMoveEachLineOnce) {
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "moves", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             const int32_t b = BookIn(kEMKindEvent, "M" + std::to_string(round), "ISK", 1);
             for (int i = 0; i < 3; ++i) Line(b, kEMSaleLineUnpostedInvoice, 100 + round, 1, 1000);
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             const int32_t head = 100 + round;
             together();
             try {
               return station == 0 ? UpdateEMBookingSaleLinesInvoiceLink(*db, head, kEMSaleLineUnpostedInvoice, 0, 0, false)
                                   : UpdateEMBookingSaleLinesInvoiceLink(*db, head, kEMSaleLineUnpostedInvoice, head,
                                                                         kEMSaleLinePostedInvoice, false);
             } catch (const std::exception& e) {
               // Refused in words (the line changed or held by the other): nothing of this move kept.
               const std::string text = e.what();
               const bool words = text.find("öðrum notanda") != std::string::npos ||
                                  text.find("Annar notandi") != std::string::npos;
               return 10 + StationRefusal(*db, e, words ? text : "", station, round);
             }
           },
       .Check = [&](int, int first, int second) -> std::string {
         if (first > 11 || second > 11) return "a station failed without words";
         const int moved = (first >= 10 ? 0 : first) + (second >= 10 ? 0 : second);
         if (moved == 3 || (first >= 10 && second >= 10)) return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second);
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
