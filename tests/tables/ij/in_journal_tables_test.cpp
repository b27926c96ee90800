// Inventory journal heads and lines: a new head's defaults and bulk numbers, the delete guards,
// the stock rows a posted line's delete takes with it, the stock-transaction record of a line
// (AssignTo) and the journal copy.
#include <gtest/gtest.h>

#include "engine/db_error.h"
#include "lookups/stock_lookups.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_periods.h"
#include "tables/ij/in_journal_copy.h"
#include "tables/in/stock_services.h"
#include "tests/tables/ij/journal_world.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

using Journals = JournalWorld;

TEST_F(Journals, ANewHeadIsAStockMovementOfTheUserNowAndTheLinesTakeItsWarehouses) {
  db_->SetGeCtrlNumber(10, 0);  // warehouses hidden: the head takes the default warehouse
  _TTableInJournalHead head(db_.get());
  _TTableInJournalLine lines(db_.get());
  head.Open();
  lines.Open();
  // Attaching the lines to the head is what lets a new line read the head's current record, so it
  // must come before lines.Insert().
  lines.ActiveMaster(&head);
  head.Insert();
  InJournalHeadObject& h = head.Obj();
  EXPECT_EQ(h.InventoryCode->AsInteger(), 0);
  EXPECT_EQ(h.UserName->AsString(), db_->UserId());
  EXPECT_EQ(h.AccountPeriod->AsString(), GetDefaultAccountPeriod(*db_));
  EXPECT_EQ(h.Warehouse->AsString(), GetDefaultWareHouse(*db_));
  EXPECT_GT(h.CreatedDate->AsFloat(), 0);
  h.Description->SetAsString("Flutningur");
  h.InventoryCode->SetAsInteger(_cbTransfer);
  // Both warehouses are set by hand and the head is posted before the line is inserted, so the
  // line's BG2 and BG1 can only have come from this head.
  h.Warehouse->SetAsString("BG2");
  h.ToWareHouse->SetAsString("BG1");
  head.Post();
  lines.Insert();
  EXPECT_EQ(lines.Obj().Warehouse->AsString(), "BG2");
  EXPECT_EQ(lines.Obj().ToWarehouse->AsString(), "BG1");
  lines.Cancel();
}

TEST_F(Journals, BulkNumbersComeFromTheKindsCounterOnceAndNeverToPostedHeads) {
  struct Case {
    int32_t Kind;
    int32_t Counter;  // 0: no number
  };
  for (const Case& c : {Case{0, 70}, Case{1, 69}, Case{2, 0}, Case{3, 71}}) {
    SCOPED_TRACE(c.Kind);
    // Asking for the counter's number also uses it up, so the head posted next must get the
    // following one: if the call answers 12, BulkId must be 13. Kind 2 has no counter and its
    // expected number stays 0.
    const int32_t next = c.Counter != 0 ? GetNextGeNumbers(*db_, c.Counter) + 1 : 0;
    _TTableInJournalHead head(db_.get());
    head.Open();
    JournalWorld::AddHead(head, c.Kind);
    EXPECT_EQ(head.Obj().BulkId->AsInteger(), next);
    // Posting the head again keeps its number.
    head.Edit();
    head.Obj().Description->SetAsString("Breytt");
    head.Post();
    // A number drawn at every post would make this next + 1.
    EXPECT_EQ(head.Obj().BulkId->AsInteger(), next);
  }
  _TTableInPostedJournalHead posted(db_.get());
  posted.Open();
  // The copy test expects a number above 0 on an open head of this same kind, so the 0 here comes
  // from the head being posted.
  JournalWorld::AddHead(posted, _cbInventory);
  EXPECT_EQ(posted.Obj().BulkId->AsInteger(), 0);
}

