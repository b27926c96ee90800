// Extra fees: the goods, overnight-stay and alcohol fees of an item from the customs lists of its
// tariff number, the customer's exemption licence, the summary text kept per database, the
// recycling charges and the stock row of a fabricated item's fee.
#include "tables/in/extra_fees.h"

#include <gtest/gtest.h>

#include "engine/db_error.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

// With 0 here BJOR has no goods fee. Any other value the tests use charges it, and the value also
// decides how far a customer's licence exempts: 2 lets a holder off altogether, 1 just for the
// tariff numbers linked to him.
constexpr int32_t kGoodsFees = 25736;
// The alcohol fee has a switch of its own: with goods fees at 0, HasInExtraFee still finds AG on
// VIN until this one is 0 too.
constexpr int32_t kAlcoholFees = 25737;

// The expected amounts in the tests are worked out from the rates, weights and percentages stored
// in SetUp, so changing a row there changes results further down.
class ExtraFees : public ItemTest {
protected:
  void SetUp() override {
    ItemTest::SetUp();
    // Fee kinds: VG by net weight, AG by alcohol volume, TG charged otherwise, XX not an extra fee
    // base; BV and BX the recycling kinds, charged otherwise.
    for (const auto& [code, base, paymentType] :
         {std::tuple{"VG", 3.0, 1}, {"AG", 4.0, 3}, {"TG", 5.0, 2}, {"XX", 1.0, 1}, {"BV", 5.0, 2}, {"BX", 5.0, 2}})
      Add(IDTABLEADFLUTNINGSGJOLD, {{"Code", Variant(code)}, {"Gjaldstofn", Variant(base)},
                                    {"PaymentType", Variant(paymentType)}});
    Add(IDTABLECUSTCODES, {{"CustNumber", Variant("22030000")}});
    Add(IDTABLECUSTCODES, {{"CustNumber", Variant("22041000")}});
    // The 20 percent for plastic turns a net weight of 10 into 2 kg for POKI. The 10 percent for
    // paper stays out of POKI's result: it would give 1 kg, while the expected 2 kg comes from the
    // item's own weight per unit.
    Add(IDTABLECUSTCODES, {{"CustNumber", Variant("39231000")}, {"PPpercent", Variant(10.0)},
                           {"PLpercent", Variant(20.0)}});
    // The first kind that qualifies gives the rate: XX and TG are passed over.
    for (const auto& [tariff, kind, rate] :
         {std::tuple{"22030000", "XX", 99.0}, {"22030000", "TG", 98.0}, {"22030000", "VG", 10.0},
          {"22030000", "AG", 77.0}, {"22041000", "AG", 100.0}, {"39231000", "BV", 3.0}, {"39231000", "BX", 5.0},
          {"39231000", "BV", 4.0}})
      Add(IDTABLECUSTMISC, {{"MiscType", Variant(2)}, {"CustNumber", Variant(tariff)}, {"CustCode", Variant(kind)},
                            {"RateAmount", Variant(rate)}});

    // The class of the fee item, not of the sold item, tells which fee is meant: 5 goods, 7
    // overnight stay, 8 alcohol. It also decides the wording of the summary.
    AddItem("FEE5", "Vörugjald", [](InItemObject& o) { o.ItemClass->SetAsInteger(5); });
    AddItem("FEE7", "Gistináttagjald", [](InItemObject& o) {
      o.ItemClass->SetAsInteger(7);
      // The odd decimals are there to be rounded away: with no decimals in the company's currency
      // the fee comes out as 300.
      o.UnitPrice1->SetAsFloat(300.456);
    });
    AddItem("FEE8", "Áfengisgjald", [](InItemObject& o) { o.ItemClass->SetAsInteger(8); });
    // 2.5 kg at the VG rate of 10 gives 25. The AG rate of 77 on the same tariff number comes
    // later in the list and is not reached.
    Fee("BJOR", "FEE5", "22030000", 2.5);
    // Without a net weight the fee is the bare rate, 10, and not zero.
    Fee("BJOR0", "FEE5", "22030000", 0);
    // The expected 750 is 0.75 litres x rate 100 x 10, so the strength is not charged in full:
    // 12.25 would have given 918.75.
    Fee("VIN", "FEE8", "22041000", 0, 12.25, 0.75);
    // Litres of zero fall back to the bare rate, 100, just as a missing net weight does for goods.
    Fee("VIN0", "FEE8", "22041000", 0, 12.25, 0);
    // No tariff number is needed here, since the overnight fee is taken from the price of FEE7
    // itself.
    Fee("GISTING", "FEE7", "", 0);
    // POKI names no fee item, so it has no extra fee even though its tariff number carries
    // recycling rates.
    AddItem("POKI", "Poki", [](InItemObject& o) {
      o.ImportCode->SetAsString("39231000");
      // Code 1 takes the paper weight from the item, 0.5 kg for each unit, and code 2 below takes
      // plastic as a percentage of the net weight.
      o.CustomPPCode->SetAsInteger(1);
      o.CustomPPWeight->SetAsFloat(0.5);
      o.CustomPLCode->SetAsInteger(2);
    });
    db_->SetGeCtrlNumber(kGoodsFees, 2);
    db_->SetGeCtrlNumber(kAlcoholFees, 1);
  }
  void Fee(const std::string& code, const std::string& feeItem, const std::string& tariff, double netWeight,
           double alcohol = 0, double liters = 0) {
    AddItem(code, "Vara", [&](InItemObject& o) {
      o.ExtraFeeItemCode->SetAsString(feeItem);
      o.ImportCode->SetAsString(tariff);
      o.NetWeight->SetAsFloat(netWeight);
      o.AlcoholPercent->SetAsFloat(alcohol);
      o.Liters->SetAsFloat(liters);
    });
  }
  // Writes through the shared table of the connection and by field name, so any table can be
  // filled without its own class. The shared table is left standing on the new row.
  void Add(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
  // The number is given unpadded, but the tests look the customer up by the number right-justified
  // to twelve characters.
  void LicensedCustomer(const std::string& number, uint32_t validTo) {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString("Heildsala");
    t.Obj().ExtraFeeLicence->SetAsString("L-100");
    t.Obj().ExtraFeeValidTo->SetAsDate(validTo);
    t.Post();
  }
};

TEST_F(ExtraFees, FeePerUnitByKindAndItsSummary) {
  // The whole amounts expected below hold only for a currency without decimals, so a different
  // setup stops the test here.
  ASSERT_EQ(CompanyDecimals(*db_), 0);
  struct Case {
    const char* Item;
    // 0 passes no date. The date decides for GISTING: 300 on 1 May 2024 but nothing on 31 December
    // 2011.
    uint32_t Date;
    double Fee;
    // "(as it was)" stands for a call that finds no fee and must leave the text alone.
    const char* Summary;
  };
  const Case cases[] = {
      {"BJOR", 0, 25, "Samtals vörugjald: 25"},
      {"BJOR0", 0, 10, "Samtals vörugjald: 10"},
      {"VIN", 0, 750, "Samtals áfengisgjald: 750"},
      {"VIN0", 0, 100, "Samtals áfengisgjald: 100"},
      {"GISTING", PackDate(2024, 5, 1), 300, "Samtals gistináttagjald: 300"},
      {"GISTING", PackDate(2011, 12, 31), 0, "(as it was)"},
      {"FEE5", 0, 0, "(as it was)"},
      {"POKI", 0, 0, "(as it was)"},
      {"NOSUCH", 0, 0, "(as it was)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    // Set anew for each case, so that a summary left by the case before cannot pass for this
    // one's.
    db_->InExtraFeeAmountInfoString = "(as it was)";
    EXPECT_DOUBLE_EQ(InExtraFeeAmount(*db_, c.Item, "", c.Date), c.Fee);
    EXPECT_EQ(db_->InExtraFeeAmountInfoString, c.Summary);
  }
  EXPECT_EQ(InExtraFeeDetailInfo(*db_, "VIN"), "Samtals áfengisgjald: 750");
  // Comes straight after VIN, whose summary is still stored: an item without a fee must answer
  // with an empty text and not with the earlier one.
  EXPECT_EQ(InExtraFeeDetailInfo(*db_, "POKI"), "");

  db_->SetGeCtrlNumber(kGoodsFees, 0);
  EXPECT_EQ(InExtraFeeAmount(*db_, "BJOR", "", 0), 0);
  EXPECT_FALSE(ItemCodeHasExtraFee(*db_, "BJOR"));
  EXPECT_TRUE(HasInExtraFee(*db_, "VIN", "AG")) << "alcohol fees still in use";
  db_->SetGeCtrlNumber(kAlcoholFees, 0);
  EXPECT_EQ(InExtraFeeAmount(*db_, "VIN", "", 0), 0);
  EXPECT_FALSE(HasInExtraFee(*db_, "VIN", "AG"));
  // Goods fees come back while alcohol fees stay at 0, which shows that the two settings work
  // apart.
  db_->SetGeCtrlNumber(kGoodsFees, 1);
  EXPECT_TRUE(ItemCodeHasExtraFee(*db_, "BJOR"));
  EXPECT_FALSE(ItemCodeHasExtraFee(*db_, "POKI"));
  // The tariff number of BJOR does list XX and TG, so a matching row is not enough: the kind
  // itself must be one that gives an extra fee.
  EXPECT_FALSE(HasInExtraFee(*db_, "BJOR", "XX"));
  EXPECT_FALSE(HasInExtraFee(*db_, "BJOR", "TG"));
  // The tariff number of POKI lists just the recycling kinds BV and BX.
  EXPECT_FALSE(HasInExtraFee(*db_, "POKI", "VG"));
}

TEST_F(ExtraFees, TheSummaryBelongsToTheDatabaseThatComputedIt) {
  std::unique_ptr<TzvDefaultDatabase> other = Connect();
  other->InExtraFeeAmountInfoString = "other";
  // Computing on one connection must not reach the text of the other, which is why it was filled
  // with a marker first.
  EXPECT_EQ(InExtraFeeDetailInfo(*db_, "BJOR"), "Samtals vörugjald: 25");
  EXPECT_EQ(other->InExtraFeeAmountInfoString, "other");
}

TEST_F(ExtraFees, ALicenceExemptsByItsSettingAndTariffLinks) {
  const std::string licensed = Rjust("500", 12), expired = Rjust("501", 12);
  LicensedCustomer("500", PackDate(2024, 6, 30));
  LicensedCustomer("501", PackDate(2023, 12, 31));
  const uint32_t invoiced = PackDate(2024, 6, 1);
  EXPECT_FALSE(ExtraFeeForCustomer(*db_, licensed, invoiced));
  // The last day of the licence still exempts; the day after does not.
  EXPECT_FALSE(ExtraFeeForCustomer(*db_, licensed, PackDate(2024, 6, 30)));
  EXPECT_TRUE(ExtraFeeForCustomer(*db_, licensed, PackDate(2024, 7, 1)));
  EXPECT_FALSE(ExtraFeeForCustomer(*db_, expired, 0)) << "no invoice date: every licence holder";
  EXPECT_TRUE(ExtraFeeForCustomer(*db_, expired, invoiced));
  EXPECT_TRUE(ExtraFeeForCustomer(*db_, "", invoiced));

  // Setting 2: a licence holder pays no goods or alcohol fee at all.
  EXPECT_EQ(InExtraFeeAmount(*db_, "BJOR", licensed, invoiced), 0);
  // The alcohol setting is still 1 from SetUp, so it is the goods setting of 2 that exempts VIN as
  // well.
  EXPECT_EQ(InExtraFeeAmount(*db_, "VIN", licensed, invoiced), 0);
  EXPECT_EQ(InExtraFeeAmount(*db_, "BJOR", expired, invoiced), 25);
  // Setting 1: exempt only for the tariff numbers linked to it; four characters cover them all.
  db_->SetGeCtrlNumber(kGoodsFees, 1);
  // The licence is valid, but without a linked tariff number it gives nothing under setting 1.
  EXPECT_EQ(InExtraFeeAmount(*db_, "BJOR", licensed, invoiced), 25);
  // "2203" matches 22030000 by its beginning. The customer is stored in the padded form that the
  // fee calls pass in.
  Add(IDTABLEARCUSTOMNUMBERLINK, {{"LinkTableId", Variant(IDTABLEARCUSTOMERS)}, {"ARCustNumber", Variant(licensed)},
                                  {"ImportCode", Variant("2203")}});
  EXPECT_EQ(InExtraFeeAmount(*db_, "BJOR", licensed, invoiced), 0);
  EXPECT_EQ(InExtraFeeAmount(*db_, "VIN", licensed, invoiced), 750) << "2204 is not linked";
  // A tariff number of nothing but blanks creates no fee, even for an existing fee item.
  EXPECT_FALSE(CreateExtraFeeForInItemCode(*db_, IDTABLEARCUSTOMERS, licensed, "FEE5", "  "));
}

TEST_F(ExtraFees, RecyclingChargesOnPaperAndPlastic) {
  // Zero is a proper answer, so the start values are -1 to expose an output that was never
  // written.
  double paper = -1, plastic = -1, weight = -1;
  // Paper: 0.5 kg a unit x 4 units; plastic: 20 % of the net weight 10.
  InExtraRecyclingAmount(*db_, "POKI", 4, 10, paper, plastic);
  EXPECT_DOUBLE_EQ(paper, 4.0 * 2) << "the last BV row counts";
  EXPECT_DOUBLE_EQ(plastic, 5.0 * 2);
  InExtraRecyclingPaperAmount(*db_, "POKI", 4, 10, paper, weight);
  EXPECT_DOUBLE_EQ(paper, 3.0 * 2) << "the first BV row counts";
  EXPECT_DOUBLE_EQ(weight, 2);
  InExtraRecyclingPlasticAmount(*db_, "POKI", 4, 10, plastic, weight);
  EXPECT_DOUBLE_EQ(plastic, 5.0 * 2);
  EXPECT_DOUBLE_EQ(weight, 2);
  // Both outputs still hold amounts from the calls above and must be set to zero for an item
  // without recycling codes.
  InExtraRecyclingAmount(*db_, "BJOR", 4, 10, paper, plastic);
  EXPECT_EQ(paper, 0);
  EXPECT_EQ(plastic, 0);
}

TEST_F(ExtraFees, AFabricatedItemsFeeIsBookedAsAStockRowOfTheFeeItem) {
  Add(IDTABLEINWAREHOUSE, {{"Code", Variant("BG1")}});
  for (const char* item : {"BJOR", "VIN"}) {
    TzvTable& rows = db_->SharedTable(IDTABLEINITEMWAREHOUSE);
    rows.SetIndexNumber(1);
    // The item may already have its row in BG1, so one is added only where the key is not found.
    if (!rows.Findkey({Variant(item), Variant("BG1")})) Add(IDTABLEINITEMWAREHOUSE, {{"ItemCode", Variant(item)}, {"Warehouse", Variant("BG1")}});
  }
  _TTableINTrans trans(db_.get());
  trans.Open();
  trans.Insert();
  trans.Obj().Origin->SetAsInteger(16);
  trans.Obj().HeadId->SetAsInteger(70);
  trans.Obj().SequenceNumber->SetAsInteger(3);
  trans.Obj().ItemCode->SetAsString("BJOR");
  trans.Obj().Warehouse->SetAsString("BG1");
  trans.Obj().Quantity->SetAsFloat(-4);
  trans.Post();
  // The fee call finds its source row by this record id, so it is read after the post.
  const int32_t source = trans.Obj().RecordId->AsInteger();

  EXPECT_EQ(CreateExtraFeeBOMFabricateItemsInTrans(*db_, source, 3, "FEE5"), 25);
  trans.SetIndexNumber(1);
  // The fee row keeps the origin and head of its source and takes line number 3 + 1000000, which
  // leaves the source's own key free.
  ASSERT_TRUE(trans.Findkey({Variant(16), Variant(70), Variant(1000003)}));
  EXPECT_EQ(trans.Obj().ItemCode->AsString(), "FEE5");
  EXPECT_EQ(trans.Obj().Text->AsString(), "Vörugjald");
  EXPECT_EQ(trans.Obj().Quantity->AsFloat(), -4);
  // Cost follows the sign of the quantity, -4 x 25 = -100, while the sales amount has the opposite
  // sign.
  EXPECT_EQ(trans.Obj().CostAmount->AsFloat(), -100);
  EXPECT_EQ(trans.Obj().SalesAmount->AsFloat(), 100);

  EXPECT_EQ(CreateExtraFeeBOMFabricateItemsInTrans(*db_, source, 4, ""), 0);
  // A record id that no row has gives 0 and raises nothing.
  EXPECT_EQ(CreateExtraFeeBOMFabricateItemsInTrans(*db_, source + 100, 4, "FEE5"), 0);
  db_->SetGeCtrlNumber(kGoodsFees, 0);
  EXPECT_EQ(CreateExtraFeeBOMFabricateItemsInTrans(*db_, source, 5, "FEE5"), 0) << "no fee, no row";
  EXPECT_FALSE(trans.Findkey({Variant(16), Variant(70), Variant(1000005)}));
  try {
    // Goods fees are still off at this point, so the unknown fee item is reported even when no fee
    // would be charged.
    CreateExtraFeeBOMFabricateItemsInTrans(*db_, source, 6, "NOFEE");
    ADD_FAILURE() << "an unknown fee item must raise";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10033);
    EXPECT_EQ(e.Message, "Vörunúmer \"NOFEE\" fyrir vörugjald finnst ekki í birgðaskrá");
  }
  // A line whose number leaves no room for the fee row's number past the 32-bit limit.
  db_->SetGeCtrlNumber(kGoodsFees, 2);
  try {
    // 2147483000 + 1000000 = 2148483000, which is above the limit of 2147483647.
    CreateExtraFeeBOMFabricateItemsInTrans(*db_, source, 2147483000, "FEE5");
    ADD_FAILURE() << "a fee row past the last line number must raise";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10033);
    EXPECT_EQ(e.Message, "Mistókst að skrá vörunúmer \"FEE5\" fyrir vörugjald\nLínunúmer 2147483000 er of hátt: "
                         "línunúmer vörugjaldsins yrði hærra en 2147483647.");
  }
  // -2146484296 is what 2148483000 becomes when it wraps in 32 bits (less 4294967296), so no row
  // may have been stored under the wrapped number.
  EXPECT_FALSE(trans.Findkey({Variant(16), Variant(70), Variant(-2146484296)}));
}

}  // namespace
}  // namespace zv::testing
