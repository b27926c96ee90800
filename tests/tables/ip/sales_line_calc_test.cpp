// The sales-line calculation and its amounts on a small company with cent decimals: the VAT-first
// rounding that keeps net + VAT = gross, discounts, payer shares, the credit copy, the sender
// reactions, the head's VAT switch, the guard, and a rate of 0 that must not give infinite prices.
#include "tables/so/sales_line_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/record_object.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ge/currency_tables.h"
#include "tables/gl/gl_currency.h"
#include "tables/ip/price_rules.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/tables/ip/pricing_fixture.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv::testing {
namespace {

// Builds a small company and one sales line in memory, runs the calculation on that line and reads
// the amounts back from its fields. Some tests call CalcLine on the amounts object directly, which
// works from the prices already on the line. Others go through Calc, which names the changed field
// as sender and so also fetches prices, VAT and discounts. Two tests use the form that works on
// raw record bytes instead of objects. The line keeps its values between calls in a test, so a
// step often depends on what the one before it left there.
const uint32_t kSaleDay = PackDate(2026, 6, 15);

class SalesLineCalc : public PricingTest {
protected:
  // The base SetUp comes first because everything below is written through db_. The currencies,
  // VAT codes, customer and item are stored before a test prices anything.
  void SetUp() override {
    PricingTest::SetUp();
    Currency(LocalCurrency(*db_), 2);
    Currency("EUR", 2, 150);
    db_->ClearStoreValue();
    VatCode("S", 24);
    VatCode("O", 0);
    Customer("100", "", 0);
    // The prices with VAT are the plain ones times 1.24: 100 gives 124 and 90 gives 111.6. Price
    // 1, price 2 and the cost all differ, so a test can tell which of them reached the line.
    Item("A1", [](InItemObject& o) {
      o.Description->SetAsString("Kaffi");
      o.CostPrice->SetAsFloat(40);
      o.UnitPrice1->SetAsFloat(100);
      o.UnitPrice1WithTax->SetAsFloat(124);
      o.UnitPrice2->SetAsFloat(90);
      o.UnitPrice2WithTax->SetAsFloat(111.6);
      o.DefaultSaleQuantity->SetAsFloat(2);
    });
    // The three objects get their fields by table name and have no row behind them. This has to
    // come before the first use of a field such as TaxEnabled below.
    AssignFields(head_, "SOHEAD", db_.get());
    AssignFields(line_, "SOLINE", db_.get());
    AssignFields(item_, "INITEMS", db_.get());
    head_.TaxEnabled->SetAsBoolean(true);
    head_.Customer->SetAsString("100");
    head_.InvoiceDate->SetAsDate(kSaleDay);
    line_.Customer->SetAsString("100");
    line_.InvoiceDate->SetAsDate(kSaleDay);
    // Lines start in local currency at rate 1; tests of foreign amounts set their own rate and
    // currency code.
    line_.Exchange->SetAsFloat(1);
  }
  // Writes a currency with its decimals and, when a rate is given, one dated rate row. A rate of 0
  // means no rate row at all, as for the local currency.
  void Currency(const std::string& code, int32_t decimals, double rate = 0) {
    _TTableCurrencyHead h(db_.get());
    _TTableCurrencyLine l(db_.get());
    h.Open();
    l.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString(code);
    h.Obj().NumberOfDecimals->SetAsInteger(decimals);
    h.Post();
    if (rate == 0) return;
    // The rate row never sets a currency code itself, so its only tie to the currency is this link
    // to the head row just posted. It must be in place before the Insert.
    h.ActiveDetail(&l);
    h.SetDetailRange(true);
    l.Insert();
    CurLineObject& o = l.Obj();
    // Dated well before the sale day in June 2026, so the rate is already in force when the tests
    // price a line.
    o.CurrencyDate->SetAsDate(PackDate(2020, 1, 1));
    // All four rate columns get the same value, so the expected amounts do not depend on which of
    // them a calculation reads.
    for (TzvField* f : {o.RateSell, o.RateBuy, o.RateCust, o.RateAverage}) f->SetAsFloat(rate);
    l.Post();
  }
  // The item object standing on A1, as the sales tables hand it over.
  InItemObject& ItemA1() {
    // Each call replaces the table, so a reference returned by an earlier call must not be used
    // afterwards. Tests that need the item again go through items_->Obj().
    items_ = std::make_unique<_TTableINItems>(db_.get());
    items_->Open();
    items_->SetIndexNumber(1);
    EXPECT_TRUE(items_->Findkey({Variant(std::string("A1"))}));
    return items_->Obj();
  }
  // Runs the whole calculation as if the sender field had just been changed; a null sender means
  // that no field was. Without an item the blank item_ is passed.
  void Calc(TzvField* sender, TCalcLineType type = _cltBasic, InItemObject* item = nullptr, bool find = true) {
    CalculateSalesLine(*db_, head_, line_, item ? *item : item_, sender, find, type, false);
  }
  // A priced line without an item: the amounts alone.
  void Priced(double price, double quantity, double taxPercent, double discountPercent = 0) {
    line_.UnitPrice->SetAsFloat(price);
    // The price with VAT is left unrounded, so 0.33 at 24 % becomes 0.4092 and rounding to cents
    // is left to the calculation.
    line_.UnitPriceWithTax->SetAsFloat(price * (1 + taxPercent / 100));
    line_.Quantity->SetAsFloat(quantity);
    line_.TaxPercent->SetAsFloat(taxPercent);
    line_.DiscountPercent->SetAsFloat(discountPercent);
    // Only the rates 24 and 0 have a VAT code here. Another rate, such as 11, leaves the code from
    // an earlier call on the line. The discount amount, currency and rate are not touched either.
    if (taxPercent == 24) line_.TaxCode->SetAsString("S");
    if (taxPercent == 0) line_.TaxCode->SetAsString("O");
  }
  // The price runs to the end of 2026 and so covers the sale day. Customer and item are matched by
  // their codes.
  void Special(const char* customer, const char* item, double price) {
    Write<_TTableInSpecialPrice>([&](InSpecialPriceObject& o) {
      o.Customer->SetAsString(customer);
      o.Item->SetAsString(item);
      o.Price->SetAsFloat(price);
      o.ToDate->SetAsDate(PackDate(2026, 12, 31));
      o.AllowDiscount->SetAsBoolean(true);
      o.AllowPriceChange->SetAsBoolean(true);
    });
  }
  void TearDown() override {
    // The item table was opened on db_, so it goes before the base TearDown runs.
    items_.reset();
    PricingTest::TearDown();
  }

