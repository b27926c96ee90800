// What a sales line does as a user types into it: codes scanned into the item field (the item's
// own number, its bar codes with unit, pack quantity and variation, the two kinds of weight bar
// code, the scan that posts at once), the switches that hold the pricing back, batches and their
// expiry dates, the customer's own item codes and the input fields.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/zv_field.h"
#include "foundation/locale_manager.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_reference.h"
#include "tables/in/batch_tables.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_queries.h"
#include "tables/in/warehouses.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

constexpr int32_t kPostWhenScanned = 24998;

class SoLineFieldChangeTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    {
      _TTableInWarehouse w(db_.get());
      w.Open();
      w.Insert();
      w.Obj().Code->SetAsString("BG1");
      w.Post();
    }
    VatCode("S", 24);
    Customer("100", "", 0);
    Item("A1", [](InItemObject& o) {
      o.Description->SetAsString("Kaffi");
      o.UnitPrice1->SetAsFloat(100);
      o.UnitPrice1WithTax->SetAsFloat(124);
    });
    // Weight items: sold by the kilo; W2's codes carry the price, W1's the weight.
    for (const char* code : {"W1", "W2"})
      Item(code, [](InItemObject& o) {
        o.IsWeightItem->SetAsBoolean(true);
        o.UnitQuantity->SetAsFloat(1);
        o.UnitPrice1->SetAsFloat(403.2258);
        o.UnitPrice1WithTax->SetAsFloat(500);
      });
    Barcode("A1", "5690000000017", 0, "");
    Barcode("A1", "5690000000024", 6, "");     // a pack of six
    Barcode("A1", "5690000000031", 0, "RAUTT");  // one red
    Barcode("W1", "2412345000000", 0, "");
    Barcode("W2", "2012345000000", 0, "");
    head_ = std::make_unique<_TTableSoHead>(db_.get());
    lines_ = std::make_unique<_TTableSoLine>(db_.get());
    head_->SetWorkingSalesType(0);
    head_->Open();
    lines_->Open();
    head_->ActiveDetail(lines_.get());
    head_->Insert();
    head_->Obj().Customer->SetAsString("100");
    head_->Post();
  }
  void TearDown() override {
    _SystemCountry = country_;
    lines_.reset();
    head_.reset();
    PricingTest::TearDown();
  }
  void Barcode(const char* item, const char* code, double perUnit, const char* variation) {
    Write<_TTableInBarCode>([&](InBarCodeObject& o) {
      o.ItemCode->SetAsString(item);
      o.BarCode->SetAsString(code);
      o.ItemsPerUOM->SetAsFloat(perUnit);
      o.SubGroup1->SetAsString(variation);
    });
  }

  std::unique_ptr<_TTableSoHead> head_;
  std::unique_ptr<_TTableSoLine> lines_;
  std::string country_ = _SystemCountry;
};

TEST_F(SoLineFieldChangeTest, ScannedCodesBecomeTheItemWithTheirPackVariationAndWeight) {
  struct Case {
    const char* Typed;
    int PostWhenScanned;
    const char* Item;
    const char* Barcode;
    double Quantity;
    double Delivered;
    bool PostAtOnce;
    bool Variation;
  };
  // An invoice line takes quantity 1, delivered, until a code says otherwise.
  const Case cases[] = {
      {"A1", 0, "A1", nullptr, 1, 1, false, false},  // the number: its newest bar code
      {"5690000000024", 0, "A1", "5690000000024", 6, 6, false, false},
      {"5690000000031", 0, "A1", "5690000000031", 1, 1, false, true},
      {"2412345012508", 0, "W1", "2412345000000", 1.25, 1.25, false, false},  // 1250 grams
      {"2012345007503", 0, "W2", "2012345000000", 1.5, 1.5, false, false},    // 750 at 500 a kilo
      {"5690000000017", 1, "A1", "5690000000017", 1, 1, true, false},
      {"5690000000024", 1, "A1", "5690000000024", 6, 6, true, false},
      {"A1", 1, "A1", nullptr, 1, 1, false, false},  // typing the number is no scan
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Typed) + " setting " + std::to_string(c.PostWhenScanned));
    db_->SetGeCtrlNumber(kPostWhenScanned, c.PostWhenScanned);
    lines_->fDoPostBarcodeScannedLine = false;  // the caller's post of the last scan
    lines_->Insert();
    SOLineObject& o = lines_->Obj();
    o.ItemCode->SetAsString(c.Typed);
    EXPECT_EQ(o.ItemCode->AsString(), c.Item);
    EXPECT_EQ(o.BarCode->AsString(), c.Barcode != nullptr ? c.Barcode : NewestBarcode(*db_, "A1"));
    EXPECT_NEAR(o.Quantity->AsFloat(), c.Quantity, 1e-9);
    EXPECT_NEAR(o.QuantityDelivered->AsFloat(), c.Delivered, 1e-9);
    EXPECT_EQ(lines_->fDoPostBarcodeScannedLine, c.PostAtOnce);
    EXPECT_EQ(lines_->Variations().Count(), c.Variation ? 1 : 0);
    EXPECT_EQ(lines_->FocusControlField(), c.Variation ? lines_->InputQuantity() : nullptr);
    EXPECT_FALSE(lines_->fBarcodeWasEntered);
    // Priced from the item found, whatever was typed.
    EXPECT_NEAR(o.UnitPriceWithTax->AsFloat(), c.Item[0] == 'A' ? 124 : 500, 0.01);
    EXPECT_NEAR(o.NetAmountWithTax->AsFloat(), o.UnitPriceWithTax->AsFloat() * c.Quantity, 0.02);
    lines_->Cancel();
  }
}

