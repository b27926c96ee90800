// Document heads and lines on real record files: line numbers and counters, ranging, the head and
// its lines written and deleted in one transaction, and the refusals of the pairing.
#include "tables/base/head_line_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document_fixture.h"
#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "tables/base/record_cascades.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

uint32_t NextNumber(TestHead& h) { return h.LineNextSeqNumber(); }

// The lines of the linked table in index order: (fixed number, quantity).
std::vector<std::pair<uint32_t, double>> Lines(TestLine& l) {
  std::vector<std::pair<uint32_t, double>> out;
  for (l.First(); !l.Eof(); l.Next()) out.emplace_back(l.LineFixedSeqNumber(), l.F("Quantity").AsFloat());
  return out;
}

TEST_F(DocumentTest, LinesTakeNumbersFromTheirHeadAndTheHeadCountsThem) {
  TestHead& h = NewHead("A1");
  EXPECT_EQ(NextNumber(h), 1u);
  TestLine& l = Open<TestLine>();
  h.ActiveDetail(&l);
  ASSERT_EQ(l.MasterTable(), &h);
  // Linking leaves the lines as they are; the head ranges them when it moves or when asked.
  h.SetDetailRange(false);

  AddLine(l, "V1", 1);
  EXPECT_EQ(l.LineFixedSeqNumber(), 1u);
  EXPECT_EQ(NextNumber(h), 2u);
  EXPECT_EQ(h.F("LineCounter").AsInteger(), 1);
  AddLine(l, "V2", 2);
  AddLine(l, "V3", 4);
  EXPECT_EQ(h.F("LineCounter").AsInteger(), 3);
  EXPECT_EQ(h.F("Total").AsFloat(), 7);
  EXPECT_EQ(l.F("HeadId").AsInteger(), h.F("RecordId").AsInteger());
  EXPECT_EQ(l.F("HeadNumber").AsString(), "A1");
  EXPECT_EQ(Lines(l), (std::vector<std::pair<uint32_t, double>>{{1, 1}, {2, 2}, {3, 4}}));

  // Sequence numbers follow the order of insertion under the head.
  double previous = 0;
  for (l.First(); !l.Eof(); l.Next()) {
    EXPECT_GT(l.F("SequenceNumber").AsFloat(), previous);
    previous = l.F("SequenceNumber").AsFloat();
  }

  // A delete lowers the counter but never hands a number out again.
  l.First();
  l.Next();
  l.Delete();
  EXPECT_EQ(h.F("LineCounter").AsInteger(), 2);
  EXPECT_EQ(NextNumber(h), 4u);
  EXPECT_EQ(h.F("Total").AsFloat(), 5);
  AddLine(l, "V4", 8);
  EXPECT_EQ(l.LineFixedSeqNumber(), 4u);

  // Editing and posting a line again changes neither counter.
  l.First();
  l.Edit();
  l.F("ItemCode").SetAsString("V9");
  l.Post();
  EXPECT_EQ(h.F("LineCounter").AsInteger(), 3);
  EXPECT_EQ(NextNumber(h), 5u);

  // What was written is what a fresh table reads.
  TestHead fresh(db_.get());
  fresh.Open();
  fresh.First();
  EXPECT_EQ(fresh.F("LineCounter").AsInteger(), 3);
  EXPECT_EQ(fresh.LineNextSeqNumber(), 5u);
}

// A head whose line numbers have come to the last one hands out no more: the next would wrap to 0
// and then give the head's first numbers again, on which its lines' variations are keyed.
TEST_F(DocumentTest, AHeadAtItsLastLineNumberRefusesANewLineInWords) {
  TestHead& h = NewHead("A1");
  TestLine& l = Open<TestLine>();
  h.ActiveDetail(&l);
  h.SetDetailRange(false);
  AddLine(l, "V1", 1);
  h.Edit();
  TzvField& filler = h.F("FixedFiller");
  std::vector<uint8_t> bytes = filler.ReadBytes();
  const uint32_t next = UINT32_MAX - 1;
  std::memcpy(bytes.data() + (bytes.size() == sizeof(TzvHeadFixedFillerRec) ? 4 : 0), &next, 4);
  filler.WriteBytes(bytes.data());
  h.Post();
  AddLine(l, "V2", 2);
  EXPECT_EQ(l.LineFixedSeqNumber(), UINT32_MAX - 1);
  try {
    AddLine(l, "V3", 3);
    ADD_FAILURE() << "a line took number " << l.LineFixedSeqNumber();
  } catch (const Exception& e) {
    EXPECT_NE(e.Message.find("hámarki"), std::string::npos) << e.Message;
  }
  if (l.State() != dsBrowse) l.Cancel();
  EXPECT_FALSE(db_->TransactionActive());
  EXPECT_EQ(NextNumber(h), UINT32_MAX);
  EXPECT_EQ(h.F("LineCounter").AsInteger(), 2);
  EXPECT_EQ(Lines(l), (std::vector<std::pair<uint32_t, double>>{{1, 1}, {UINT32_MAX - 1, 2}}));
}

