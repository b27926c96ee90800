// Goods receipts under random use: receipts made, turned between invoice and credit note and
// edited, item and cost lines added, edited (quantity, prices, kind of line, item), booked to stock
// and unbooked, deleted, and whole receipts deleted, each step followed by the receipts'
// invariants: a head's line counter and totals equal its lines, no line without its receipt, a
// stock row for each booked line and none for the others, and the item's counts follow them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "tests/support/random_heads.h"
#include "tests/support/random_sequence.h"
#include "tests/tables/po/po_receipt_fixture.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

class PoRandom : public PoReceiptTest {
protected:
  void SetUp() override {
    PoReceiptTest::SetUp();
    Item("1002", [](InItemObject& o) { o.Description->SetAsString("Blýantur"); });
    Stock("1002");
  }

  static double Between(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  }

  // Out of any edit a refused step left, on a random receipt; false when there is none.
  bool OnHead(std::mt19937& random) {
    lines_->BookToInTrans = false;
    lines_->AllowEditOnBookedToIntrans = false;
    return OnRandomHead(random, *heads_, *lines_, *heads_);
  }
  // On a random line of a random receipt; false when there is none.
  bool OnLine(std::mt19937& random) { return OnHead(random) && OnRandomLine(random, *heads_, *lines_); }
  // The line's kind, item or cost type and amounts, as a user types them.
  static void Fill(std::mt19937& random, POrderJournalLineObject& o, bool newKind) {
    if (newKind) {
      const bool item = random() % 3 != 0;
      o.LineInputType->SetAsInteger(item ? _TTablePOrderJournalLine::kItemLine : _TTablePOrderJournalLine::kCostLine);
      o.InputCode->SetAsString(item ? (random() % 2 == 0 ? "1001" : "1002") : "FLUTN");
    }
    const double quantity = Between(random, 0, 6);
    o.Quantity->SetAsFloat(quantity);
    o.PUnitQuantity->SetAsFloat(quantity);
    o.AmountInput->SetAsFloat(Between(random, 0, 40));
    o.TotalAmountInput->SetAsFloat(Between(random, 0, 200));
    o.TotalPurchasePrice->SetAsFloat(Between(random, 0, 200));
    o.TotalPurchasePriceWithTax->SetAsFloat(Between(random, 0, 250));
    o.CostPrice->SetAsFloat(Between(random, 0, 50));
    o.TotalCostAmount->SetAsFloat(Between(random, 0, 300));
  }

  std::vector<TRandomOperation> Operations() {
    return {
        {"new receipt",
         [this](std::mt19937& random) {
           OnHead(random);
           NewReceipt(("R-" + std::to_string(random() % 1000)).c_str());
         }},
        {"edit receipt",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           heads_->Edit();
           POrderJournalHeadObject& h = heads_->Obj();
           if (random() % 2 == 0)
             h.DebCred->SetAsInteger(random() % 2 == 0 ? _cbDebet : _cbCredit);
           else
             h.Reference->SetAsString("SEND-" + std::to_string(random() % 100));
           heads_->Post();
         }},
        {"add line",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           lines_->BookToInTrans = random() % 3 == 0;
           lines_->Insert();
           Fill(random, lines_->Obj(), true);
           lines_->Post();
         },
         4},
        {"edit line",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->AllowEditOnBookedToIntrans = random() % 2 == 0;
           lines_->Edit();
           Fill(random, lines_->Obj(), random() % 3 == 0);
           lines_->Post();
         },
         3},
        {"book line",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->AllowEditOnBookedToIntrans = true;
           lines_->Edit();
           if (random() % 2 == 0)
             lines_->BookToInTrans = true;
           else
             lines_->Obj().BookedToIntrans->SetAsBoolean(false);
           lines_->Post();
         }},
        {"delete line",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->Delete();
         },
         2},
        {"delete receipt",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           heads_->Delete();
         }},
    };
  }
};

TEST_F(PoRandom, TotalsCountersAndStockFollowTheLines) {
  const int steps = RandomSteps(60);
  // A refused step (a booked line, a receipt with a line in stock) must leave everything as it
  // was, which the invariants then check.
  int refused = 0;
  auto refusals = [&refused](const std::exception& e) {
    if (dynamic_cast<const Exception*>(&e) == nullptr) return false;
    ++refused;
    return true;
  };
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, Operations(), [this] { return ReceiptInvariants(); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
  EXPECT_LT(refused, steps) << "most steps must be taken, not refused";
}

}  // namespace
}  // namespace zv::testing
