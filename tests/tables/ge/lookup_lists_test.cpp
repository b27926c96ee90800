// Sorting records in memory, pick lists of group fields, the distinct values of fields (which leave
// the shared table reading whole records again) and the tokens of a text template.
#include "tables/ge/lookup_lists.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/general_records.h"
#include "tables/ge/ge_groups.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

class LookupLists : public GeTableTest {
protected:
  void AddValue(const char* text, double number) {
    _TTableGeMisc m(db_.get());
    m.Open();
    m.Insert();
    m.Obj().TableId->SetAsInteger(8448);
    m.Obj().HeadRecordId->SetAsInteger(1);
    m.Obj().SequenceNumber->SetAsInteger(++sequence_);
    m.Obj().TheString1->SetAsString(text);
    m.Obj().TheDouble->SetAsFloat(number);
    m.Post();
  }
  int sequence_ = 0;
};

TEST_F(LookupLists, FloatsSortByTheirValues) {
  _TTableGeMisc m(db_.get());
  m.Open();
  EXPECT_TRUE(Sort(m, m.Obj().TheDouble, nullptr, nullptr).empty());
  AddValue("b", 1.8);
  AddValue("a", 0.5);
  AddValue("c", 1.2);
  m.Refresh();
  std::vector<std::string> order;
  for (const TzvSortedRecord& r : Sort(m, m.Obj().TheDouble, m.Obj().TheString1, nullptr)) {
    m.GotoBookmark(zvBookmarkToTBookmark(TzvTableBookmark{r.Bookmark}));
    order.push_back(m.Obj().TheString1->AsString());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "b"}));
}

// Values a little apart in a long chain: whatever counts as equal, no record may come before one
// that is more than a half smaller.
TEST_F(LookupLists, AChainOfCloseFloatsNeverPutsALargerOneBeforeASmaller) {
  for (double v : {3.0, 3.3, 1.8, 4.2, 3.9, 1.2, 3.6, 2.1, 1.5, 0.3, 2.7, 0.0, 0.6, 2.4, 0.9, 4.5, 4.8})
    AddValue("x", v);
  _TTableGeMisc m(db_.get());
  m.Open();
  std::vector<double> order;
  for (const TzvSortedRecord& r : Sort(m, m.Obj().TheDouble, nullptr, nullptr)) {
    m.GotoBookmark(zvBookmarkToTBookmark(TzvTableBookmark{r.Bookmark}));
    order.push_back(m.Obj().TheDouble->AsFloat());
  }
  ASSERT_EQ(order.size(), 17u);
  for (size_t i = 0; i < order.size(); ++i)
    for (size_t j = i + 1; j < order.size(); ++j)
      ASSERT_GE(order[j], order[i] - 0.5) << "position " << i << " holds " << order[i] << ", position " << j
                                          << " holds " << order[j];
}

TEST_F(LookupLists, AGroupFieldListsTheGroupsOfItsType) {
  _TTableGeGroups g(db_.get());
  g.Open();
  for (int type : {5, 6}) {
    g.Insert();
    g.Obj().GroupType->SetAsInteger(type);
    g.Obj().Group->SetAsString(type == 5 ? "A" : "B");
    g.Obj().Description->SetAsString("Flokkur");
    g.Obj().Color->SetAsInteger(255);
    g.Post();
  }
  _TTableGeMisc m(db_.get());
  m.Open();
  m.Obj().TheString2->Viewid = 10336;
  m.Obj().TheString2->SubViewid = 5;
  std::vector<TzvLookupListEntry> list;
  ASSERT_TRUE(db_->OnGetLookupList);  // the database's hook is wired
  db_->OnGetLookupList(&m, m.Obj().TheString2, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Text, ";");
  EXPECT_EQ(list[0].Value, 0x1FFFFFFF);
  EXPECT_EQ(list[1].Text, "A;Flokkur");
  EXPECT_EQ(list[1].Value, 255);
  db_->OnGetLookupList(&m, m.Obj().TheString1, list);
  EXPECT_TRUE(list.empty());
}

TEST_F(LookupLists, AnActivityLinkOffersTheKindsOneToEight) {
  _TTableGeActivityLink links(db_.get());
  links.Open();
  std::vector<TzvLookupListEntry> list;
  GetLookupList(*db_, links, *links.FieldByNameZv("ActivityLinkType"), list);
  ASSERT_EQ(list.size(), 8u);
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].Value, static_cast<int32_t>(i + 1));
    EXPECT_FALSE(list[i].Text.empty());
  }
  EXPECT_EQ(list[0].Text, "Skuldunautar");
}

// A shared table left reading only some fields would write the others blank at its next edit.
TEST_F(LookupLists, DistinctValuesLeaveTheSharedTableReadingWholeRecords) {
  AddValue("Reykjavík", 1);
  AddValue("Akureyri", 2);
  AddValue("Reykjavík", 3);
  std::vector<std::vector<std::string>> lists;
  GetItemsLookup(*db_, &k_TTableGeMiscClass, 1, {}, {}, {"TheString1"}, lists);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0], (std::vector<std::string>{"Reykjavík", "Akureyri"}));
  TzvTable& shared = *db_->ReturnTable(&k_TTableGeMiscClass);
  EXPECT_TRUE(shared.AllFields());
  EXPECT_THROW(GetItemsLookup(*db_, &k_TTableGeMiscClass, 1, {}, {}, {"TheString1", "NoSuchField"}, lists),
               Exception);
  EXPECT_TRUE(shared.AllFields());
  shared.First();
  EXPECT_DOUBLE_EQ(shared.FieldByNameZv("TheDouble")->AsFloat(), 1);
}

TEST_F(LookupLists, TokensAreReplacedOnceWithoutRegardToCase) {
  EXPECT_EQ(ReplaceStringToken(*db_, "", "1234", "Viðgerð", "Reikn. <r> <txt> <R>"), "Reikn. 1234 Viðgerð <R>");
}

// A vendor that is missing names nobody: not the vendor a text was made for before.
TEST_F(LookupLists, VendorTokensNameTheVendorOrNobody) {
  {
    _TTableAPVendor v(db_.get());
    v.Open();
    v.Insert();
    v.Obj().Number->SetAsString("500");
    v.Obj().Name->SetAsString("Bílaverk ehf.");
    v.Post();
  }
  EXPECT_EQ(ReplaceStringToken(*db_, "500", "1", "", "<N>|<L>"), "Bílaverk ehf.|500");
  EXPECT_EQ(ReplaceStringToken(*db_, "999", "1", "", "<N>|<L>"), "|");
}

}  // namespace
}  // namespace zv::testing