TEST_F(DocumentTest, TheLineTableFollowsTheCurrentHead) {
  TestHead& h = NewHead("A1");
  TestLine& l = Open<TestLine>();
  h.ActiveDetail(&l);
  AddLine(l, "V1", 1);
  AddLine(l, "V2", 2);
  h.Insert();
  h.F("Number").SetAsString("A2");
  h.Post();
  AddLine(l, "V3", 3);
  h.First();
  EXPECT_EQ(Lines(l).size(), 2u);
  h.Last();
  EXPECT_EQ(Lines(l), (std::vector<std::pair<uint32_t, double>>{{1, 3}}));
}

TEST_F(DocumentTest, PostingALinePostsTheHeadsPendingEditsAndKeepsItInEdit) {
  TestHead& h = NewHead("A1");
  TestLine& l = Open<TestLine>();
  h.ActiveDetail(&l);
  h.Edit();
  h.F("Number").SetAsString("B7");
  AddLine(l, "V1", 1);
  EXPECT_EQ(h.State(), dsEdit);
  h.Cancel();
  EXPECT_EQ(h.F("Number").AsString(), "B7");
  EXPECT_EQ(h.F("LineCounter").AsInteger(), 1);
}

TEST_F(DocumentTest, PostingAnEditedHeadRefreshesItsLines) {
  TestHead& h = NewHead("A1");
  TestLine& l = Open<TestLine>();
  h.ActiveDetail(&l);
  AddLine(l, "V1", 1);
  AddLine(l, "V2", 2);
  h.Edit();
  h.F("Number").SetAsString("C3");
  h.Post();
  for (l.First(); !l.Eof(); l.Next()) EXPECT_EQ(l.F("HeadNumber").AsString(), "C3");
  EXPECT_EQ(h.F("LineCounter").AsInteger(), 2);
  EXPECT_FALSE(h.UpdatingDetail());
  EXPECT_FALSE(l.MasterUpdating());
}

TEST_F(DocumentTest, AHeadIsDeletedWithItsLinesInOneTransaction) {
  TestHead& h = NewHead("A1");
  TestLine& l = Open<TestLine>();
  h.ActiveDetail(&l);
  for (int i = 1; i <= 3; ++i) AddLine(l, "V", i);
  h.Insert();
  h.F("Number").SetAsString("A2");
  h.Post();
  AddLine(l, "W", 9);

  // A failure at the second line leaves the head and all its lines.
  h.First();
  l.FailDeleteQuantity = 2;
  EXPECT_THROW(h.Delete(), Exception);
  EXPECT_FALSE(db_->TransactionActive());
  EXPECT_FALSE(h.UpdatingDetail());
  EXPECT_EQ(Count<TestHead>(), 2);
  EXPECT_EQ(Count<TestLine>(), 4);

  l.FailDeleteQuantity = -1;
  h.First();
  h.Delete();
  EXPECT_EQ(Count<TestHead>(), 1);
  EXPECT_EQ(Count<TestLine>(), 1);
  h.First();
  EXPECT_EQ(h.F("Number").AsString(), "A2");
  EXPECT_EQ(h.F("LineCounter").AsInteger(), 1);
}

