// Purchase proposals: the vendor a line takes, what a new item brings, the conversion between the
// line's unit and stock units, the per-unit figures and the rules of a line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// Checks purchase proposals by entering lines as a user would and reading back what the tables
// work out from them. The fixture opens a table of heads with the lines attached as its detail. A
// test first posts a head through NewHead, then inserts a line, which takes its vendor from that
// head and its description and stock limits from the item code. Setting either quantity field
// recalculates the other. Rule checks run Validate on the unposted line and compare the message
// text caught by a handler.
constexpr int32_t kProposalUnitCodes = 25738;  // "INITEMUNITCODES"

class PoProposalTest : public PricingTest {
protected:
  void SetUp() override {
    // The base fixture comes first because everything below works on db_.
    PricingTest::SetUp();
    // Unit codes start switched off, so a pack's size is the item's own PurchaseUnitQuantity. The
    // unit code test sets this to 1 for itself.
    db_->SetGeCtrlNumber(kProposalUnitCodes, 0);
    Write<_TTableAPVendor>([](APVendorObject& o) {
      o.Number->SetAsString("5101");
      o.Name->SetAsString("Heildsalan ehf.");
    });
    Item("1001", [](InItemObject& o) {
      o.Description->SetAsString("Penni");
      o.Description2->SetAsString("Blár");
      // Six stock units to a pack: 4 packs make 24, and 30 units make 5 packs.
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
  // The heads were given a raw pointer to the lines, and both tables were built on the raw db_
  // pointer, so they are released before the base fixture is torn down.
  void TearDown() override {
    lines_.reset();
    heads_.reset();
    PricingTest::TearDown();
  }
  void NewHead(const char* vendor) {
    heads_->Insert();
    // The flag is already true straight after Insert, before any field has been set.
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
    // The handler holds a reference to the local text, so it must be cleared before this method
    // returns.
    lines_->OnThrowValidateMessage = nullptr;
    db_->OnShowValidateErrorEvent = nullptr;
    return text;
  }

  std::unique_ptr<_TTablePoPropositionHead> heads_;
  std::unique_ptr<_TTablePoPropositionLine> lines_;
};

TEST_F(PoProposalTest, ALineTakesTheHeadsVendorUnlessTheHeadIsForAnyVendor) {
  // A head for "*" leaves the line's vendor empty; the star itself is not copied down.
  for (const auto& [headVendor, lineVendor] : {std::pair{"5101", "5101"}, std::pair{"*", ""}}) {
    NewHead(headVendor);
    lines_->Insert();
    EXPECT_EQ(BOff(lines_->Obj().Vendor->AsString()), lineVendor) << headVendor;
    lines_->Cancel();
  }
}

// Both directions use the pack size of 6: 4 packs give 24 units, then 30 units change the packs
// from 4 to 5.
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
  // Only the missing quantity message is ruled out, since TheRulesOfALine expects another message
  // for this same item and vendor.
  EXPECT_EQ(Message().find("Skrá verður inn magn"), std::string::npos);
  lines_->Post();
  lines_->Refresh();
  EXPECT_EQ(lines_->FieldByNameZv("Description2")->AsString(), "Blár");
  EXPECT_EQ(lines_->FieldByNameZv("VendorName")->AsString(), "Heildsalan ehf.");
  // With unit codes off the ratio is 1 although a pack holds 6, so the maximum per unit stays at
  // 60.
  EXPECT_DOUBLE_EQ(lines_->FieldByNameZv("UnitRatio")->AsFloat(), 1);
  EXPECT_DOUBLE_EQ(lines_->FieldByNameZv("UnitMaxOnStock")->AsFloat(), 60);
}

// A size of 0 counts as 1, so 4 packs give 4 units and not 0.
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
  // The line takes the item's purchase unit PK, not its stock unit STK.
  EXPECT_EQ(l.UnitCode->AsString(), "PK");
  l.PUnitQuantity->SetAsFloat(4);
  EXPECT_DOUBLE_EQ(l.Quantity->AsFloat(), 48);
  // The way back divides by the link's size: 60 / 12 = 5 packs.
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
  // Item 1001 has two rows because one validation can gather several messages; each row looks for
  // its own text within the whole.
  const Case cases[] = {
      {"ENGIN", "Vörunúmer \"ENGIN\" er ekki til!", "Skrá verður inn magn"},  // only this message
      {"SKIP", "Hakað er við sleppa á pantanatillögu á vöruspjaldi SKIP", nullptr},
      {"1001", "Skrá verður inn magn!", nullptr},
      {"1001", "Þetta vörunúmer 1001 er ekki tengt þessum birgi 5101 !", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    lines_->Insert();
    // No quantity is entered, so the quantity rule is broken on purpose. For the unknown item
    // ENGIN that message must still stay away.
    lines_->Obj().ItemCode->SetAsString(c.Item);
    const std::string message = Message();
    EXPECT_NE(message.find(c.Expected), std::string::npos) << message;
    if (c.NotExpected != nullptr) {
      EXPECT_EQ(message.find(c.NotExpected), std::string::npos) << message;
    }
    lines_->Cancel();
  }
}


// With warehouses in use a line reads the figures of its item's row in the warehouse, and is
// refused for a warehouse that does not exist, an item without a row there, or a row marked to be
// skipped.
TEST_F(PoProposalTest, WithWarehousesTheItemsRowThereRulesTheLine) {
  db_->SetGeCtrlNumber(10, 1);  // warehouses in use
  for (const char* code : {"BG1", "BG2", "BG3"})
    Write<_TTableInWarehouse>([&](InWarehouseObject& o) { o.Code->SetAsString(code); });
  // The item's row in a warehouse, made or changed.
  auto row = [&](const char* warehouse, double min, double max, bool skip) {
    _TTableInItemWarehouse rows(db_.get());
    rows.Open();
    rows.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
    // Equal lower and upper bounds narrow the index to this one item in this one warehouse, so Eof
    // after First means there is no such row yet.
    rows.SetRange({Variant("1001"), Variant(warehouse)}, {Variant("1001"), Variant(warehouse)});
    rows.First();
    if (rows.Eof()) {
      rows.Insert();
      rows.Obj().ItemCode->SetAsString("1001");
      rows.Obj().Warehouse->SetAsString(warehouse);
    } else {
      rows.Edit();
    }
    rows.Obj().MinInventOnHand->SetAsFloat(min);
    rows.Obj().MaxInventOnHand->SetAsFloat(max);
    rows.Obj().SkipInPurchaseOrderSuggestions->SetAsBoolean(skip);
    rows.Post();
  };
  // 25 and 80 differ from the item's own 10 and 60, so the test can tell which source the line
  // read.
  row("BG1", 25, 80, false);
  row("BG3", 0, 0, true);
  {
    _TTableInItemWarehouse rows(db_.get());
    rows.Open();
    rows.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
    rows.SetRange({Variant("1001"), Variant("BG2")}, {Variant("1001"), Variant("BG2")});
    rows.First();
    // BG2 must exist as a warehouse but hold no row for the item, so a row found there is removed.
    if (!rows.Eof()) rows.Delete();
  }
  NewHead("5101");
  struct Case {
    const char* Warehouse;
    double Min, Max;
    std::vector<std::string> Refusals;  // the warehouse rules that fail, in order
  };
  // Without a row, as in BG2 and XX, the line keeps the item's own 10 and 60. The zeros of the BG3
  // row are taken as they are. XX breaks two rules at once, the missing warehouse being reported
  // first.
  const Case cases[] = {
      {"BG1", 25, 80, {}},
      {"BG2", 10, 60, {"Vörunúmer \"1001\" er ekki til í birgðageymslu \"BG2\"!"}},
      {"BG3", 0, 0, {"Hakað er við sleppa á pantanatillögu í birgðageymslu BG3"}},
      {"XX", 10, 60, {"Birgðageymsla \"XX\" er ekki til!", "Vörunúmer \"1001\" er ekki til í birgðageymslu \"XX\"!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Warehouse);
    lines_->Insert();
    // The warehouse is set before the item code, so it is already known when the item brings its
    // figures.
    lines_->Obj().Warehouse->SetAsString(c.Warehouse);
    lines_->Obj().ItemCode->SetAsString("1001");
    EXPECT_EQ(lines_->Obj().MinOnStock->AsFloat(), c.Min);
    EXPECT_EQ(lines_->Obj().MaxOnStock->AsFloat(), c.Max);
    std::vector<std::string> refusals;
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    std::string all;  // the messages gathered so far, one a line
    // Each call hands over the full text so far, so it replaces the old one; appending would
    // repeat earlier messages.
    lines_->OnThrowValidateMessage = [&](TzvTable&, const std::string& message, TField*) { all = message; };
    try {
      lines_->Validate(nullptr);
    } catch (...) {
    }
    lines_->OnThrowValidateMessage = nullptr;
    db_->OnShowValidateErrorEvent = nullptr;
    for (size_t from = 0, end; from < all.size(); from = end + 1) {
      end = all.find('\n', from);
      // The last message has no line break after it. Moving end to the size puts from past the end
      // and stops the loop, whereas npos + 1 would wrap round to 0 and start over.
      if (end == std::string::npos) end = all.size();
      const std::string line = all.substr(from, end - from);
      // The word is cut at both ends so that it matches with a capital or small first letter and
      // with either case ending. Messages on other rules, such as the missing quantity, are left
      // out.
      if (line.find("irgðageymsl") != std::string::npos) refusals.push_back(line);
    }
    EXPECT_EQ(refusals, c.Refusals);
    lines_->Cancel();
  }
}

}  // namespace
}  // namespace zv::testing
