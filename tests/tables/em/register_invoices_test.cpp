// Register invoices of bookings: the head's currency on post, a line's prices converted both ways
// (also under a head without a rate), and the head's delete giving its sale lines back.
#include <gtest/gtest.h>

#include <string>

#include "tables/em/em_booking_ops.h"
#include "tables/em/em_register_invoices.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/em/em_sale_lines.h"
#include "tables/gl/gl_currency.h"
#include "tests/tables/em/em_price_fixture.h"

namespace zv::testing {
namespace {

class RegisterInvoices : public PriceTest {
protected:
  // A head in the currency at the rate, posted; answers its record id.
  int32_t Head(const char* currency, double rate, const std::string& booking = "") {
    _TTableEMInvoices h(db_.get());
    h.Open();
    h.Insert();
    h.FieldByNameZv("BookingNumber")->SetAsString(booking);
    h.FieldByNameZv("CurrencyCode")->SetAsString(currency);
    h.FieldByNameZv("Exchange")->SetAsFloat(rate);
    h.Post();
    return h.FieldByNameZv("RecordId")->AsInteger();
  }
  std::pair<std::string, double> Currency(int32_t head) {
    _TTableEMInvoices h(db_.get());
    h.Open();
    EXPECT_TRUE(h.Findkey({Variant(head)}));
    return {h.FieldByNameZv("CurrencyCode")->AsString(), h.FieldByNameZv("Exchange")->AsFloat()};
  }
};

TEST_F(RegisterInvoices, TheHeadsCurrencyOnPost) {
  const std::string local = LocalCurrency(*db_);
  struct TCase {
    const char* Currency;
    double Rate;
    std::string WantCurrency;
    double WantRate;
  } cases[] = {
      {"", 0, local, 1},
      {"", 7, local, 1},
      {"EUR", 0, "EUR", 1},
      {"EUR", 1.234, "EUR", 1.234},
  };
  for (const TCase& c : cases) {
    const auto [currency, rate] = Currency(Head(c.Currency, c.Rate));
    EXPECT_EQ(currency, c.WantCurrency) << c.Currency << " " << c.Rate;
    EXPECT_DOUBLE_EQ(rate, c.WantRate) << c.Currency << " " << c.Rate;
  }
}

TEST_F(RegisterInvoices, LinePricesBothWays) {
  Vat24();
  Item("ROOM", 12400, 0, 0, "", "S24");
  struct TCase {
    double Rate;
    const char* Field;
    double Value;
    double Price, PriceWithTax, Foreign, ForeignWithTax;
  } cases[] = {
      {2, "ItemPriceWithTax", 124, 100, 124, 50, 62},
      {2, "ItemPriceForeignWithTax", 62, 100, 124, 50, 62},
      // A head without a rate converts at 1, as its post would store it.
      {0, "ItemPriceWithTax", 124, 100, 124, 100, 124},
  };
  for (const TCase& c : cases) {
    _TTableEMInvoices h(db_.get());
    h.Open();
    _TTableEMInvoiceLines l(db_.get());
    l.Open();
    h.ActiveDetail(&l);
    h.Insert();
    h.FieldByNameZv("CurrencyCode")->SetAsString("EUR");
    h.FieldByNameZv("Exchange")->SetAsFloat(c.Rate);
    l.Insert();
    l.FieldByNameZv("ItemCode")->SetAsString("ROOM");
    l.FieldByNameZv(c.Field)->SetAsFloat(c.Value);
    EXPECT_NEAR(l.FieldByNameZv("ItemPrice")->AsFloat(), c.Price, 1e-9) << c.Field << " " << c.Rate;
    EXPECT_NEAR(l.FieldByNameZv("ItemPriceWithTax")->AsFloat(), c.PriceWithTax, 1e-9) << c.Field << " " << c.Rate;
    EXPECT_NEAR(l.FieldByNameZv("ItemPriceForeign")->AsFloat(), c.Foreign, 1e-9) << c.Field << " " << c.Rate;
    EXPECT_NEAR(l.FieldByNameZv("ItemPriceForeignWithTax")->AsFloat(), c.ForeignWithTax, 1e-9) << c.Field << " " << c.Rate;
    l.Cancel();
    h.Cancel();
    h.ActiveDetail(nullptr);
  }
}

// Seed 1 of the random test: a head's second line was refused as a duplicate key, every line
// taking sequence number 0. Each line now takes its number within its head.
TEST_F(RegisterInvoices, AHeadTakesManyLinesEachOfItsOwnNumber) {
  Item("BAR", 1000);
  const int32_t head = Head("", 1);
  _TTableEMInvoices h(db_.get());
  h.Open();
  _TTableEMInvoiceLines l(db_.get());
  l.Open();
  h.ActiveDetail(&l);
  ASSERT_TRUE(h.Findkey({Variant(head)}));
  for (int i = 0; i < 3; ++i) {
    l.Insert();
    l.FieldByNameZv("ItemCode")->SetAsString("BAR");
    l.FieldByNameZv("Quantity")->SetAsFloat(1 + i);
    l.Post();
  }
  std::vector<int32_t> numbers;
  for (l.First(); !l.Eof(); l.Next()) numbers.push_back(l.FieldByNameZv("SequenceNumber")->AsInteger());
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_LT(numbers[0], numbers[1]);
  EXPECT_LT(numbers[1], numbers[2]);
  EXPECT_EQ(h.FieldByNameZv("LineCounter")->AsInteger(), 3);
  h.ActiveDetail(nullptr);
}

// Seed 1 of the random test (150 steps): a head moved from euros at 150 to the local currency kept
// its lines' prices in euros as they were. The local prices stand; those in the head's currency
// follow its rate when the head is posted.
TEST_F(RegisterInvoices, AHeadMovedToAnotherRateTakesItsLinesAlong) {
  Vat24();
  Item("ROOM", 12400, 0, 0, "", "S24");
  const int32_t head = Head("EUR", 2);
  _TTableEMInvoices h(db_.get());
  h.Open();
  _TTableEMInvoiceLines l(db_.get());
  l.Open();
  h.ActiveDetail(&l);
  ASSERT_TRUE(h.Findkey({Variant(head)}));
  l.Insert();
  l.FieldByNameZv("ItemCode")->SetAsString("ROOM");
  l.FieldByNameZv("ItemPriceWithTax")->SetAsFloat(124);
  l.Post();
  struct TCase {
    const char* Currency;
    double Rate, Foreign, ForeignWithTax;
  } cases[] = {{"EUR", 4, 25, 31}, {"", 0, 100, 124}};
  for (const TCase& c : cases) {
    h.Edit();
    h.FieldByNameZv("CurrencyCode")->SetAsString(c.Currency);
    h.FieldByNameZv("Exchange")->SetAsFloat(c.Rate);
    h.Post();
    _TTableEMInvoiceLines stored(db_.get());
    stored.Open();
    stored.First();
    ASSERT_FALSE(stored.Eof());
    EXPECT_NEAR(stored.FieldByNameZv("ItemPrice")->AsFloat(), 100, 1e-9) << c.Rate;
    EXPECT_NEAR(stored.FieldByNameZv("ItemPriceWithTax")->AsFloat(), 124, 1e-9) << c.Rate;
    EXPECT_NEAR(stored.FieldByNameZv("ItemPriceForeign")->AsFloat(), c.Foreign, 1e-9) << c.Rate;
    EXPECT_NEAR(stored.FieldByNameZv("ItemPriceForeignWithTax")->AsFloat(), c.ForeignWithTax, 1e-9) << c.Rate;
  }
  h.ActiveDetail(nullptr);
}

TEST_F(RegisterInvoices, ADeletedHeadGivesItsUnpostedSaleLinesBack) {
  const int32_t booking = Book(kEMKindEvent, "V1", Day(2026, 6, 1), Day(2026, 6, 2));
  const int32_t head = Head("", 1, "V1");
  {
    _TTableEMInvoices h(db_.get());
    h.Open();
    _TTableEMInvoiceLines l(db_.get());
    l.Open();
    h.ActiveDetail(&l);
    ASSERT_TRUE(h.Findkey({Variant(head)}));
    l.Insert();
    l.FieldByNameZv("ItemCode")->SetAsString("ROOM");
    l.FieldByNameZv("Quantity")->SetAsFloat(1);
    l.Post();
    EXPECT_EQ(l.FieldByNameZv("HeadId")->AsInteger(), head);
    h.ActiveDetail(nullptr);
  }
  _TTableEMBookingSaleLines lines(db_.get());
  lines.Open();
  lines.SkipDoFieldChange = true;
  for (int32_t status : {kEMSaleLineUnpostedPosInvoice, kEMSaleLinePostedPosInvoice}) {
    lines.Insert();
    lines.FieldByNameZv("BookingRecordId")->SetAsInteger(booking);
    lines.FieldByNameZv("InvoiceStatus")->SetAsInteger(status);
    lines.FieldByNameZv("SoHeadRecId")->SetAsInteger(head);
    lines.Post();
  }
  // The booking's control record, as its first resource booking makes it: the delete marks it.
  GetNextEMResourceBookingNumber(*db_, booking, false);
  ASSERT_FALSE(IsRefreshBookingPending(*db_, booking));
  _TTableEMInvoices h(db_.get());
  h.Open();
  ASSERT_TRUE(h.Findkey({Variant(head)}));
  h.Delete();
  EXPECT_TRUE(IsRefreshBookingPending(*db_, booking));
  EXPECT_FALSE(h.Findkey({Variant(head)}));
  _TTableEMInvoiceLines l(db_.get());
  l.Open();
  for (l.First(); !l.Eof(); l.Next()) ADD_FAILURE() << "a line of head " << l.FieldByNameZv("HeadId")->AsInteger() << " stays";
  lines.SetIndexNumber(kEMSaleLinesByBooking);
  lines.SetRange({Variant(booking)}, {Variant(booking)});
  std::vector<std::pair<int32_t, int32_t>> left;
  for (lines.First(); !lines.Eof(); lines.Next())
    left.emplace_back(lines.FieldByNameZv("InvoiceStatus")->AsInteger(), lines.FieldByNameZv("SoHeadRecId")->AsInteger());
  EXPECT_EQ(left, (std::vector<std::pair<int32_t, int32_t>>{{kEMSaleLineNotInvoiced, 0}, {kEMSaleLinePostedPosInvoice, head}}));
}

}  // namespace
}  // namespace zv::testing