TEST_F(Journals, AHeadNeedsADescriptionAndAnOpenPeriodThatExists) {
  struct Case {
    const char* Description;
    const char* Period;
    std::vector<std::string> Messages;
  };
  // An empty period gives two messages, one for being missing and one for not existing, so the
  // second case expects three in all. The vectors are compared whole, so the order of the messages
  // counts too.
  const Case cases[] = {
      {"Talning", "2024", {}},
      {"", "", {"Lýsingu má ekki vanta", "Bókhaldstímabil má ekki vanta", "Innslegið bókhaldstímabil er ekki til"}},
      {"Talning", "1999", {"Innslegið bókhaldstímabil er ekki til"}},
  };
  _TTableInJournalHead head(db_.get());
  head.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Period);
    std::vector<std::string> shown;
    // The handler replaces the whole list, and a head without faults leaves it empty, which is
    // what the first case expects.
    db_->OnShowValidateErrorEvent = [&](TDataSet*, const std::vector<std::string>& lines) { shown = lines; };
    head.Insert();
    head.Obj().Description->SetAsString(c.Description);
    head.Obj().AccountPeriod->SetAsString(c.Period);
    try {
      head.Validate(nullptr);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    head.Cancel();
    std::vector<std::string> messages;
    // The display also receives blank lines and the company's name around the messages; they are
    // dropped before the comparison.
    for (const std::string& line : shown)
      if (!line.empty() && line != db_->GetCompany()) messages.push_back(line);
    EXPECT_EQ(messages, c.Messages);
  }
  // The handler holds a reference to the loop's own list, which is gone by now, so it must be
  // taken off before Validate runs again.
  db_->OnShowValidateErrorEvent = nullptr;
  // Without a display the first is raised.
  head.Insert();
  EXPECT_THROW(head.Validate(nullptr), EzvDatabaseError);
  head.Cancel();
}

TEST_F(Journals, PostedHeadsAndTransfersUnderWayCannotBeDeleted) {
  std::string text;
  _TTableInPostedJournalHead posted(db_.get());
  posted.Open();
  JournalWorld::AddHead(posted, _cbInventory);
  EXPECT_FALSE(posted.CanDelete(text));
  EXPECT_EQ(text, "Ekki má eyða uppfærðri birgðadagbók");

  _TTableInJournalHead head(db_.get());
  _TTableInJournalLine lines(db_.get());
  head.Open();
  lines.Open();
  lines.ActiveMaster(&head);
  // The status is set in the fill callback, which AddHead runs before it posts, so CanDelete sees
  // a stored head with status 1.
  JournalWorld::AddHead(head, _cbTransfer, [](InJournalHeadObject& h) { h.TransferStatus->SetAsInteger(1); });
  EXPECT_FALSE(head.CanDelete(text));
  EXPECT_EQ(text, "Aðeins má fella dagbækur með stöðu \"Enginn\". Þessi dagbók er með stöðu \"Í vinnslu\".");
  // Status 1 reads differently on a line than on its head: the head's message calls it "Í
  // vinnslu", the line's "Skráð út".
  JournalWorld::AddLine(lines, 1, [](InJournalLineObject& l) { l.TransferStatus->SetAsInteger(1); });
  EXPECT_FALSE(lines.CanDelete(text));
  EXPECT_EQ(text, "Einungis má fella línur með stöðu \"Engin\". Þessi lína er með stöðu \"Skráð út\"");
}

TEST_F(Journals, DeletingAPostedLineTakesItsStockRowsAndOnHandFollows) {
  // The stock is read before anything is posted, and each later figure is a difference from it, so
  // the test does not depend on what the stock world already holds.
  const double before1 = Stock("V1", "BG1"), before2 = Stock("V1", "BG2");
  const int32_t transfer = PostedJournal(_cbTransfer, {4, 3});
  const int32_t movement = PostedJournal(_cbInventory, {5, 2});
  // Two transfer lines with an out row and an in row each make four.
  EXPECT_EQ(StockRowCount(_cbInJournal, transfer), 4);
  // The transfer takes 4 + 3 out of BG1 and the movement brings 5 + 2 in, so BG1 ends where it
  // began.
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1"), before1 - 7 + 7);
  EXPECT_DOUBLE_EQ(Stock("V1", "BG2"), before2 + 7);

  // ASSERT_TRUE needs a function that returns void, which this lambda is. A failed assertion
  // leaves only the lambda, and the test goes on to the counts below.
  auto deleteFirstLine = [&](int32_t headId) {
    _TTableInPostedJournalHead head(db_.get());
    _TTableInPostedJournalLine lines(db_.get());
    head.Open();
    lines.Open();
    lines.ActiveMaster(&head);
    // Finding the head makes it the current master, so First lands on the first line of that
    // journal.
    ASSERT_TRUE(head.Findkey({Variant(headId)}));
    lines.First();
    lines.Delete();
  };
  // The first transfer line's two rows (out of BG1, into BG2) go; the second line's stay.
  deleteFirstLine(transfer);
  EXPECT_EQ(StockRowCount(_cbInJournal, transfer), 2);
  // Without the line of 4, the transfer takes only 3 from BG1 while the movement still adds 7: a
  // net 4 up.
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1"), before1 + 4);
  EXPECT_DOUBLE_EQ(Stock("V1", "BG2"), before2 + 3);
  // A stock movement line has one row.
  deleteFirstLine(movement);
  EXPECT_EQ(StockRowCount(_cbInJournal, movement), 1);
  // The deleted line had brought in 5, so BG1 is left with 3 out and 2 in.
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1"), before1 + 4 - 5);
}