  SOHeadObject head_;
  SOLineObject line_;
  InItemObject item_;
  // Null until ItemA1 runs for the first time in a test.
  std::unique_ptr<_TTableINItems> items_;
};

double F(TzvField* f) { return f->AsFloat(); }

TEST_F(SalesLineCalc, VatFirstAmountsKeepNetPlusVatEqualToGross) {
  // The expected figures below are rounded to cents, so with other company decimals the cases
  // would mean nothing.
  ASSERT_EQ(CompanyDecimals(*db_), 2);
  struct Case {
    double Price, Quantity, Tax, Discount;
    double NetWithTax, Net;
  };
  // The gross amount is rounded first and the net is divided out of it. For 19.99 x 7 at 24 % less
  // 12.5 %: 139.93 becomes 173.5132 with VAT, then 151.82405 after the discount, rounded to
  // 151.82, and the net is 151.82 / 1.24. The net itself is not rounded to cents.
  const Case cases[] = {
      {10, 3, 24, 0, 37.2, 30},
      {0.33, 1, 24, 0, 0.41, 0.41 / 1.24},
      {19.99, 7, 24, 12.5, 151.82, 151.82 / 1.24},
      {3.17, -3, 11, 0, -10.56, -10.56 / 1.11},
      {100, 2, 24, 100, 0, 0},
  };
  // The same line is reused for each case, so after the loop it still holds the last one, the full
  // discount, and the two discount checks below read that.
  for (const Case& c : cases) {
    Priced(c.Price, c.Quantity, c.Tax, c.Discount);
    TzvSalesLineAmounts(*db_, head_, line_, item_, nullptr, _cltBasic).CalcLine();
    const std::string what = std::to_string(c.Price) + " x " + std::to_string(c.Quantity);
    EXPECT_NEAR(F(line_.NetAmountWithTax), c.NetWithTax, 1e-9) << what;
    EXPECT_NEAR(F(line_.NetAmount), c.Net, 1e-6) << what;
    // Held much tighter than the net alone, because the VAT has to be what is left of the rounded
    // gross. For 0.41 the net is about 0.3306 and the VAT 0.0794, while 24 % of 0.33 would be
    // 0.0792 and miss the sum.
    EXPECT_NEAR(F(line_.NetAmount) + F(line_.Tax), F(line_.NetAmountWithTax), 1e-12) << what;
    EXPECT_NEAR(F(line_.TaxRoundOff), 0, 1e-6) << what;
    EXPECT_NEAR(F(line_.BruttoCurAmount), F(line_.NetAmountWithTax), 1e-12) << "local currency: " << what;
  }
  // A full discount takes the whole gross amount.
  EXPECT_NEAR(F(line_.Discount), 200, 1e-9);
  // 100 x 2 is 200 without VAT and 248 with it.
  EXPECT_NEAR(F(line_.DiscountWithTax), 248, 1e-9);
}

TEST_F(SalesLineCalc, DiscountsPayerSharesAndLinesWithoutVat) {
  // A percent of 0 clears a discount amount left on the line.
  Priced(100, 1, 24);
  line_.Discount->SetAsFloat(15);
  TzvSalesLineAmounts(*db_, head_, line_, item_, nullptr, _cltBasic).CalcLine();
  EXPECT_EQ(F(line_.Discount), 0);
  EXPECT_NEAR(F(line_.NetAmountWithTax), 124, 1e-9);

  // Share is a percent or an amount depending on IsAmount. On a net of 100, 40 percent leaves the
  // customer 60, an amount of 25.5 leaves 74.5, and no share leaves the full 100.
  struct Payer {
    double Share;
    bool IsAmount;
    double Self;
  };
  for (const Payer& p : {Payer{40, false, 60}, Payer{25.5, true, 74.5}, Payer{0, false, 100}}) {
    // At 0 % VAT the net is exactly 100, so the shares can be read straight off it and each VAT
    // field has to be exactly 0.
    Priced(100, 1, 0);
    line_.PayerPercentAmount->SetAsFloat(p.Share);
    line_.PayerShareAmountUsed->SetAsBoolean(p.IsAmount);
    TzvSalesLineAmounts(*db_, head_, line_, item_, nullptr, _cltBasic).CalcLine();
    EXPECT_NEAR(F(line_.SelfAmountShare), p.Self, 1e-6) << p.Share;
    EXPECT_EQ(F(line_.NetAmountWithTax), F(line_.NetAmount)) << "no VAT";
    for (TzvField* f : {line_.Tax, line_.TaxOnDiscount, line_.TaxRoundOff, line_.CurTaxAmount}) EXPECT_EQ(F(f), 0);
  }
}

TEST_F(SalesLineCalc, ForeignAmountsRoundInTheCurrency) {
  // Priced fills only the local prices, 150 being 1 EUR at the rate of 150. The foreign prices
  // have to be set by hand below, since CalcLine is called directly.
  Priced(150, 3, 24, 10);
  line_.CurrencyCode->SetAsString("EUR");
  line_.Exchange->SetAsFloat(150);
  line_.UnitPriceForeign->SetAsFloat(1.0 / 1.5 * 1.5);  // 1 EUR
  line_.UnitPriceForeignWithTax->SetAsFloat(1.24);
  TzvSalesLineAmounts(*db_, head_, line_, item_, nullptr, _cltBasic).CalcLine();
  // 3 EUR less 10 %, with 24 % VAT: 3.348 rounds to 3.35 and the net follows it.
  EXPECT_NEAR(F(line_.BruttoCurAmount), 3.35, 1e-9);
  EXPECT_NEAR(F(line_.NetCurAmount), 3.35 / 1.24, 1e-6);
  EXPECT_NEAR(F(line_.NetCurAmount) + F(line_.CurTaxAmount), 3.35, 1e-12);
  // The discount in the currency is without VAT: 10 % of 3 EUR.
  EXPECT_NEAR(F(line_.CurDiscount), 0.3, 1e-9);
}

TEST_F(SalesLineCalc, TheCreditCopyTurnsTheAmountsAndTwiceGivesThemBack) {
  Priced(19.99, 7, 24, 12.5);
  line_.PayerPercentAmount->SetAsFloat(10);
  // Marked as an amount, the payer's 10 has to turn to -10 along with the other amounts.
  line_.PayerShareAmountUsed->SetAsBoolean(true);
  TzvSalesLineAmounts(*db_, head_, line_, item_, nullptr, _cltBasic).CalcLine();
  std::vector<TzvField*> turned = {line_.NetAmount, line_.NetAmountWithTax, line_.BruttoAmount,
                                   line_.BruttoAmountWithTax, line_.Discount, line_.Tax, line_.MarginRatio,
                                   line_.SelfAmountShare, line_.PayerPercentAmount, line_.NetCurAmount};
  // The values are copied out here because the conversion overwrites the same fields that the
  // pointers lead to.
  std::vector<double> before;
  for (TzvField* f : turned) before.push_back(F(f));
  Calc(nullptr, _cltConvert);
  // Compared exactly, not within a tolerance: the conversion may only change signs, never
  // calculate or round again. An amount of 0 passes as well, since -0 equals 0.
  for (size_t i = 0; i < turned.size(); ++i) EXPECT_EQ(F(turned[i]), -before[i]) << turned[i]->FieldName();
  EXPECT_EQ(F(line_.Quantity), 7) << "prices and quantity stay";
  EXPECT_EQ(F(line_.UnitPrice), 19.99);
  Calc(nullptr, _cltConvert);
  for (size_t i = 0; i < turned.size(); ++i) EXPECT_EQ(F(turned[i]), before[i]) << turned[i]->FieldName();
}

TEST_F(SalesLineCalc, APosDiscountFixKeepsTheGivenNetAndDiscount) {
  // Priced sets the discount percent to 0, so the given net, discount and percent have to be
  // written after it.
  Priced(100, 1, 24);
  line_.NetAmount->SetAsFloat(80);
  line_.Discount->SetAsFloat(20);
  line_.DiscountPercent->SetAsFloat(20);
  TzvSalesLineAmounts(*db_, head_, line_, item_, nullptr, _cltzvPosDiscountFix).CalcLine();
  EXPECT_NEAR(F(line_.NetAmount), 80, 1e-9);
  // The gross follows from the given net: 80 x 1.24 = 99.2.
  EXPECT_NEAR(F(line_.NetAmountWithTax), 99.2, 1e-9);
  EXPECT_NEAR(F(line_.Discount), 20, 1e-9);
}

TEST_F(SalesLineCalc, ANewItemFillsTheLineFromTheCardAndTheHead) {
  head_.PriceGroup->SetAsInteger(1);
  line_.ItemCode->SetAsString("A1");
  InItemObject& item = ItemA1();
  // The item code as sender is what makes the calculation fill the line from the card. Only the
  // item code, the head's price group and the values from SetUp are given beforehand.
  Calc(line_.ItemCode, _cltBasic, &item);
  EXPECT_EQ(line_.ItemDescription->AsString(), "Kaffi");
  EXPECT_EQ(F(line_.Quantity), 2) << "the card's default quantity";
  EXPECT_EQ(line_.TaxCode->AsString(), "S");
  EXPECT_EQ(F(line_.TaxPercent), 24);
  EXPECT_EQ(F(line_.UnitPrice), 90) << "price group 1 is the card's price 2";
  EXPECT_EQ(F(line_.CostPrice), 40);
  // Two units at the card's second price with VAT: 2 x 111.6.
  EXPECT_NEAR(F(line_.NetAmountWithTax), 223.2, 1e-9);
  // MarginRatio holds an amount here, not a ratio: net 2 x 90 less cost 2 x 40 gives 100.
  EXPECT_NEAR(F(line_.MarginRatio), 180 - 80, 1e-9);

  // Credit notes and returns take the default quantity negative.
  for (int32_t type : {1, 2, 4}) {
    // The default quantity is taken anew on each pass. The second type starts from a line at -2
    // and must still end at -2, so the sign is not simply flipped.
    head_.TypeOfSalesOrder->SetAsInteger(type);
    Calc(line_.ItemCode, _cltBasic, &item);
    EXPECT_EQ(F(line_.Quantity), -2) << type;
  }
}

TEST_F(SalesLineCalc, SenderReactions) {
  // A typed discount of 25 on 100 at 24 % VAT.
  Priced(100, 1, 24);
  // The line must name the same item as the object passed in, because a price calculation can
  // refuse a pair that differs, as the guard test shows.
  line_.ItemCode->SetAsString("A1");
  line_.Discount->SetAsFloat(25);
  Calc(line_.Discount, _cltBasic, &ItemA1());
  // The typed amount is without VAT, so the one with VAT is 25 x 1.24 = 31. The percent is worked
  // out from the amount, and the price origin records that the line was changed by hand.
  EXPECT_NEAR(F(line_.DiscountWithTax), 31, 1e-9);
  EXPECT_NEAR(F(line_.DiscountPercent), 25, 1e-9);
  EXPECT_EQ(line_.PriceOrigin->AsInteger(), _cbSoLineChange);
  EXPECT_NEAR(F(line_.NetAmount), 75, 1e-9);
  // On a gross amount of 0 any discount is all of it.
  Priced(0, 1, 24);
  // There is no gross amount to take a share of, so the percent cannot come from a division by it.
  line_.Discount->SetAsFloat(5);
  Calc(line_.Discount, _cltBasic, items_.get() ? &items_->Obj() : &item_);
  EXPECT_EQ(F(line_.DiscountPercent), 100);

  // A delivered quantity is never more than the quantity, whatever its sign, unless the company
  // keeps them equal.
  struct Delivered {
    double Quantity, Typed;
    int32_t KeepEqual;
    double Result;
  };
  // -8 is larger than 5 in size, so it is cut to 5 and takes the sign of the quantity. In the last
  // case the setting is on and the typed 3 is raised to the full 5.
  for (const Delivered& d : {Delivered{5, 8, 0, 5}, Delivered{5, -8, 0, 5}, Delivered{5, 3, 0, 3},
                             Delivered{5, 3, 1, 5}}) {
    // Written for each case, so that no case inherits the setting of the one before it.
    db_->SetGeCtrlNumber(24781, d.KeepEqual);
    line_.Quantity->SetAsFloat(d.Quantity);
    line_.QuantityDelivered->SetAsFloat(d.Typed);
    Calc(line_.QuantityDelivered, _cltBasic, &items_->Obj());
    EXPECT_EQ(F(line_.QuantityDelivered), d.Result) << d.Typed;
    EXPECT_EQ(F(line_.INItemUNCQuantityDel), d.Result);
  }
}

TEST_F(SalesLineCalc, AFixedPriceStaysWhenTheQuantityChanges) {
  Special("100", "A1", 70);
  line_.ItemCode->SetAsString("A1");
  InItemObject& item = ItemA1();
  Calc(line_.ItemCode, _cltBasic, &item);
  EXPECT_EQ(F(line_.UnitPrice), 70) << "the customer's special price";
  // The price is fixed only after the first calculation, which still had to look up the special
  // price. 55 differs from both the special 70 and the card's 100, so a new lookup of either kind
  // would show.
  line_.KeepPriceFixed->SetAsBoolean(true);
  line_.UnitPrice->SetAsFloat(55);
  line_.Quantity->SetAsFloat(4);
  Calc(line_.Quantity, _cltBasic, &item);
  EXPECT_EQ(F(line_.UnitPrice), 55);
  EXPECT_NEAR(F(line_.BruttoAmount), 220, 1e-9);
  // Even a calculation asked to refresh prices has to leave a fixed price alone.
  Calc(nullptr, _cltRefreshPrices, &item);
  EXPECT_EQ(F(line_.UnitPrice), 55);
}

TEST_F(SalesLineCalc, AHeadWithoutVatZeroesThePercentAndAsksForNewAmounts) {
  Priced(100, 1, 24);
  line_.TaxCode->SetAsString("S");
  // An old gross amount with VAT, which has to become 100 once the percent is gone.
  line_.NetAmountWithTax->SetAsFloat(124);
  head_.TaxEnabled->SetAsBoolean(false);
  // A change of currency runs the head check alone: here it finds the VAT gone and recalculates.
  line_.ItemCode->SetAsString("A1");
  Calc(line_.CurrencyCode, _cltBasic, &ItemA1());
  EXPECT_EQ(F(line_.TaxPercent), 0);
  EXPECT_NEAR(F(line_.NetAmountWithTax), 100, 1e-9);
  // With the percent already 0 nothing asks for new amounts.
  line_.NetAmountWithTax->SetAsFloat(1);
  Calc(line_.CurrencyCode, _cltBasic, &items_->Obj());
  EXPECT_EQ(F(line_.NetAmountWithTax), 1);
}

TEST_F(SalesLineCalc, ARateOfZeroGivesFinitePrices) {
  line_.ItemCode->SetAsString("A1");
  line_.CurrencyCode->SetAsString("EUR");
  InItemObject& item = ItemA1();
  // Each of these types runs without a sender. Priced restores the prices on each pass, so one
  // type's result does not feed the next.
  for (TCalcLineType type : {_cltRefreshTax, _cltRefreshPrices, _cltJustLine}) {
    Priced(100, 1, 24);
    // Both rates are 0, so the line cannot fall back on the head's. Dividing a double by 0 gives
    // infinity instead of an error, which is why the checks ask for finite values.
    line_.Exchange->SetAsFloat(0);
    head_.Exchange->SetAsFloat(0);
    Calc(nullptr, type, &item);
    EXPECT_TRUE(std::isfinite(F(line_.UnitPriceForeign))) << type;
    EXPECT_TRUE(std::isfinite(F(line_.UnitPriceForeignWithTax))) << type;
    EXPECT_TRUE(std::isfinite(F(line_.NetCurAmount))) << type;
    // The line ends at rate 1 even though EUR has a rate of 150 on file.
    EXPECT_EQ(F(line_.Exchange), 1) << type;
  }
  EXPECT_EQ(F(line_.UnitPriceForeign), 100);
}

TEST_F(SalesLineCalc, AHotelStayFeeComesOutOfATypedForeignPrice) {
  // The fee has the 0 % VAT code, so it costs 300 both with and without VAT.
  Item("GIST", [](InItemObject& o) {
    o.ItemClass->SetAsInteger(7);
    o.SalesTaxCode->SetAsString("O");
    o.UnitPrice1->SetAsFloat(300);
    o.UnitPrice1WithTax->SetAsFloat(300);
  });
  Item("H1", [](InItemObject& o) {
    o.ItemClass->SetAsInteger(6);
    o.ExtraFeeItemCode->SetAsString("GIST");
    o.UnitVolume->SetAsFloat(2);
  });
  // A table of its own, since ItemA1 can only stand on A1.
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  ASSERT_TRUE(items.Findkey({Variant(std::string("H1"))}));
  // The fee carries no VAT and comes off both prices as the same 2 euros: 100 becomes 98 and 124
  // becomes 122, not 98 x 1.24 = 121.52. With head origin 6 the typed price stays whole.
  struct Case {
    int32_t HeadOrigin;
    double Foreign, ForeignWithTax;
  };
  // The fee of 300 is 2 euros at the buying rate of 150.
  for (const Case& c : {Case{0, 98, 122}, Case{6, 100, 124}}) {
    // The local price starts at 0, so the UnitPrice checked below can only come from the foreign
    // price: 98 x 150 = 14,700.
    Priced(0, 1, 24);
    line_.ItemCode->SetAsString("H1");
    line_.CurrencyCode->SetAsString("EUR");
    line_.Exchange->SetAsFloat(150);
    head_.HeadOriginType->SetAsInteger(c.HeadOrigin);
    // Typed again on each pass, because the calculation writes the reduced price back into this
    // same field.
    line_.UnitPriceForeign->SetAsFloat(100);
    Calc(line_.UnitPriceForeign, _cltBasic, &items.Obj());
    EXPECT_NEAR(F(line_.UnitPriceForeign), c.Foreign, 1e-9) << c.HeadOrigin;
    EXPECT_NEAR(F(line_.UnitPriceForeignWithTax), c.ForeignWithTax, 1e-9) << c.HeadOrigin;
    EXPECT_NEAR(F(line_.UnitPrice), c.Foreign * 150, 1e-9) << c.HeadOrigin;
    EXPECT_EQ(line_.PriceOrigin->AsInteger(), _cbSoLineChange);
  }

  // The record form reads the item where the fee lookup reads the fee item; the line's volume
  // must still be the stay's.
  head_.HeadOriginType->SetAsInteger(0);
  // The two tables are opened only for their record sizes. The line goes on from the loop above,
  // with its currency and rate, and gets a new quantity and price.
  _TTableSoHead heads(db_.get());
  _TTableSoLine lines(db_.get());
  heads.Open();
  lines.Open();
  std::vector<uint8_t> headRec(static_cast<size_t>(heads.RecordSize()), 0);
  std::vector<uint8_t> lineRec(static_cast<size_t>(lines.RecordSize()), 0);
  line_.Quantity->SetAsFloat(3);
  line_.UnitPriceForeign->SetAsFloat(100);
  // Each field copies its bytes to its own offset, which makes a complete record out of the
  // object; the loop after the calculation copies them back the same way.
  for (int i = 0; i < head_.Count(); ++i) head_.Fields(i)->GetInternalBufferValue(headRec.data() + head_.Fields(i)->RecOffset());
  for (int i = 0; i < line_.Count(); ++i) line_.Fields(i)->GetInternalBufferValue(lineRec.data() + line_.Fields(i)->RecOffset());
  // The record form is told the sender by its byte offset in the line record, not by a field
  // pointer.
  CalculateSalesLine(*db_, headRec, lineRec, line_.UnitPriceForeign->RecOffset(), true);
  for (int i = 0; i < line_.Count(); ++i) line_.Fields(i)->SetInternalBufferValue(lineRec.data() + line_.Fields(i)->RecOffset());
  EXPECT_NEAR(F(line_.UnitPriceForeign), 98, 1e-9);
  // A quantity of 3 times the stay's unit volume of 2. The fee item has no volume set, so a mix-up
  // of the two items would show here.
  EXPECT_NEAR(F(line_.UnitVolume), 6, 1e-9);
}

TEST_F(SalesLineCalc, TheGuardStopsNestedCallsAndIsClearedAfterAnError) {
  Priced(100, 1, 24);
  // Sets the flag by hand to stand for a calculation already under way. The line is new, so its
  // net amount stays at 0 when the call is turned away.
  db_->fInCalculateSalesLine = true;
  Calc(nullptr, _cltJustLine);
  EXPECT_EQ(F(line_.NetAmount), 0) << "a call during a calculation changes nothing";
  db_->fInCalculateSalesLine = false;

  // The line now names B2 while the item object stands on A1.
  line_.ItemCode->SetAsString("B2");
  try {
    Calc(nullptr, _cltRefreshPrices, &ItemA1());
    FAIL() << "an item object of another item must raise";
  } catch (const EzvDatabaseError&) {
    FAIL() << "a plain exception, not a validation error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "CalculateSalesLine: InitemsObj.ItemCode <> Obj.ItemCode");
  }
  // The flag has to be cleared when the calculation leaves by an exception too. If it stayed set,
  // each later calculation on this database would silently do nothing.
  EXPECT_FALSE(db_->fInCalculateSalesLine);
  // The line still names B2 and the blank item is passed, but recalculating just the line does not
  // raise over that. It proves that calls run again after the error.
  Calc(nullptr, _cltJustLine);
  EXPECT_NEAR(F(line_.NetAmountWithTax), 124, 1e-9);
}

TEST_F(SalesLineCalc, TheRecordFormPicksTheUnitPriceWhenNoFieldIsNamed) {
  _TTableSoHead heads(db_.get());
  _TTableSoLine lines(db_.get());
  heads.Open();
  lines.Open();
  // Sized by the tables, because the record form refuses a line record that is too short, as the
  // end of this test shows.
  std::vector<uint8_t> headRec(static_cast<size_t>(heads.RecordSize()), 0);
  std::vector<uint8_t> lineRec(static_cast<size_t>(lines.RecordSize()), 0);
  // Sets the field on the object and copies its bytes into the record; the objects serve only to
  // encode values. Whatever is not put stays zero bytes.
  auto put = [](std::vector<uint8_t>& rec, TzvField* f, const std::function<void(TzvField&)>& set) {
    set(*f);
    f->GetInternalBufferValue(rec.data() + f->RecOffset());
  };
  put(headRec, head_.TaxEnabled, [](TzvField& f) { f.SetAsBoolean(true); });
  put(lineRec, line_.ItemCode, [](TzvField& f) { f.SetAsString("A1"); });
  put(lineRec, line_.UnitPrice, [](TzvField& f) { f.SetAsFloat(50); });
  put(lineRec, line_.Quantity, [](TzvField& f) { f.SetAsFloat(2); });
  put(lineRec, line_.TaxCode, [](TzvField& f) { f.SetAsString("S"); });
  // An offset of 0 names no field, so the calculation has to find the sender itself. The record
  // carries no VAT percent, only the code S, from which the 24 % has to come.
  CalculateSalesLine(*db_, headRec, lineRec, 0, true);
  // Only the two fields checked below are read back, so the rest of line_ does not show the
  // result.
  line_.NetAmountWithTax->SetInternalBufferValue(lineRec.data() + line_.NetAmountWithTax->RecOffset());
  line_.UnitPriceWithTax->SetInternalBufferValue(lineRec.data() + line_.UnitPriceWithTax->RecOffset());
  // 50 x 1.24 = 62, and two of them make the 124 below.
  EXPECT_NEAR(F(line_.UnitPriceWithTax), 62, 1e-9) << "the typed price without VAT was the sender";
  EXPECT_NEAR(F(line_.NetAmountWithTax), 124, 1e-9);

  std::vector<uint8_t> shortRec(10, 0);
  EXPECT_THROW(CalculateSalesLine(*db_, headRec, shortRec, 0, true), Exception);
  EXPECT_THROW(CalculateSalesLine(*db_, headRec, lineRec, 3, true), Exception) << "no field starts there";
}

}  // namespace
}  // namespace zv::testing