TEST_F(DocumentTest, AFailedLinePostLeavesHeadAndLineUnchanged) {
  TestHead& h = NewHead("A1");
  TestLine& l = Open<TestLine>();
  h.ActiveDetail(&l);
  AddLine(l, "V1", 1);
  const double taken = l.F("SequenceNumber").AsFloat();
  // A second line with the first one's sequence number breaks the unique line key after the head
  // has been written in the same transaction.
  l.Insert();
  l.F("ItemCode").SetAsString("V2");
  l.F("Quantity").SetAsFloat(5);
  l.F("SequenceNumber").SetAsFloat(taken);
  EXPECT_THROW(l.Post(), Exception);
  EXPECT_FALSE(db_->TransactionActive());
  // The head object is read again: a later post of it must not store the undone counters.
  EXPECT_EQ(h.F("LineCounter").AsInteger(), 1);
  EXPECT_EQ(h.LineNextSeqNumber(), 2u);
  TestHead fresh(db_.get());
  fresh.Open();
  fresh.First();
  EXPECT_EQ(fresh.F("LineCounter").AsInteger(), 1);
  EXPECT_EQ(fresh.F("Total").AsFloat(), 1);
  EXPECT_EQ(fresh.LineNextSeqNumber(), 2u);
  EXPECT_EQ(Count<TestLine>(), 1);
}

TEST_F(DocumentTest, RefusalsOfThePairing) {
  TestHead& h = NewHead("A1");
  TestLine& loose = Open<TestLine>();
  struct Case {
    const char* name;
    std::function<void()> act;
    std::string message;
  };
  TestLine& linked = Open<TestLine>();
  h.ActiveDetail(&linked);
  AddLine(linked, "V1", 1);
  TestHead& other = NewHead("B1");
  (void)other;
  const std::vector<Case> cases = {
      {"insert without head", [&] { AddLine(loose, "X", 1); }, "Can not insert. Mastertable not set ZVTLINE.DAT"},
      {"delete without range",
       [&] {
         loose.First();
         loose.Delete();
       },
       "Can not delete line form ZVTLINE.DAT when no range is active!"},
      {"index with an outside head", [&] { linked.SetIndexNumber(1); },
       "Can not change index in _BaseLineTable if master active"},
      {"standalone",
       [&] {
         loose.IsStandalone = true;
         loose.GetMaster(&kTestHeadClass);
       },
       "Table is standalone ZVTLINE.DAT"},
  };
  for (const Case& c : cases) {
    try {
      c.act();
      ADD_FAILURE() << c.name << ": nothing raised";
    } catch (Exception& e) {
      EXPECT_NE(e.Message.find(c.message), std::string::npos) << c.name << ": " << e.Message;
    }
    if (loose.State() != dsBrowse) loose.Cancel();
  }
  linked.SetIndexNumber(0);
  EXPECT_FALSE(db_->TransactionActive());
}

TEST_F(DocumentTest, FindkeyStaysOnTheHead) {
  TestHead& h = NewHead("A1");
  TestLine& l = Open<TestLine>();
  h.ActiveDetail(&l);
  AddLine(l, "V1", 1);
  const int32_t firstHead = h.F("RecordId").AsInteger();
  const double firstSeq = l.F("SequenceNumber").AsFloat();
  h.Insert();
  h.F("Number").SetAsString("A2");
  h.Post();
  AddLine(l, "V2", 2);
  const int32_t secondHead = h.F("RecordId").AsInteger();
  EXPECT_TRUE(l.Findkey({Variant(secondHead), Variant(l.F("SequenceNumber").AsFloat())}));
  EXPECT_EQ(l.F("ItemCode").AsString(), "V2");
  EXPECT_EQ(Lines(l).size(), 1u);
  try {
    l.Findkey({Variant(firstHead), Variant(firstSeq)});
    ADD_FAILURE() << "a line of another head was found";
  } catch (Exception& e) {
    EXPECT_EQ(e.Message, "Error Detail Findkey out of range!");
  }
}

// A line table whose key search, between finding a line and going back to it within its head's
// range, lets another user delete the line.
class TLineDeletedWhileFound : public TestLine {
public:
  TLineDeletedWhileFound(TzvDatabase* database, std::function<void()> meanwhile)
      : TestLine(database), fMeanwhile(std::move(meanwhile)) {}
  void GotoBookmark(const TBookmark& bookmark) override {
    if (fMeanwhile) std::exchange(fMeanwhile, nullptr)();
    TestLine::GotoBookmark(bookmark);
  }

private:
  std::function<void()> fMeanwhile;
};