TEST_F(Journals, DeletingAnOpenTransferLineTakesTheRowsOfItsFixedNumber) {
  struct Case {
    int32_t Status;
    int Left;  // rows of the head left of three (fixed numbers 1, 2 and 3)
  };
  // A line with status 0 takes one of the three rows with it, a line with status 2 takes two.
  for (const Case& c : {Case{0, 2}, Case{2, 1}}) {
    SCOPED_TRACE(c.Status);
    _TTableInJournalHead head(db_.get());
    _TTableInJournalLine lines(db_.get());
    head.Open();
    lines.Open();
    lines.ActiveMaster(&head);
    const int32_t id = JournalWorld::AddHead(head, _cbTransfer);
    JournalWorld::AddLine(lines, 1, [&](InJournalLineObject& l) { l.TransferStatus->SetAsInteger(c.Status); });
    // Three rows are more than either case should take, so a delete that swept the whole head
    // would show as none left.
    for (int32_t seq : {1, 2, 3}) Post(Row{.Origin = _cbInOpenJournal, .Seq = seq, .Quantity = 1});
    // The rows of the helper belong to head 1: move them under this head.
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    for (int32_t seq : {1, 2, 3}) {
      // Each row is sought by its full key of origin, head and sequence, because the HeadId
      // changed below is part of that key and a row's place in the index can shift when it is
      // posted.
      ASSERT_TRUE(t.Findkey({Variant(_cbInOpenJournal), Variant(1), Variant(seq)}));
      t.Edit();
      t.Obj().HeadId->SetAsInteger(id);
      t.Post();
    }
    lines.First();
    lines.Delete();
    EXPECT_EQ(StockRowCount(_cbInOpenJournal, id), c.Left);
    t.SetRange({Variant(_cbInOpenJournal), Variant(id), Variant(0)},
               {Variant(_cbInOpenJournal), Variant(id), Variant(9)});
    // There is no Next here: Delete leaves the table on the following row, and a step would skip
    // every other one. Clearing the leftovers keeps them out of the next case.
    for (t.First(); !t.Eof();) t.Delete();
    t.CancelRange();
  }
}

TEST_F(Journals, AStockRowTakesTheLinesTypeOfMovement) {
  struct Case {
    int32_t Kind;
    double Quantity;
    int32_t LineType;
    int32_t Expected;
  };
  // For kind 0 a negative quantity turns line type 0 into 1 and type 4 into 0, while type 2 is
  // kept; a positive quantity gives 0 even for type 2. For kind 1 type 0 stays 0 despite the
  // negative quantity, and type 2 is again kept.
  const Case cases[] = {
      {0, -3, 0, 1}, {0, -3, 4, 0}, {0, -3, 2, 2}, {0, 3, 2, 0}, {0, 3, 0, 0}, {1, -3, 0, 0}, {1, -3, 2, 2},
  };
  _TTableInJournalHead head(db_.get());
  _TTableInJournalLine lines(db_.get());
  head.Open();
  lines.Open();
  lines.ActiveMaster(&head);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Kind << " " << c.Quantity << " " << c.LineType);
    JournalWorld::AddHead(head, c.Kind);
    JournalWorld::AddLine(lines, c.Quantity, [&](InJournalLineObject& l) { l.TypeOfInTransaction->SetAsInteger(c.LineType); });
    _TTableINTrans t(db_.get());
    t.Open();
    t.Insert();
    // AssignTo only fills the record being inserted. The row is cancelled after the checks, so no
    // stock is written.
    lines.AssignTo(t.Obj());
    EXPECT_EQ(t.Obj().TypeOfInTransaction->AsInteger(), c.Expected);
    // The line is in an open journal, yet its row gets origin 5, the one the integrity check looks
    // up among posted journals.
    EXPECT_EQ(t.Obj().Origin->AsInteger(), 5);
    EXPECT_EQ(t.Obj().TransactionCode->AsInteger(), c.Kind);
    t.Cancel();
  }
}