TEST_F(SoLineFieldChangeTest, SwitchesAndTextFieldsHoldThePricingBack) {
  lines_->Insert();
  SOLineObject& o = lines_->Obj();
  o.ItemCode->SetAsString("A1");
  o.Quantity->SetAsFloat(2);
  ASSERT_NEAR(o.NetAmount->AsFloat(), 200, 0.01);

  // A typed price stays through a change of the texts.
  o.UnitPrice->SetAsFloat(90);
  const double net = o.NetAmount->AsFloat();
  ASSERT_NEAR(net, 180, 0.5);
  o.ItemDescription->SetAsString("Kaffi, malað");
  o.ItemDescription2->SetAsString("500 g");
  EXPECT_NEAR(o.UnitPrice->AsFloat(), 90, 1e-9);
  EXPECT_EQ(o.NetAmount->AsFloat(), net);

  // A bar code is checked in Iceland only, and never prices the line.
  _SystemCountry = "GB";
  o.BarCode->SetAsString("1234");
  EXPECT_EQ(o.BarCode->AsString(), "1234");
  _SystemCountry = "IS";
  o.BarCode->SetAsString("1234");
  EXPECT_EQ(o.BarCode->AsString(), "");
  o.BarCode->SetAsString("5690000000024");
  EXPECT_EQ(o.BarCode->AsString(), "5690000000024");
  EXPECT_EQ(o.NetAmount->AsFloat(), net);

  // Priced at posting: the quantity waits.
  lines_->fCalcOnPost = true;
  o.Quantity->SetAsFloat(5);
  EXPECT_EQ(o.NetAmount->AsFloat(), net);
  lines_->fCalcOnPost = false;

  // Not priced at all: only a new cost price moves the margin.
  lines_->fNoCalc = true;
  o.Quantity->SetAsFloat(2);
  o.CostPrice->SetAsFloat(40);
  EXPECT_NEAR(o.MarginRatio->AsFloat(), net - 80, 1e-9);
  EXPECT_NEAR(o.MarginRatioPercent->AsFloat(), (net - 80) * 100 / net, 1e-9);
  lines_->fNoCalc = false;
  lines_->Cancel();
}

TEST_F(SoLineFieldChangeTest, ABatchBringsItsExpiryDateAndADateItsFirstOpenBatch) {
  const int32_t spring = static_cast<int32_t>(PackDate(2027, 4, 1));
  const int32_t autumn = static_cast<int32_t>(PackDate(2027, 10, 1));
  struct Batch {
    const char* Number;
    int32_t Expiry;
    bool Closed;
  };
  for (const Batch& b : {Batch{"L1", spring, true}, Batch{"L2", spring, false}, Batch{"L3", autumn, false}})
    Write<_TTableInBatchNumber>([&](InBatchNumberObject& o) {
      o.ItemCode->SetAsString("A1");
      o.BatchNumber->SetAsString(b.Number);
      o.ExpiryDate->SetAsInteger(b.Expiry);
      o.Closed->SetAsBoolean(b.Closed);
    });
  struct Case {
    const char* Batch;  // the line's batch before
    int32_t Date;       // the line's date before
    bool ChooseDate;    // a date chosen, else the batch
    const char* WantBatch;
    int32_t WantDate;
  };
  const Case cases[] = {
      {"", spring, true, "L2", spring},        // the first open batch of the date
      {"L1", spring, true, "L1", spring},      // the line's batch has the date: kept
      {"L3", spring, true, "L2", spring},
      {"", 0, true, "", 0},                    // no batch of that date
      {"L3", 0, false, "L3", autumn},          // the batch's date
      {"L3", autumn, false, "L3", autumn},
      {"L3", spring, false, "L3", autumn},
      {"L9", spring, false, "L9", spring},     // no such batch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Batch) + (c.ChooseDate ? " date" : " batch"));
    lines_->Insert();
    SOLineObject& o = lines_->Obj();
    o.ItemCode->SetAsString("A1");
    if (c.ChooseDate) {
      lines_->AssignValueNoChangeEvent(o.BatchNumber, Variant(std::string(c.Batch)));
      o.BatchExpiryDate->SetAsInteger(c.Date);
    } else {
      lines_->AssignValueNoChangeEvent(o.BatchExpiryDate, Variant(c.Date));
      o.BatchNumber->SetAsString(c.Batch);
    }
    EXPECT_EQ(o.BatchNumber->AsString(), c.WantBatch);
    EXPECT_EQ(o.BatchExpiryDate->AsInteger(), c.WantDate);
    lines_->Cancel();
  }
}

