// Collection letters: a head goes with its own lines (posted with posted ones), shows its
// customer's person columns, and a line reads its own ledger entry or fails.
#include "tables/ar/ar_collections.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/crm_person.h"
#include "tests/tables/ar/crm_fixture.h"

namespace zv::testing {
namespace {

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
    t.SkipRefreshHead = true;
    t.Open();
    t.Insert();
    t.Obj().HeadId->SetAsInteger(head);
    t.Obj().Customer->SetAsString("17");
    t.Obj().ARTransactionRecordId->SetAsInteger(entry);
    t.Post();
  }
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
  for (int i = 0; i < 2; ++i) {
    AddLine<_TTableARCollectionLine>(open);
    AddLine<_TTableARPostedCollectionLine>(posted);
  }
  // Both files number their heads from 1: the posted lines share the unposted head's id.
  ASSERT_EQ(open, posted);
  {
    _TTableARCollection heads(db_.get());
    heads.Open();
    ASSERT_TRUE(heads.Findkey({Variant(open)}));
    heads.Delete();
  }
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
  heads.CRMPerson().SetActive(true);
  heads.First();
  EXPECT_EQ(heads.FieldByNameZv("Name")->AsString(), "Skuldari hf.");
}

TEST_F(ARCollections, ALineReadsItsOwnEntryAndFailsWhenItIsGone) {
  const int32_t first = Entry(100);
  const int32_t second = Entry(250);
  const int32_t head = Letter<_TTableARCollection>("17");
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
    _TTableARTrans t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(first)}));
    t.Delete();
  }
  lines.First();
  try {
    lines.GetARTransObj();
    ADD_FAILURE() << "a deleted entry was answered";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Error _TTableARCollectionLine.GetARTransObj");
  }
}

}  // namespace
}  // namespace zv::testing