TEST_F(Journals, AStockRowCarriesTheFabricationBatchOfABillOfMaterialJournal) {
  struct Case {
    const char* UserName;
    int32_t JournalType;
    const char* Text;
    const char* Batch;
  };
  // The batch is the text between the brackets, or from the start of the text when only the
  // closing one is there; without a closing bracket it is empty. The last two cases change only
  // the journal type or the user name, and either is enough to leave it empty.
  const Case cases[] = {
      {"FROM-BOM-JOURNAL", 1, "Framleitt [A17] í dag", "A17"},
      {"FROM-BOM-JOURNAL", 1, "A17] í dag", "A17"},
      {"FROM-BOM-JOURNAL", 1, "Framleitt [A17", ""},
      {"FROM-BOM-JOURNAL", 0, "Framleitt [A17]", ""},
      {"jon", 1, "Framleitt [A17]", ""},
  };
  _TTableInJournalHead head(db_.get());
  _TTableInJournalLine lines(db_.get());
  head.Open();
  lines.Open();
  lines.ActiveMaster(&head);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    JournalWorld::AddHead(head, _cbInventory, [&](InJournalHeadObject& h) {
      // Insert has already put the connected user here, so the name has to be overwritten before
      // the head is posted.
      h.UserName->SetAsString(c.UserName);
      h.JournalType->SetAsInteger(c.JournalType);
    });
    JournalWorld::AddLine(lines, 2, [&](InJournalLineObject& l) { l.Text->SetAsString(c.Text); });
    _TTableINTrans t(db_.get());
    t.Open();
    t.Insert();
    lines.AssignTo(t.Obj());
    EXPECT_EQ(t.Obj().FabricationBatch->AsString(), c.Batch);
    t.Cancel();
  }
}

TEST_F(Journals, AStockRowsCostAmountIsRoundedButItsCostPriceIsNot) {
  _TTableInJournalHead head(db_.get());
  _TTableInJournalLine lines(db_.get());
  head.Open();
  lines.Open();
  lines.ActiveMaster(&head);
  JournalWorld::AddHead(head, _cbInventory);
  JournalWorld::AddLine(lines, 3, [](InJournalLineObject& l) { l.CostPrice->SetAsFloat(1.234); });
  _TTableINTrans t(db_.get());
  t.Open();
  t.Insert();
  lines.AssignTo(t.Obj());
  EXPECT_DOUBLE_EQ(t.Obj().CostPrice->AsFloat(), 1.234);
  // 3 times 1.234 is 3.702, stored as 3.70, while the price above keeps its third decimal.
  EXPECT_DOUBLE_EQ(t.Obj().CostAmount->AsFloat(), 3.70);
  EXPECT_EQ(t.Obj().HeadId->AsInteger(), head.Obj().RecordId->AsInteger());
  t.Cancel();
  // A kind outside the four is refused.
  head.Edit();
  // The head itself posts with kind 7; the refusal comes only when AssignTo reads the kind from
  // the line's master.
  head.Obj().InventoryCode->SetAsInteger(7);
  head.Post();
  t.Insert();
  try {
    lines.AssignTo(t.Obj());
    FAIL() << "kind 7 accepted";
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("Ógilt gildi \"7\""), std::string::npos) << e.what();
  }
  t.Cancel();
}

