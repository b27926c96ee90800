// Purchase proposals: the vendor a line takes, what a new item brings, the conversion between the
// line's unit and stock units, the per-unit figures and the rules of a line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "tables/ap/ap_vendor.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/unit_tables.h"
#include "tables/in/warehouses.h"
#include "tables/po/po_proposals.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

constexpr int32_t kProposalUnitCodes = 25738;  // "INITEMUNITCODES"

class PoProposalTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    db_->SetGeCtrlNumber(kProposalUnitCodes, 0);
    Write<_TTableAPVendor>([](APVendorObject& o) {
      o.Number->SetAsString("5101");
      o.Name->SetAsString("Heildsalan ehf.");
    });
    Item("1001", [](InItemObject& o) {
      o.Description->SetAsString("Penni");
      o.Description2->SetAsString("Blár");
      o.PurchaseUnitQuantity->SetAsFloat(6);
      o.MinInventOnHand->SetAsFloat(10);
      o.MaxInventOnHand->SetAsFloat(60);
    });
    heads_ = std::make_unique<_TTablePoPropositionHead>(db_.get());
    lines_ = std::make_unique<_TTablePoPropositionLine>(db_.get());
    heads_->Open();
    lines_->Open();
    heads_->ActiveDetail(lines_.get());
  }
  void TearDown() override {
    lines_.reset();
    heads_.reset();
    PricingTest::TearDown();
  }
  void NewHead(const char* vendor) {
    heads_->Insert();
    EXPECT_TRUE(heads_->Obj().FixedForVersion->AsBoolean());
    heads_->Obj().Vendor->SetAsString(vendor);
    heads_->Post();
  }
  // The validation message of the line being entered; empty when it passes.
  std::string Message() {
    std::string text;
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    lines_->OnThrowValidateMessage = [&](TzvTable&, const std::string& message, TField*) { text = message; };
    try {
      lines_->Validate(nullptr);
    } catch (...) {
    }
    lines_->OnThrowValidateMessage = nullptr;
    db_->OnShowValidateErrorEvent = nullptr;
    return text;
  }

  std::unique_ptr<_TTablePoPropositionHead> heads_;
  std::unique_ptr<_TTablePoPropositionLine> lines_;
};

TEST_F(PoProposalTest, ALineTakesTheHeadsVendorUnlessTheHeadIsForAnyVendor) {
  for (const auto& [headVendor, lineVendor] : {std::pair{"5101", "5101"}, std::pair{"*", ""}}) {
    NewHead(headVendor);
    lines_->Insert();
    EXPECT_EQ(BOff(lines_->Obj().Vendor->AsString()), lineVendor) << headVendor;
    lines_->Cancel();
  }
}

TEST_F(PoProposalTest, QuantitiesFollowEachOtherThroughThePurchaseUnit) {
  NewHead("5101");
  lines_->Insert();
  PropositionLineObject& l = lines_->Obj();
  l.ItemCode->SetAsString("1001");
  EXPECT_EQ(l.Description->AsString(), "Penni");
  EXPECT_DOUBLE_EQ(l.MinOnStock->AsFloat(), 10);
  EXPECT_DOUBLE_EQ(l.MaxOnStock->AsFloat(), 60);
  l.PUnitQuantity->SetAsFloat(4);
  EXPECT_DOUBLE_EQ(l.Quantity->AsFloat(), 24);
  l.Quantity->SetAsFloat(30);
  EXPECT_DOUBLE_EQ(l.PUnitQuantity->AsFloat(), 5);
  EXPECT_EQ(Message().find("Skrá verður inn magn"), std::string::npos);
  lines_->Post();
  lines_->Refresh();
  EXPECT_EQ(lines_->FieldByNameZv("Description2")->AsString(), "Blár");
  EXPECT_EQ(lines_->FieldByNameZv("VendorName")->AsString(), "Heildsalan ehf.");
  EXPECT_DOUBLE_EQ(lines_->FieldByNameZv("UnitRatio")->AsFloat(), 1);
  EXPECT_DOUBLE_EQ(lines_->FieldByNameZv("UnitMaxOnStock")->AsFloat(), 60);
}

TEST_F(PoProposalTest, AnItemOfAPurchaseUnitOfNoSizeConvertsOneToOne) {
  Item("1002", [](InItemObject& o) { o.PurchaseUnitQuantity->SetAsFloat(0); });
  NewHead("5101");
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("1002");
  lines_->Obj().PUnitQuantity->SetAsFloat(4);
  EXPECT_DOUBLE_EQ(lines_->Obj().Quantity->AsFloat(), 4);
  lines_->Cancel();
}

// With unit codes in use the pack's size comes from the item's unit link: 4 packs of 12 are 48.
TEST_F(PoProposalTest, ThroughUnitCodesFourPacksOfTwelveAreFortyEight) {
  db_->SetGeCtrlNumber(kProposalUnitCodes, 1);
  Item("PK12", [](InItemObject& o) {
    o.UnitCode->SetAsString("STK");
    o.PurchaseUnitCode->SetAsString("PK");
  });
  Write<_TTableInItemUnitCodeLink>([](INItemUnitCodeObject& o) {
    o.ItemCode->SetAsString("PK12");
    o.UnitCode->SetAsString("PK");
    o.UnitQuantity->SetAsFloat(12);
  });
  NewHead("5101");
  lines_->Insert();
  PropositionLineObject& l = lines_->Obj();
  l.ItemCode->SetAsString("PK12");
  EXPECT_EQ(l.UnitCode->AsString(), "PK");
  l.PUnitQuantity->SetAsFloat(4);
  EXPECT_DOUBLE_EQ(l.Quantity->AsFloat(), 48);
  l.Quantity->SetAsFloat(60);
  EXPECT_DOUBLE_EQ(l.PUnitQuantity->AsFloat(), 5);
  lines_->Cancel();
}

TEST_F(PoProposalTest, TheRulesOfALine) {
  Item("SKIP", [](InItemObject& o) { o.SkipInPurchaseOrderSuggestions->SetAsBoolean(true); });
  NewHead("5101");
  struct Case {
    const char* Item;
    const char* Expected;
    const char* NotExpected;
  };
  const Case cases[] = {
      {"ENGIN", "Vörunúmer \"ENGIN\" er ekki til!", "Skrá verður inn magn"},  // only this message
      {"SKIP", "Hakað er við sleppa á pantanatillögu á vöruspjaldi SKIP", nullptr},
      {"1001", "Skrá verður inn magn!", nullptr},
      {"1001", "Þetta vörunúmer 1001 er ekki tengt þessum birgi 5101 !", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    lines_->Insert();
    lines_->Obj().ItemCode->SetAsString(c.Item);
    const std::string message = Message();
    EXPECT_NE(message.find(c.Expected), std::string::npos) << message;
    if (c.NotExpected != nullptr) {
      EXPECT_EQ(message.find(c.NotExpected), std::string::npos) << message;
    }
    lines_->Cancel();
  }
}

}  // namespace
}  // namespace zv::testing
