// Collection letters: a head goes with its own lines (posted with posted ones), shows its
// customer's person columns, and a line reads its own ledger entry or fails.
#include "tables/ar/ar_collections.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/crm_person.h"
#include "tests/tables/ar/crm_fixture.h"

namespace zv::testing {
namespace {

// Stores collection letters, open and posted, and checks what deleting a head, showing a head,
// reading a line's ledger entry and copying a letter do to the stored rows. The helpers feed one
// another: a ledger entry's record id goes into a line, and so does the record id of the head it
// belongs to, so entries and heads are stored before lines. The helpers use their own table
// objects on the shared db_, so a test sees their rows only through tables it opens itself.
class ARCollections : public CrmTest {
protected:
  template <class Head>
  int32_t Letter(const std::string& customer) {
    return Add<Head>({{"Customer", customer}});
  }
  // A line stored on its own, as the letters' run writes them.
  template <class Line>
  void AddLine(int32_t head, int32_t entry = 0) {
    Line t(db_.get());
    // Only the head's id is known here and no head table is attached, so the line must be posted
    // without touching a head.
    t.SkipRefreshHead = true;
    t.Open();
    t.Insert();
    t.Obj().HeadId->SetAsInteger(head);
    t.Obj().Customer->SetAsString("17");
    t.Obj().ARTransactionRecordId->SetAsInteger(entry);
    t.Post();
  }
  // Posts one ledger entry of customer 17 and answers its record id, read after the post from the
  // row the table still stands on.
  int32_t Entry(double amount) {
    _TTableARTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Customer->SetAsString("17");
    t.Obj().Amount->SetAsFloat(amount);
    t.PostWithoutBalance();
    return t.Obj().RecordId->AsInteger();
  }
};

TEST_F(ARCollections, AHeadGoesWithItsOwnLinesOnly) {
  const int32_t open = Letter<_TTableARCollection>("17");
  const int32_t posted = Letter<_TTableARPostedCollection>("17");
  // Leaves two open and two posted lines, all four under one head id.
  for (int i = 0; i < 2; ++i) {
    AddLine<_TTableARCollectionLine>(open);
    AddLine<_TTableARPostedCollectionLine>(posted);
  }
  // Both files number their heads from 1: the posted lines share the unposted head's id.
  ASSERT_EQ(open, posted);
  {
    // No index is chosen, so the search by record id relies on the one the table opens with. The
    // block ends this object before the posted heads are opened under the same name.
    _TTableARCollection heads(db_.get());
    heads.Open();
    ASSERT_TRUE(heads.Findkey({Variant(open)}));
    heads.Delete();
  }
  // A delete that went by head id across both files would leave 0 posted lines here instead of 2.
  EXPECT_EQ(Count<_TTableARCollectionLine>(), 0);
  EXPECT_EQ(Count<_TTableARPostedCollectionLine>(), 2);
  _TTableARPostedCollection heads(db_.get());
  heads.Open();
  ASSERT_TRUE(heads.Findkey({Variant(posted)}));
  heads.Delete();
  EXPECT_EQ(Count<_TTableARPostedCollectionLine>(), 0);
  EXPECT_EQ(Count<_TTableARCollection>(), 0);
}

TEST_F(ARCollections, AHeadShowsItsCustomer) {
  {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString("17");
    c.Obj().Name->SetAsString("Skuldari hf.");
    c.Post();
  }
  Letter<_TTableARCollection>("17");
  _TTableARCollection heads(db_.get());
  heads.Open();
  // The person columns are switched on before First, so the row is read with them active. The
  // letter was given only the number 17, so the name has to come from the customer row.
  heads.CRMPerson().SetActive(true);
  heads.First();
  EXPECT_EQ(heads.FieldByNameZv("Name")->AsString(), "Skuldari hf.");
}

TEST_F(ARCollections, ALineReadsItsOwnEntryAndFailsWhenItIsGone) {
  const int32_t first = Entry(100);
  const int32_t second = Entry(250);
  const int32_t head = Letter<_TTableARCollection>("17");
  // The amounts 100 and 250 differ, so a line that read its neighbour's entry would be noticed.
  for (int32_t e : {first, second})
    AddLine<_TTableARCollectionLine>(head, e);
  _TTableARCollectionLine lines(db_.get());
  EXPECT_THROW(lines.GetARTransObj(), Exception) << "the ledger opens with the lines";
  lines.Open();
  lines.First();
  EXPECT_DOUBLE_EQ(lines.GetARTransObj().Amount->AsFloat(), 100);
  lines.Next();
  EXPECT_DOUBLE_EQ(lines.GetARTransObj().Amount->AsFloat(), 250);
  {
    // The entry is deleted through another table object while lines stays open, so an answer kept
    // from the earlier read would show up below as a missing failure.
    _TTableARTrans t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(first)}));
    t.Delete();
  }
  lines.First();
  // A try block instead of EXPECT_THROW, because the wording of the error is checked as well as
  // its type.
  try {
    lines.GetARTransObj();
    ADD_FAILURE() << "a deleted entry was answered";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Error _TTableARCollectionLine.GetARTransObj");
  }
}