// Two users on payroll lines (two stations, seeds 123 and 125 of 300 steps): a line found by its
// key and deleted by the other user before the search went back to it within its head's range
// answered the record manager's raw "Database error number: 43 ... Goto Bookmark error 43". It
// says in words that another user deleted it.
TEST_F(DocumentTest, ALineDeletedWhileItIsBeingFoundIsSaidInWords) {
  TestHead& h = NewHead("A1");
  TestLine& l = Open<TestLine>();
  h.ActiveDetail(&l);
  AddLine(l, "V1", 1);
  AddLine(l, "V2", 2);
  const Variant id = h.F("RecordId").AsVariant();
  const Variant second = l.F("SequenceNumber").AsVariant();
  const std::unique_ptr<TzvDefaultDatabase> other = Connect("anna");
  TestHead theirHead(other.get());
  TestLine theirLines(other.get());
  theirHead.Open();
  theirLines.Open();
  theirHead.ActiveDetail(&theirLines);
  ASSERT_TRUE(theirHead.Findkey({id}));
  h.ActiveDetail(nullptr);
  TLineDeletedWhileFound mine(db_.get(), [&] {
    ASSERT_TRUE(theirLines.Findkey({id, second}));
    theirLines.Delete();
  });
  mine.Open();
  h.ActiveDetail(&mine);
  try {
    (void)mine.Findkey({id, second});
    ADD_FAILURE() << "a line deleted meanwhile was gone back to";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.Message, "Skjalinu hefur verið eytt af öðrum notanda. Skrá: Prufulínur.");
    EXPECT_EQ(e.ErrorNumber, rmstatus::InvalidRecordAddress);
  }
  h.ActiveDetail(nullptr);
  ASSERT_TRUE(h.Findkey({id}));
  EXPECT_EQ(h.F("LineCounter").AsInteger(), 1);
  EXPECT_EQ(h.F("Total").AsFloat(), 1.0);
}

TEST_F(DocumentTest, ALineTableMakesItsOwnHeadWhenNoneIsLinked) {
  {
    TestHead& h = NewHead("A1");
    NewHead("A2");
    TestLine& l = Open<TestLine>();
    h.Last();
    h.ActiveDetail(&l);
    AddLine(l, "V2", 2);
    h.ActiveDetail(nullptr);
    l.ActiveMaster(nullptr);
  }
  TestLine& l = Open<TestLine>();
  l.First();
  _BaseHeadTable* head = l.GetMaster(&kTestHeadClass);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->FieldByNameZv("Number")->AsString(), "A2");
  EXPECT_EQ(head->DetailTable(), &l);
  // A head of its own does not tie the line table to index 0.
  EXPECT_NO_THROW(l.SetIndexNumber(1));
  // Linking another head frees the one it made.
  TestHead& outside = Open<TestHead>();
  outside.First();
  l.SetIndexNumber(0);
  l.ActiveMaster(&outside);
  EXPECT_EQ(l.MasterTable(), &outside);
  EXPECT_EQ(outside.DetailTable(), &l);
}

TEST_F(DocumentTest, ALineThatSkipsTheHeadPostsWithoutOne) {
  TestLine& l = Open<TestLine>();
  l.SkipRefreshHead = true;
  l.Insert();
  l.F("HeadId").SetAsInteger(77);
  l.F("ItemCode").SetAsString("V1");
  l.Post();
  EXPECT_EQ(Count<TestLine>(), 1);
  EXPECT_EQ(Count<TestHead>(), 0);
}

TEST_F(DocumentTest, TheFacadeDeletesHeadsWithTheirLines) {
  TestHead& h = NewHead("A1");
  TestLine& l = Open<TestLine>();
  h.ActiveDetail(&l);
  AddLine(l, "V1", 1);
  AddLine(l, "V2", 2);
  h.Insert();
  h.F("Number").SetAsString("A1");
  h.Post();
  AddLine(l, "V3", 3);
  h.Insert();
  h.F("Number").SetAsString("B1");
  h.Post();
  AddLine(l, "V4", 4);
  TableDeleteHeadLineTransactions(*db_, &kTestHeadClass, &kTestLineClass, 1, {Variant("A1")});
  EXPECT_EQ(Count<TestHead>(), 1);
  EXPECT_EQ(Count<TestLine>(), 1);
  try {
    TableDeleteHeadLineTransactions(*db_, &kTestLineClass, &kTestLineClass, 1, {Variant("B1")});
    ADD_FAILURE();
  } catch (Exception& e) {
    EXPECT_EQ(e.Message, "TableDeleteHeadLineTransactions: HeadTable NOT TBaseHeadTable");
  }
}

