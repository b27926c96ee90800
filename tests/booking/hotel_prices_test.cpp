// Room prices and price set-ups: currency and net prices, period checks, the stretches a stay is
// cut into, the price of a stay and the combined prices of a multi set-up.
#include "booking/hotel_prices.h"

#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "tests/tables/em/em_price_fixture.h"

namespace zv::testing {
namespace {

// Checks the price arithmetic of hotel rooms, mostly on objects built in memory; only the item
// look-up at the end needs a database. Prices carry a period and amounts, lists gather prices, and
// set-ups answer what a stay costs from their lists. A period runs up to but not including its end
// date when nights are charged, so neighbouring periods share a date. Price() uses the one fee
// both with and without tax, which keeps the expected totals easy to work out by hand.
THotelRoomPriceRef Price(double from, double to, double withTax, double withoutTax = 0, double fee = 0) {
  auto p = std::make_shared<THotelRoomPrice>();
  p->SetFromDate(from);
  p->SetToDate(to);
  p->SetPriceWithTax(withTax);
  p->SetPriceWithoutTax(withoutTax);
  p->SetHotelStayFee(fee);
  p->SetHotelStayFeeWithTax(fee);
  return p;
}

// Keeps the prices in the order given and may be called with none, which the list checks in
// MultiSetUps do.
std::shared_ptr<THotelroomOptionSelectionPrice> Single(std::initializer_list<THotelRoomPriceRef> prices) {
  auto s = std::make_shared<THotelroomOptionSelectionPrice>();
  s->SetRoomTypeId("DBL");
  for (const auto& p : prices) s->AddPrice(p);
  return s;
}

// Turns the outcome into text: the exception's message, or an empty string when a total was found.
// The total itself is dropped, so callers ask for it again.
std::string TotalError(const THotelroomOptionSelectionPrice& s, double from, double to) {
  try {
    s.GetRequestedTotalWithTax(from, to);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(HotelPrices, CurrencyAndNetPrices) {
  THotelRoomPrice p;
  p.SetCurrencyCode("ISK");
  p.SetPriceWithoutTax(10000);
  p.SetDiscountPercent(10);
  p.SetHotelStayFee(300);
  struct TCase {
    const char* Currency;
    double Exchange, Net;
  };
  // The discount is taken from the price but not from the stay fee: 10000 less 10% plus 300 is
  // 9300. In euros at 150 that is 60 plus 2, or 62. An exchange rate of 0 leaves the amounts
  // unconverted.
  const TCase cases[] = {
      {"", 0, 9300},
      {"EUR", 150, 10000.0 / 150 * 0.9 + 300.0 / 150},
      // Its own currency needs no conversion, of the price or of the stay fee.
      {"isk", 150, 9300},
      {"USD", 0, 10000 * 0.9 + 300},
  };
  for (const TCase& c : cases)
    EXPECT_NEAR(p.NetPrice(1, false, c.Currency, c.Exchange), c.Net, 1e-9) << c.Currency << " " << c.Exchange;
  // The calls below pass false for the price without tax and get 60 as the first price and 40 as
  // the third.
  p.AddCurrencyPrice({"EUR", 0, 0, 0, 60, 50, 40});
  EXPECT_DOUBLE_EQ(p.Price(1, false, "eur", 150), 60) << "a fixed currency price";
  EXPECT_DOUBLE_EQ(p.Price(3, false, "EUR", 150), 40);
  // A fixed currency price replaces only the converted price. The discount still applies and the
  // fee is still converted: 54 plus 300 / 150 is 56.
  EXPECT_DOUBLE_EQ(p.NetPrice(1, false, "EUR", 150), 60 * 0.9 + 2);
  EXPECT_THROW(p.GetCurrencyPrice(1), std::exception);
}

TEST(HotelPrices, PeriodsAndTheirLists) {
  THotelRoomPriceList touching, overlapping;
  touching.AddPrice(Price(1, 10, 1));
  touching.AddPrice(Price(10, 20, 1));
  overlapping.AddPrice(Price(1, 10, 1));
  // All three periods overlap one another, which makes three pairs, yet the message is expected
  // once.
  overlapping.AddPrice(Price(5, 7, 1));
  overlapping.AddPrice(Price(6, 8, 1));
  // Validate may add other messages for these prices, which have no item code, so only the overlap
  // text is counted.
  auto overlaps = [](const THotelRoomPriceList& l) {
    std::vector<std::string> messages;
    l.Validate(messages);
    return std::count(messages.begin(), messages.end(), "Verðtímabil skarast");
  };
  EXPECT_EQ(overlaps(touching), 0);
  EXPECT_EQ(overlaps(overlapping), 1);

  THotelRoomPriceList list;
  list.AddPrice(Price(20, 25, 1));
  list.AddPrice(Price(5, 10, 2));
  // The period from 5 to 10 is kept although it ends on the day the request starts; its price of 2
  // is checked next.
  EXPECT_EQ(list.GetPrices(10, 20)->Count(), 1) << "a price starting on the end is left out";
  EXPECT_EQ(list.GetPrices(10, 20)->GetHotelroomPrice(0)->GetPriceWithTax(), 2);
  TDatedHotelRoomPriceList dated(10, 20);
  dated.AddPrice(Price(20, 25, 1));
  dated.AddPrice(Price(5, 10, 2));
  // A dated list hands back both prices for the same request, where the plain list left one out.
  EXPECT_EQ(dated.GetPrices(10, 20)->Count(), 2);
  EXPECT_EQ(dated.GetTotalPriceWithTax(), 1) << "the first price, not a sum";
  EXPECT_EQ(list.GetTotalPriceWithTax(), 3);

  TDatedHotelRoomPriceListList stretches;
  auto a = std::make_shared<TDatedHotelRoomPriceList>(1, 11), b = std::make_shared<TDatedHotelRoomPriceList>(11, 21);
  a->AddPrice(Price(1, 11, 100));
  b->AddPrice(Price(11, 21, 200));
  stretches.Add(a);
  stretches.Add(b);
  EXPECT_EQ(stretches.GetTotalPriceWithTax(11), 200) << "the end of a stretch is the next one's";
  // Looking up the list of a day treats the shared date the other way round from the total: day 11
  // still belongs to the first stretch.
  EXPECT_EQ(stretches.GetHotelroomPriceListOfDay(11), a);
  EXPECT_EQ(stretches.GetTotalPriceWithTax(21), 0);

  std::vector<std::string> messages;
  THotelRoomPrice blank;
  // A date this far back counts as not filled in. The end date and the item were never set, so all
  // three messages come, in this order.
  blank.SetFromDate(-700000);
  blank.Validate(messages);
  EXPECT_EQ(messages, (std::vector<std::string>{"Dagsetning frá verður að vera útfyllt",
                                                "Dagsetning til verður að vera útfyllt",
                                                "Vörunúmer verður að vera útfyllt"}));
}

TEST(HotelPrices, TheStayAndItsStretches) {
  // A at 1,000 a night from 1 to 11, B at 2,000 from 11 to 21, each with a stay fee of 100.
  const auto setup = Single({Price(1, 11, 1000, 0, 100), Price(11, 21, 2000, 0, 100)});
  const auto lists = setup->GetPriceLists(5, 15);
  ASSERT_EQ(lists->Count(), 2);
  // The stretches keep the full periods of their prices, 1 to 11 and 11 to 21; they are not
  // trimmed to the stay from 5 to 15.
  EXPECT_EQ(lists->GetHotelroomPriceList(0)->GetFromDate(), 1);
  EXPECT_EQ(lists->GetHotelroomPriceList(1)->GetToDate(), 21);
  struct TCase {
    const char* What;
    double From, To, Total;  // a negative total: the set-up error
  };
  // The first stay has the nights 5 to 10 at 1100 and 11 to 14 at 2100, 15000 in all. The stay
  // from 15 to 22 fails on its last night alone. Times of day are dropped before nights are
  // counted: 1.875 days from the 5th to the 7th make two nights.
  const TCase cases[] = {
      {"six nights of A and four of B", 5, 15, 6 * 1100 + 4 * 2100},
      {"before the first period", 0, 5, -1},
      {"after the last", 15, 22, -1},
      // Afternoon arrival, morning departure two days later: two nights.
      {"times of day", 5 + 14.0 / 24, 7 + 11.0 / 24, 2 * 1100},
  };
  for (const TCase& c : cases) {
    const std::string error = TotalError(*setup, c.From, c.To);
    if (c.Total < 0)
      EXPECT_EQ(error, "Verðuppsetning fyrir herbergistegundina DBL er ekki rétt.  Athugið uppsetningu") << c.What;
    else if (!error.empty())
      ADD_FAILURE() << c.What << ": " << error;
    else
      EXPECT_DOUBLE_EQ(setup->GetRequestedTotalWithTax(c.From, c.To), c.Total) << c.What;
  }
  // Nights no period covers are not free.
  const auto gap = Single({Price(1, 5, 1000), Price(8, 10, 1000)});
  // The nights of 5, 6 and 7 have no price, so the whole stay is refused instead of being charged
  // for the six nights that have one.
  EXPECT_NE(TotalError(*gap, 1, 10), "");
}

TEST(HotelPrices, MultiSetUps) {
  auto multi = std::make_shared<TMultiHotelroomOptionSelectionPrice>();
  multi->SetRoomTypeId("DBL");
  multi->AddSelection(Single({Price(1, 11, 1000)}));
  multi->AddSelection(Single({Price(1, 11, 500)}));
  // Two children of the same dates are both charged.
  EXPECT_DOUBLE_EQ(multi->GetRequestedTotalWithTax(1, 11), 10 * 1500);
  auto combined = multi->GetPriceList(1, 11);
  ASSERT_EQ(combined->Count(), 1);
  // Periods with the same dates become one price holding the sum, 1000 and 500.
  EXPECT_EQ(combined->GetHotelroomPrice(0)->GetPriceWithTax(), 1500);
  EXPECT_EQ(combined->GetHotelroomPrice(0)->GetToDate(), 11);

  auto shorter = std::make_shared<TMultiHotelroomOptionSelectionPrice>();
  shorter->AddSelection(Single({Price(1, 11, 1000)}));
  // The second child ends on 6, so the combined list is cut there: 1500 up to 6, then the first
  // child's 1000 alone up to 11.
  shorter->AddSelection(Single({Price(1, 6, 500)}));
  combined = shorter->GetPriceList(1, 11);
  ASSERT_EQ(combined->Count(), 2);
  EXPECT_EQ(combined->GetHotelroomPrice(0)->GetPriceWithTax(), 1500);
  EXPECT_EQ(combined->GetHotelroomPrice(0)->GetToDate(), 6);
  EXPECT_EQ(combined->GetHotelroomPrice(1)->GetPriceWithTax(), 1000);
  EXPECT_EQ(combined->GetHotelroomPrice(1)->GetFromDate(), 6) << "the day 6 to 7 has a price";
  EXPECT_EQ(combined->GetHotelroomPrice(1)->GetToDate(), 11);

  // Options, set-up lists and running numbers.
  auto option = std::make_shared<THotelroomOption>(THotelroomOption{"Morgunverður", 1});
  multi->AddOption(option, false);
  // The same option is accepted once with each value of the flag, making two; repeating it with a
  // value already used throws.
  multi->AddOption(option, true);
  EXPECT_EQ(multi->GetNumberOfRoomOptions(), 2);
  EXPECT_THROW(multi->AddOption(option, false), EDuplicateRoomOption);
  THotelroomOptionsSelectionList list;
  auto stored = Single({});
  // Gives this set-up the id of a stored one, so that removing a new one must pass it by and
  // ContainsPrice can find it.
  stored->SetRecordId(7);
  auto first = Single({}), second = Single({});
  EXPECT_EQ(second->GetID(), first->GetID() + 1);
  list.AddOptionSelection(stored);
  list.AddOptionSelection(first);
  list.AddOptionSelection(second);
  list.RemoveOptionSelection(*second);  // a new one removes the first new one
  EXPECT_TRUE(list.ContainsSelection(second.get()));
  EXPECT_FALSE(list.ContainsSelection(first.get()));
  EXPECT_TRUE(list.ContainsPrice(7));
}

class HotelItemPrices : public PriceTest {};

TEST_F(HotelItemPrices, TheRoomItemIsFoundByNumberOrBarCode) {
  Item("DBL-NOTT", 24800);
  // Written through the shared table, so the price's look-up by bar code has a row leading to the
  // item.
  TzvTable& codes = db_->SharedTable(IDTABLEINBARCODES);
  codes.Insert();
  codes.FieldByNameZv("ItemCode")->SetAsString("DBL-NOTT");
  codes.FieldByNameZv("BarCode")->SetAsString("5690000000015");
  codes.Post();
  THotelRoomPrice p(db_.get());
  p.SetItemCode("5690000000015");
  EXPECT_EQ(p.GetItemCode(), "DBL-NOTT") << "the item's own number, not the bar code";
  EXPECT_EQ(p.GetItemDescription(), "Vara DBL-NOTT");
  EXPECT_DOUBLE_EQ(p.GetPriceWithTax(), 24800);
  // The item's price includes 24% tax: 24800 / 1.24 is 20000.
  EXPECT_NEAR(p.GetPriceWithoutTax(), 24800 / 1.24, 1e-6);
  EXPECT_THROW(p.SetItemCode("NONE"), Exception);
  EXPECT_THROW(p.SetItemCode("  "), Exception);
  // A refused number, unknown or blank, leaves the item set before it in place.
  EXPECT_EQ(p.GetItemCode(), "DBL-NOTT");
  std::vector<std::string> messages;
  p.SetFromDate(10);
  // A period starting and ending on the same date covers no night, so equal dates are refused as
  // well as reversed ones.
  p.SetToDate(10);
  p.Validate(messages);
  EXPECT_EQ(messages, std::vector<std::string>{"Dagsetning frá verður að vera undan dagsetningu til"});
}

}  // namespace
}  // namespace zv::testing