TEST_F(ARCollections, ALetterCopiedWithItsLinesIsANewLetterOfTheCopysCustomer) {
  const int32_t source = Letter<_TTableARCollection>("17");
  AddLine<_TTableARCollectionLine>(source, 41);
  AddLine<_TTableARCollectionLine>(source, 42);
  _TTableARCollection heads(db_.get());
  _TTableARCollectionLine lines(db_.get());
  heads.Open();
  lines.Open();
  // With heads as master, a walk over lines meets only the rows of the head that heads stands on.
  // That is why the last loop collects two rows although the file then holds four.
  lines.ActiveMaster(&heads);
  _TTableARCollection from(db_.get());
  from.Open();
  ASSERT_TRUE(from.Findkey({Variant(source)}));
  heads.Insert();
  heads.AssignValues(from, -1);
  // Set by hand so that the reset has something to clear: 2 must become 0, which makes 1 the next
  // sequence number.
  heads.Obj().LineCounter->SetAsInteger(2);
  heads.ClearHeadForInsertLines();
  EXPECT_EQ(heads.Obj().LineCounter->AsInteger(), 0);
  EXPECT_EQ(heads.LineNextSeqNumber(), 1u);
  // The customer changes after the values were copied, so the lines below can only get 18 from the
  // new head; their source lines say 17.
  heads.Obj().Customer->SetAsString("18");
  heads.Post();
  const int32_t copy = heads.Obj().RecordId->AsInteger();
  ASSERT_NE(copy, source);
  _TTableARCollectionLine fromLines(db_.get());
  fromLines.Open();
  // The range holds the walk to the source's two lines. The rows inserted inside the loop carry
  // the copy's head id, fall outside it and cannot prolong the loop.
  fromLines.SetRange({Variant(source)}, {Variant(source)});
  for (fromLines.First(); !fromLines.Eof(); fromLines.Next()) {
    lines.Insert();
    // The ledger entry ids 41 and 42 come from the source line, the head id and the customer from
    // the head given as the second argument.
    lines.AssignObjValues(fromLines.Obj(), heads.Obj());
    lines.Post();
  }
  // The counter went from 0 back to 2 through the two line posts alone; heads was not read again
  // in between.
  EXPECT_EQ(heads.Obj().LineCounter->AsInteger(), 2);
  std::vector<std::tuple<int32_t, std::string, int32_t>> got;
  for (lines.First(); !lines.Eof(); lines.Next())
    got.emplace_back(lines.Obj().HeadId->AsInteger(), lines.Obj().Customer->AsString(),
                     lines.Obj().ARTransactionRecordId->AsInteger());
  const std::string customer = heads.Obj().Customer->AsString();  // right-justified as stored
  ASSERT_NE(customer, from.Obj().Customer->AsString());
  const std::vector<std::tuple<int32_t, std::string, int32_t>> want{{copy, customer, 41}, {copy, customer, 42}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(Count<_TTableARCollectionLine>(), 4) << "the source keeps its own lines";
}

}  // namespace
}  // namespace zv::testing