TEST_F(SoLineFieldChangeTest, CustomerItemCodesAndInputFieldsReachTheLine) {
  Item("B2", [](InItemObject& o) {
    o.UnitPrice1->SetAsFloat(30);
    o.UnitPrice1WithTax->SetAsFloat(37.2);
  });
  Write<_TTableARINItemCodes>([](ARINItemCodeObject& o) {
    o.Customer->SetAsString("100");
    o.CustItemCode->SetAsString("K-TE");
    o.ItemCode->SetAsString("B2");
  });
  TzvField* custItemCode = lines_->FieldByNameZv("CustItemCode");
  lines_->SetInputAndDisplayFields(lines_->Obj().Quantity, lines_->Obj().UnitPrice, nullptr,
                                   lines_->Obj().QuantityDelivered);
  lines_->Insert();
  SOLineObject& o = lines_->Obj();
  // The customer's code brings his item, priced.
  custItemCode->SetAsString("K-TE");
  EXPECT_EQ(o.ItemCode->AsString(), "B2");
  EXPECT_NEAR(o.UnitPrice->AsFloat(), 30, 0.01);
  // An unknown code leaves the item.
  custItemCode->SetAsString("K-XX");
  EXPECT_EQ(o.ItemCode->AsString(), "B2");
  lines_->Cancel();

  // The item typed brings the customer's code for it.
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("B2");
  EXPECT_EQ(custItemCode->AsString(), "K-TE");
  // The input fields reach the stored fields and price them.
  lines_->InputQuantity()->SetAsFloat(4);
  EXPECT_NEAR(lines_->Obj().Quantity->AsFloat(), 4, 1e-9);
  EXPECT_NEAR(lines_->Obj().NetAmount->AsFloat(), 120, 0.5);
  lines_->InputUnitPrice()->SetAsFloat(25);
  EXPECT_NEAR(lines_->Obj().UnitPrice->AsFloat(), 25, 1e-9);
  EXPECT_NEAR(lines_->Obj().NetAmount->AsFloat(), 100, 0.5);
  lines_->InputQuantityDelivered()->SetAsFloat(9);  // never more than the quantity
  EXPECT_NEAR(lines_->Obj().QuantityDelivered->AsFloat(), 4, 1e-9);
  lines_->Cancel();
}

// Codes at the edges: a price-carrying weight code of an item without a price leaves the quantity
// as it was (no division by nothing), a weight code of an item not sold by weight is no weight
// code, an unknown code stays as typed, and without pricing a margin of no amount is no percent.
TEST_F(SoLineFieldChangeTest, WeightCodesWithoutAPriceOrAWeightItemAndAMarginOfNoAmount) {
  Item("W3", [](InItemObject& o) {
    o.IsWeightItem->SetAsBoolean(true);
    o.UnitQuantity->SetAsFloat(1);
  });
  Item("N1", [](InItemObject& o) {
    o.UnitPrice1->SetAsFloat(10);
    o.UnitPrice1WithTax->SetAsFloat(12.4);
  });
  Barcode("W3", "2054321000000", 0, "");
  Barcode("N1", "2198765000000", 0, "");
  const struct {
    const char* Typed;
    const char* Item;
  } cases[] = {{"2054321007503", "W3"}, {"2198765012508", "2198765012508"}, {"2999999012508", "2999999012508"}};
  for (const auto& c : cases) {
    lines_->Insert();
    SOLineObject& o = lines_->Obj();
    o.ItemCode->SetAsString(c.Typed);
    EXPECT_EQ(o.ItemCode->AsString(), c.Item) << c.Typed;
    EXPECT_TRUE(std::isfinite(o.Quantity->AsFloat())) << c.Typed;
    EXPECT_TRUE(std::isfinite(o.NetAmount->AsFloat())) << c.Typed;
    lines_->Cancel();
  }
  lines_->Insert();
  SOLineObject& o = lines_->Obj();
  o.ItemCode->SetAsString("A1");
  lines_->fNoCalc = true;
  o.NetAmount->SetAsFloat(0);
  o.Quantity->SetAsFloat(2);
  o.CostPrice->SetAsFloat(40);
  EXPECT_NEAR(o.MarginRatio->AsFloat(), -80, 1e-9);
  EXPECT_EQ(o.MarginRatioPercent->AsFloat(), 0);
  o.NetAmount->SetAsFloat(-100);
  o.CostPrice->SetAsFloat(-60);
  EXPECT_NEAR(o.MarginRatio->AsFloat(), 20, 1e-9);
  EXPECT_NEAR(o.MarginRatioPercent->AsFloat(), 20, 1e-9) << "a credit's margin against the amount's size";
  lines_->fNoCalc = false;
  lines_->Cancel();
}

}  // namespace
}  // namespace zv::testing
