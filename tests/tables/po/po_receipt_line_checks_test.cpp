// The checks of a receipt line before it is written: per kind of line, with their texts, the
// field each message is about and the field that gets the focus.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "tables/in/batch_tables.h"
#include "tables/in/in_items.h"
#include "tables/in/in_posting_tables.h"
#include "tables/in/item_layouts.h"
#include "tables/in/item_vendors.h"
#include "tables/pj/pj_job.h"
#include "tests/tables/po/po_receipt_fixture.h"

namespace zv::testing {
namespace {

// Runs new receipt lines through Validate and compares the message, the focused field and the
// warnings with what each case expects. SetUp adds records that each break one rule and hooks the
// table's message event, which stores its text and focus in gathered_ and focus_. Check inserts a
// line, lets the case fill it, validates and cancels, so no line is ever posted and one receipt
// serves all the cases; a test calls NewReceipt first to have a head for them. Two further tests
// switch company settings on, for the reference warning and for automatic batches.
constexpr int32_t kInputReference = 17988;

class PoReceiptLineCheckTest : public PoReceiptTest {
protected:
  void SetUp() override {
    PoReceiptTest::SetUp();
    // Only 1001 is linked to vendor 5101. Item 1002 below exists and gets a warehouse row but no
    // link, so its case fails on the vendor rule.
    Write<_TTableInItemVendor>([](InItemVendorObject& o) {
      o.ItemCode->SetAsString("1001");
      o.Vendor->SetAsString("5101");
      o.VendorItemCode->SetAsString("P-1");
    });
    Item("1002", [](InItemObject&) {});
    Item("1003", [](InItemObject& o) { o.ItemClass->SetAsInteger(2); });
    // Jobs not started (status 0) and finished (3), which a line may not name by default.
    for (auto [number, status] : {std::pair{"J-0", 0}, {"J-3", 3}}) {
      _TTablePJJob jobs(db_.get());
      jobs.Open();
      jobs.Insert();
      jobs.Obj().Number->SetAsString(number);
      jobs.Obj().JobStatus->SetAsInteger(status);
      jobs.Post();
    }
    // Account type 1 makes 6000 a heading that lines may not post to; 6100 from the base fixture
    // has no type set and is accepted.
    Write<_TTableGLAccount>([](GLAccountObject& o) {
      o.Number->SetAsString("6000");
      o.AccountType->SetAsInteger(1);
    });
    Stock("1002");
    // The items' purchase posting group for the vendor's.
    Write<_TTableINPurchaseLedgerCodes>([](INPurchaseLedgerCodesObject& o) {
      o.PurchaseLedgerCode->SetAsString("I001");
      o.VendorLedgerCode->SetAsString("0001");
    });
    // Gathered, the messages come together with the focus of the last failing rule.
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    // A message without a field gives an empty focus name, the same value Check starts from, so
    // cases can compare names without testing for null.
    lines_->OnThrowValidateMessage = [this](TzvTable&, const std::string& text, TField* focus) {
      gathered_ = text;
      focus_ = focus != nullptr ? focus->FieldName() : "";
    };
  }
  void TearDown() override {
    // Cleared while db_ is still there, so before the base TearDown. The handler on lines_ needs
    // no such step, as it goes with that table.
    db_->OnShowValidateErrorEvent = nullptr;
    PoReceiptTest::TearDown();
  }
  // Validates the line the head's new line becomes after `fill`; the gathered text and focus.
  void Check(const std::function<void(POrderJournalLineObject&)>& fill, std::vector<std::string>* warnings) {
    // The handler runs only when there is a message, so without clearing, a good line would show
    // the text of the case before it.
    gathered_.clear();
    focus_.clear();
    lines_->Insert();
    fill(lines_->Obj());
    // A refused line may leave Validate by an exception. The outcome is read from gathered_ and
    // focus_, so the exception is dropped, and Cancel still runs to free lines_ for the next
    // Insert.
    try {
      lines_->Validate(warnings);
    } catch (...) {
    }
    lines_->Cancel();
  }
  // Item 1001 kept in batches.
  void EditBatchItem() {
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    // A failed ASSERT leaves only this helper: the test is marked as failed but carries on after
    // the call.
    ASSERT_TRUE(items.Findkey({Variant(std::string("1001"))}));
    items.Edit();
    items.Obj().UseBatchStock->SetAsBoolean(true);
    items.Post();
  }
  std::string gathered_, focus_;
};

// A line that passes every rule. The cases call it first and then spoil one field, so that the
// rule under test is the only one to fail.
void Item1001(POrderJournalLineObject& o) {
  o.InputCode->SetAsString("1001");
  o.Quantity->SetAsFloat(2);
  o.AmountInput->SetAsFloat(10);
}

TEST_F(PoReceiptLineCheckTest, EachRuleWithItsTextAndFocus) {
  NewReceipt("R-41");
  struct Case {
    const char* What;
    std::function<void(POrderJournalLineObject&)> Fill;
    // Looked for as a part of the gathered text, since one line can break several rules; empty
    // means that no message may come.
    const char* Text;
    // Belongs to the last rule that failed, not always to Text: the cost line with neither type
    // nor amount is matched on the message about its type, yet the focus is on Quantity, where the
    // missing amount puts it.
    const char* Focus;
  };
  const Case cases[] = {
      {"a good item line", Item1001, "", ""},
      {"a cost line without type",
       [](POrderJournalLineObject& o) { o.LineInputType->SetAsInteger(1); },
       "Skrá verður inn vörumóttökulínutegund.", "Quantity"},
      {"an unknown cost type",
       [](POrderJournalLineObject& o) {
         o.LineInputType->SetAsInteger(1);
         o.InputCode->SetAsString("ENGIN");
         // With an amount given, the amount rule stays quiet and cannot take the focus from
         // InputCode. The account cases below fill it for the same reason.
         o.AmountInput->SetAsFloat(5);
       },
       "Vörumóttökulínutegund \"ENGIN\" er ekki til!", "InputCode"},
      {"a cost line without amount focuses the quantity",
       [](POrderJournalLineObject& o) {
         o.LineInputType->SetAsInteger(1);
         o.InputCode->SetAsString("FLUTN");
       },
       "Upphæð má ekki vanta!", "Quantity"},
      {"an unknown account",
       [](POrderJournalLineObject& o) {
         o.LineInputType->SetAsInteger(2);
         o.InputCode->SetAsString("9999");
         o.AmountInput->SetAsFloat(5);
       },
       "Bókhaldslykil má ekki vanta", "InputCode"},
      {"a heading account",
       [](POrderJournalLineObject& o) {
         o.LineInputType->SetAsInteger(2);
         o.InputCode->SetAsString("6000");
         o.AmountInput->SetAsFloat(5);
       },
       "Bókhaldslykill 6000 er ekki bókunarlykill", "InputCode"},
      {"a postable account", 
       [](POrderJournalLineObject& o) {
         o.LineInputType->SetAsInteger(2);
         o.InputCode->SetAsString("6100");
         o.AmountInput->SetAsFloat(5);
       },
       "", ""},
      {"no item", [](POrderJournalLineObject& o) { o.Quantity->SetAsFloat(1); }, "Vörunúmer má ekki vera tómt!",
       "InputCode"},
      {"an unknown item",
       [](POrderJournalLineObject& o) {
         Item1001(o);
         o.InputCode->SetAsString("9999");
       },
       "Vörunúmer \"9999\" er ekki til!", "InputCode"},
      {"an item of class 2",
       [](POrderJournalLineObject& o) {
         Item1001(o);
         o.InputCode->SetAsString("1003");
       },
       "Vörunúmer \"1003\" er ekki lagervara/þjónusta/uppskrift.", "InputCode"},
      {"an item not linked to the vendor",
       [](POrderJournalLineObject& o) {
         Item1001(o);
         o.InputCode->SetAsString("1002");
       },
       "Vörunúmer  birgis \"\" er ekki tengt vörunúmeri \"1002\"!", "InputCode"},
      {"no quantity",
       [](POrderJournalLineObject& o) {
         Item1001(o);
         o.Quantity->SetAsFloat(0);
       },
       "Skrá verður inn magn!", "Quantity"},
      {"a discount above 100",
       [](POrderJournalLineObject& o) {
         Item1001(o);
         o.VendorDiscount->SetAsFloat(120);
       },
       "Afsláttur þarf að vera á bilinu 0..100!", "VendorDiscount"},
      {"an unknown job",
       [](POrderJournalLineObject& o) {
         Item1001(o);
         // No job J-9 is written, so this is the lookup failing; J-0 and J-3 exist and are refused
         // for their status.
         o.Jobnumber->SetAsString("J-9");
       },
       "Verknúmer J-9 finnst ekki í verknúmeraskrá.", "Jobnumber"},
      {"a job not started",
       [](POrderJournalLineObject& o) {
         Item1001(o);
         o.Jobnumber->SetAsString("J-0");
       },
       "Verkið J-0 er með stöðu \"Ekki hafið\"", "Jobnumber"},
      {"a finished job",
       [](POrderJournalLineObject& o) {
         Item1001(o);
         o.Jobnumber->SetAsString("J-3");
       },
       "Verkið J-3 er með stöðuna \"Lokið\"", "Jobnumber"},
  };
  for (const Case& c : cases) {
    Check(c.Fill, nullptr);
    // Empty text needs its own branch: find("") succeeds on any string, so the search below would
    // pass whatever message came.
    if (*c.Text == 0) {
      EXPECT_EQ(gathered_, "") << c.What;
    } else {
      EXPECT_NE(gathered_.find(c.Text), std::string::npos) << c.What << ": " << gathered_;
    }
    EXPECT_EQ(focus_, c.Focus) << c.What << ": " << gathered_;
  }
}

TEST_F(PoReceiptLineCheckTest, AMissingReferenceWarnsOnlyWhenAskedAndWithAList) {
  NewReceipt("R-42");
  std::vector<std::string> warnings;
  Check(Item1001, &warnings);
  EXPECT_TRUE(warnings.empty());
  // The same line gave no warning before this setting. Check does not empty the list, so the one
  // entry expected below comes from the second call alone.
  db_->SetGeCtrlNumber(kInputReference, 1);
  Check(Item1001, &warnings);
  EXPECT_EQ(gathered_, "");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Engin tilvísun er skráð á línuna.");
  // The setting is still on, but without a list to fill, the missing reference is not reported as
  // an error either.
  Check(Item1001, nullptr);
  EXPECT_EQ(gathered_, "");
}

// With batches made automatically, a line the checks refuse leaves no batch behind (before, its
// batch was made on the way and stayed); a line that passes has its batch.
TEST_F(PoReceiptLineCheckTest, ARefusedLineLeavesNoBatchMadeForIt) {
  db_->SetGeCtrlNumber(24805, 1);  // batches in use
  db_->SetGeCtrlNumber(24595, 1);  // made automatically
  EditBatchItem();
  NewReceipt("R-43");
  auto batches = [&] {
    // Counts the whole batch table, opened afresh to see what the last Check left. Nothing else in
    // this test writes a batch.
    _TTableInBatchNumber t(db_.get());
    t.Open();
    return t.RecordCount();
  };
  struct Case {
    double Quantity;
    const char* Text;
    int Batches;
  };
  // The order matters, as the count is of all batches so far: the refused line must leave 0, and
  // the good one then brings it to 1. The other way round the refused line would find 1.
  const Case cases[] = {{0, "Skrá verður inn magn!", 0}, {2, "", 1}};
  for (const Case& c : cases) {
    Check(
        [&](POrderJournalLineObject& o) {
          Item1001(o);
          o.Quantity->SetAsFloat(c.Quantity);
          o.BatchExpiryDate->SetAsDate(IncDay(MachineDate(), 100));
        },
        nullptr);
    // Compared whole, unlike the search in the first test: a quantity of 0 must give this one
    // message with its line end and nothing more.
    EXPECT_EQ(gathered_, *c.Text ? std::string(c.Text) + "\n" : "") << c.Quantity;
    // Check cancels the line without posting it, so the batch counted for quantity 2 was made
    // before any Post and outlives the Cancel.
    EXPECT_EQ(batches(), c.Batches) << c.Quantity;
  }
}

}  // namespace
}  // namespace zv::testing
