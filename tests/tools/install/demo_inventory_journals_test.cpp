// The demo's inventory journals as a user meets them: a journal of each kind open and posted, the
// posted ones' stock rows agreeing with on hand; a count typed against the stock, transfers
// refused, a posted line deleted with its stock rows, and a posted journal copied.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "lookups/stock_lookups.h"
#include "tables/ij/in_journal_copy.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/ij/inventory_journals.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {
namespace {

class DemoInventoryJournals : public test::InstallationTest {
protected:
  DemoInventoryJournals() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  double OnHand(const char* warehouse) {
    _TTableInItemWarehouse t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    if (!t.Findkey({Variant(kDemoJournalItem), Variant(warehouse)})) return -999;
    return t.Obj().Quantity->AsFloat();
  }
  // The sum of the demo item's journal stock rows (origin 5) in the warehouse, and their number.
  double JournalRows(const char* warehouse, int* count = nullptr) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(4);
    t.SetRange({Variant(kDemoJournalItem), Variant(warehouse), Variant(0)},
               {Variant(kDemoJournalItem), Variant(warehouse), Variant(0x7fffffff)});
    double sum = 0;
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      if (t.Obj().Origin->AsInteger() != _cbInJournal) continue;
      sum += t.Obj().Quantity->AsFloat();
      ++n;
    }
    if (count) *count = n;
    return sum;
  }
  // The demo's journals of the kind: the head's record id, from the open or the posted heads.
  template <class Head>
  int32_t DemoJournal(int32_t kind) {
    Head h(db_.get());
    h.Open();
    for (h.First(); !h.Eof(); h.Next())
      if (h.Obj().InventoryCode->AsInteger() == kind && h.Obj().Description->AsString().rfind(kDemoJournalPrefix, 0) == 0)
        return h.Obj().RecordId->AsInteger();
    return 0;
  }
  // The messages the validation of a new line of the demo item on a fresh journal of the kind
  // gathers.
  std::string Refusal(int32_t kind, const char* from, const char* to, double quantity) {
    _TTableInJournalHead head(db_.get());
    _TTableInJournalLine lines(db_.get());
    head.Open();
    lines.Open();
    lines.ActiveMaster(&head);
    head.Insert();
    head.Obj().InventoryCode->SetAsInteger(kind);
    head.Obj().Description->SetAsString("Prófun");
    head.Obj().Warehouse->SetAsString(from);
    head.Obj().ToWareHouse->SetAsString(to);
    head.Post();
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    std::string gathered;
    lines.OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField*) { gathered = text; };
    lines.Insert();
    lines.Obj().JournalDate->SetAsDate(MachineDate());
    lines.Obj().ItemCode->SetAsString(kDemoJournalItem);
    lines.InputQuantity()->SetAsFloat(quantity);
    try {
      lines.Validate(nullptr);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    lines.Cancel();
    db_->OnShowValidateErrorEvent = nullptr;
    return gathered;
  }
};

TEST_F(DemoInventoryJournals, JournalsOfEveryKindAndStockThatAgrees) {
  for (int32_t kind : {0, 1, 2, 3}) {
    SCOPED_TRACE(kind);
    EXPECT_GT(DemoJournal<_TTableInJournalHead>(kind), 0);
    EXPECT_GT(DemoJournal<_TTableInPostedJournalHead>(kind), 0);
  }
  int rows1 = 0, rows2 = 0;
  EXPECT_DOUBLE_EQ(JournalRows("BG1", &rows1), 10);
  EXPECT_DOUBLE_EQ(JournalRows("BG2", &rows2), 8);
  EXPECT_EQ(rows1 + rows2, 5);  // one row a line, two for the transfer
  EXPECT_DOUBLE_EQ(OnHand("BG1"), 10);
  EXPECT_DOUBLE_EQ(OnHand("BG2"), 8);
}