TEST_F(DocumentTest, CascadeOfLinesAsTheHeadsOwn) {
  TestHead& h = NewHead("A1");
  TestLine& l = Open<TestLine>();
  h.ActiveDetail(&l);
  AddLine(l, "V1", 1);
  AddLine(l, "V2", 2);
  h.Edit();
  const int32_t id = h.F("RecordId").AsInteger();
  h.Cancel();
  // The cascade's own line table is the head's detail while it works; the head's counters follow.
  TableDeleteTransactions(*db_, &kTestLineClass, 0, {Variant(id)}, &h);
  EXPECT_EQ(Count<TestLine>(), 0);
  EXPECT_EQ(h.F("LineCounter").AsInteger(), 0);
  EXPECT_EQ(h.DetailTable(), &l);

  // A class that is no line table is refused before anything is deleted.
  try {
    TableDeleteTransactions(*db_, &kTestHeadClass, 0, {Variant(id)}, &h);
    ADD_FAILURE();
  } catch (Exception& e) {
    EXPECT_EQ(e.Message, "TableDeleteTransactions: Table NOT TBaseLineTable");
  }
  EXPECT_EQ(h.DetailTable(), &l);
  EXPECT_EQ(Count<TestHead>(), 1);
}

// Two stations add lines to one head at once, each from the head as it read it before the other
// wrote: every line still gets a number of its own, and the head counts them all.
TEST_F(DocumentTest, TwoStationsAddingLinesToOneHeadNeverShareANumber) {
  const int32_t id = NewHead("A1").F("RecordId").AsInteger();
  constexpr int kLines = 4;
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    TestHead h(db.get());
    TestLine l(db.get());
    h.Open();
    l.Open();
    h.ActiveDetail(&l);
    if (!h.Findkey({Variant(id)})) return 3;
    together();
    for (int i = 0; i < kLines; ++i) AddLine(l, "V" + std::to_string(station), station + 1.0);
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  TestHead h(db_.get());
  TestLine l(db_.get());
  h.Open();
  l.Open();
  h.ActiveDetail(&l);
  ASSERT_TRUE(h.Findkey({Variant(id)}));
  h.SetDetailRange(true);
  std::vector<uint32_t> numbers;
  for (const auto& [number, quantity] : Lines(l)) numbers.push_back(number);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(h.F("LineCounter").AsInteger(), 2 * kLines);
  EXPECT_EQ(NextNumber(h), 2u * kLines + 1);
  EXPECT_EQ(h.F("Total").AsFloat(), 3.0 * kLines);
}


// A station adds a line to a head another station deleted after it was read: the line is refused
// in words, saying the document was deleted by another user, and nothing is stored.
TEST_F(DocumentTest, ALineForAHeadAnotherStationDeletedIsRefusedInWords) {
  const int32_t id = NewHead("A1").F("RecordId").AsInteger();
  const auto deleted = dir_ / "deleted";
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    TestHead h(db.get());
    TestLine l(db.get());
    h.Open();
    l.Open();
    h.ActiveDetail(&l);
    if (!h.Findkey({Variant(id)})) return 3;
    together();
    if (station == 0) {
      h.Delete();
      testing_company::Touch(deleted);
      return 0;
    }
    if (!testing_company::WaitForFile(deleted, std::chrono::seconds(60))) return 4;
    try {
      AddLine(l, "V", 1.0);
    } catch (const std::exception& e) {
      const bool inWords = std::string(e.what()).find("Skjalinu hefur verið eytt af öðrum notanda.") != std::string::npos;
      if (!inWords) std::fprintf(stderr, "refused with: %s\n", e.what());
      return inWords ? 0 : 1;
    }
    return 2;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  TestLine l(db_.get());
  l.Open();
  l.First();
  EXPECT_TRUE(l.Eof());
}

}  // namespace
}  // namespace zv::testing