TEST_F(Journals, APostedJournalIsCopiedIntoANewOpenOneLineForLine) {
  const int32_t posted = PostedJournal(_cbInventory, {5, -2, 7});
  // The last argument says where the source is: true for a posted journal, false for an open one.
  const int32_t copy = CopyInJHead(*db_, posted, true);
  ASSERT_GT(copy, 0);
  ASSERT_TRUE(InJournalExists(*db_, copy, false));
  _TTableInJournalHead head(db_.get());
  _TTableInJournalLine lines(db_.get());
  head.Open();
  lines.Open();
  lines.ActiveMaster(&head);
  ASSERT_TRUE(head.Findkey({Variant(copy)}));
  EXPECT_FALSE(head.Obj().Posted->AsBoolean());
  EXPECT_FALSE(head.Obj().Checked->AsBoolean());
  EXPECT_GT(head.Obj().BulkId->AsInteger(), 0);
  EXPECT_EQ(head.Obj().Description->AsString(), "Birgðabók");
  std::vector<double> quantities;
  for (lines.First(); !lines.Eof(); lines.Next()) quantities.push_back(lines.Obj().Qantity->AsFloat());
  // The comparison covers order and sign as well as count, which is why the source has a negative
  // line in the middle.
  EXPECT_EQ(quantities, (std::vector<double>{5, -2, 7}));
  // A source that does not exist answers -1 rather than raising, for both kinds of source.
  EXPECT_EQ(CopyInJHead(*db_, 987654, true), -1);
  EXPECT_EQ(CopyInJHead(*db_, 987654, false), -1);
}

TEST_F(Journals, JournalLookupsFindHeadsAndLinesAndNameTheMissingKey) {
  const int32_t posted = PostedJournal(_cbInventory, {1});
  EXPECT_TRUE(InPostedJournalExists(*db_, posted, false));
  EXPECT_FALSE(InJournalExists(*db_, posted + 100, false));
  _TTableInPostedJournalLine lines(db_.get());
  lines.Open();
  // No master is attached, so First takes the first line of the whole table. That is the line of
  // this journal only while no other posted lines come before it.
  lines.First();
  const int32_t seq = lines.Obj().SequenceNumber->AsInteger();
  EXPECT_TRUE(InPostedJournalLineExists(*db_, posted, seq, false));
  // The same key is looked up among the open lines, where it must not be found.
  EXPECT_FALSE(InJournalLineExists(*db_, posted, seq, false));
  try {
    // The head exists and only the line is missing, so the message has to name the line and both
    // parts of its key. The last argument turns the answer false into an exception.
    InPostedJournalLineExists(*db_, posted, seq + 1, true);
    FAIL() << "a missing line raised nothing";
  } catch (const std::exception& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("Uppfærð birgðabókarlína"), std::string::npos) << text;
    EXPECT_NE(text.find("HeadId:" + std::to_string(posted) + " SeqNo:" + std::to_string(seq + 1)), std::string::npos) << text;
  }
}

// A copy asked of another company's facade is made in that company, not in the default one.
class JournalCompanies : public test::InstallationTest {
protected:
  JournalCompanies() : InstallationTest(test::CompaniesVHAndFT()) {}
};

TEST_F(JournalCompanies, ACopyStaysInTheCompanyOfTheFacadeItIsAskedOf) {
  std::unique_ptr<TzvDefaultDatabase> ft = Connect("jon", "FT");
  int32_t source = 0;
  {
    // The block closes both tables before the copy is asked for; only the source's id is kept.
    _TTableInJournalHead head(ft.get());
    _TTableInJournalLine lines(ft.get());
    head.Open();
    lines.Open();
    lines.ActiveMaster(&head);
    source = JournalWorld::AddHead(head, _cbInventory);
    JournalWorld::AddLine(lines, 4);
  }
  const int32_t copy = CopyInJHead(*ft, source, false);
  ASSERT_GT(copy, 0);
  EXPECT_TRUE(InJournalExists(*ft, copy, false));
  _TTableInJournalLine copied(ft.get());
  copied.Open();
  // This table has no master, so the range on the head id is what limits it to the copy's lines.
  copied.SetRange({Variant(copy)}, {Variant(copy)});
  copied.First();
  ASSERT_FALSE(copied.Eof());
  EXPECT_DOUBLE_EQ(copied.Obj().Qantity->AsFloat(), 4);
  // Nothing was written in the default company.
  _TTableInJournalHead vh(db_.get());
  vh.Open();
  // The test posts nothing in the default company, so any head found there would be a copy made in
  // the wrong one.
  vh.First();
  EXPECT_TRUE(vh.Eof());
}

}  // namespace
}  // namespace zv::testing