TEST_F(DemoInventoryJournals, CountRefuseDeleteAndCopyEndToEnd) {
  // A count of 12 against the 10 on hand: +2, at the stock's average cost, in boxes of five.
  db_->SetGeCtrlNumber(25738, 1);
  {
    _TTableInJournalHead head(db_.get());
    _TTableInJournalLine lines(db_.get());
    head.Open();
    lines.Open();
    lines.ActiveMaster(&head);
    head.Insert();
    head.Obj().InventoryCode->SetAsInteger(kInJournalCount);
    head.Obj().Description->SetAsString("Talning");
    head.Obj().Warehouse->SetAsString("BG1");
    head.Post();
    lines.Insert();
    InJournalLineObject& l = lines.Obj();
    l.JournalDate->SetAsDate(MachineDate());
    l.ItemCode->SetAsString(kDemoJournalItem);
    EXPECT_DOUBLE_EQ(l.InventOnHand->AsFloat(), 10);
    l.CountedQuantity->SetAsFloat(12);
    EXPECT_DOUBLE_EQ(l.Qantity->AsFloat(), 2);
    EXPECT_DOUBLE_EQ(l.CostPrice->AsFloat(), 100);
    EXPECT_DOUBLE_EQ(l.TotalCostPrice->AsFloat(), 200);
    l.UnitCode->SetAsString("ks");
    EXPECT_DOUBLE_EQ(l.InventOnHandPackages->AsFloat(), 2);
    l.CountedPackages->SetAsFloat(3);  // three boxes: 15
    EXPECT_DOUBLE_EQ(l.Qantity->AsFloat(), 5);
    EXPECT_DOUBLE_EQ(l.NumberOfPackages->AsFloat(), 1);
    lines.Post();
  }

  // Transfers to the same warehouse or beyond the stock are refused.
  EXPECT_NE(Refusal(kInJournalTransfer, "BG1", "BG1", 1).find("Birgðageymsla frá og til sú sama"), std::string::npos);
  EXPECT_NE(Refusal(kInJournalTransfer, "BG1", "BG2", 11).find("Ekki til nægt magn í birgðageymslu frá til millifærslu"),
            std::string::npos);
  const std::string allowed = Refusal(kInJournalTransfer, "BG1", "BG2", 10);
  EXPECT_EQ(allowed.find("Ekki til nægt magn"), std::string::npos) << allowed;
  EXPECT_EQ(allowed.find("Birgðageymsla frá og til"), std::string::npos) << allowed;

  // Deleting the posted transfer's line takes its two rows; on hand follows.
  const int32_t transfer = DemoJournal<_TTableInPostedJournalHead>(kInJournalTransfer);
  {
    _TTableInPostedJournalHead head(db_.get());
    _TTableInPostedJournalLine lines(db_.get());
    head.Open();
    lines.Open();
    lines.ActiveMaster(&head);
    ASSERT_TRUE(head.Findkey({Variant(transfer)}));
    lines.First();
    ASSERT_FALSE(lines.Eof());
    lines.Delete();
  }
  EXPECT_DOUBLE_EQ(OnHand("BG1"), 15);
  EXPECT_DOUBLE_EQ(OnHand("BG2"), 3);
  EXPECT_DOUBLE_EQ(JournalRows("BG1"), 15);

  // The posted count copied into a new open journal, on the facade asked.
  const int32_t count = DemoJournal<_TTableInPostedJournalHead>(kInJournalCount);
  const int32_t copy = CopyInJHead(*db_, count, true);
  ASSERT_GT(copy, 0);
  EXPECT_TRUE(InJournalExists(*db_, copy, false));
  _TTableInJournalLine copied(db_.get());
  copied.Open();
  copied.SetRange({Variant(copy)}, {Variant(copy)});
  copied.First();
  ASSERT_FALSE(copied.Eof());
  EXPECT_EQ(copied.Obj().ItemCode->AsString(), kDemoJournalItem);
}

}  // namespace
}  // namespace zv
