// Field lists: the active list in record order, name look-up, ownership, index lists and the
// cast error.
#include <gtest/gtest.h>

#include "engine/db_error.h"
#include "engine/field_list.h"
#include "tests/engine/field_fixture.h"

namespace zv {
namespace {

using testing::RecordHost;

// Ten fields, F0 to F9, handed over to the list, which frees them; `fields` only points at them.
// The host is declared before the list and therefore outlives it.
struct ListFixture : ::testing::Test {
  RecordHost host{64};
  TzvFieldList list{&host};
  TzvField* fields[10] = {};

  void SetUp() override {
    list.SetUseActiveFieldList(true);
    for (int i = 0; i < 10; ++i) {
      auto* f = new TzvField();
      f->SetFieldName("F" + std::to_string(i));
      f->SetDataSet(&host);
      f->SetInternalDataType(1004);
      // Sizes differ, so a sum reveals which fields are active: F2, F5 and F9 give 3 + 6 + 10 =
      // 19.
      f->SetDataSize(i + 1);
      f->SetFieldNo(i + 1);
      // Must follow SetDataSet, because SetActive on a field without a dataset raises error 10003.
      // Done before Add, it leaves the active list empty at the start.
      f->SetActive(false);
      fields[i] = f;
      list.Add(f);
    }
  }
};

TEST_F(ListFixture, ActivationKeepsTheActiveListInRecordOrder) {
  EXPECT_EQ(list.ActiveCount(), 0);
  // Switched on out of order, so a list that merely appended would give 5, 2, 9.
  for (int i : {5, 2, 9}) fields[i]->SetActive(true);
  ASSERT_EQ(list.ActiveCount(), 3);
  EXPECT_EQ(list.ActiveFields(0), fields[2]);
  EXPECT_EQ(list.ActiveFields(1), fields[5]);
  EXPECT_EQ(list.ActiveFields(2), fields[9]);
  EXPECT_EQ(list.ActiveFieldsDataSize(), 3 + 6 + 10);

  fields[4]->SetActive(false);  // not in the list: nothing changes
  EXPECT_EQ(list.ActiveCount(), 3);
  fields[5]->SetActive(false);
  EXPECT_EQ(list.ActiveFieldsDataSize(), 3 + 10);
  // A field switched on again returns to its place between F2 and F9, not to the end.
  fields[5]->SetActive(true);
  EXPECT_EQ(list.ActiveFields(1), fields[5]);
  EXPECT_EQ(list.ActiveFieldsDataSize(), 3 + 6 + 10);
}

TEST_F(ListFixture, CalculatedFieldsNeverEnterTheActiveList) {
  auto* calc = new TzvField();
  calc->SetFieldName("Calc_");
  calc->SetDataSet(&host);
  calc->SetFieldKind(fkCalculated);
  calc->SetDataSize(4);
  list.Add(calc);
  // Switching off first makes the next call a real change, whatever state the new field began in.
  calc->SetActive(false);
  calc->SetActive(true);
  EXPECT_EQ(list.ActiveCount(), 0);
}

TEST_F(ListFixture, FindFieldFoldsOnlyAsciiLetters) {
  auto* f = new TzvField();
  f->SetFieldName("RecordId");
  list.Add(f);
  auto* g = new TzvField();
  g->SetFieldName("\xC3\xBE" "x");  // þx
  list.Add(g);
  EXPECT_EQ(list.FindField("RECORDID"), f);
  EXPECT_EQ(list.FindField("\xC3\x9E" "X"), nullptr);  // ÞX differs in an Icelandic letter
  // Passing false turns a missing name into a null pointer; without it the same look-up raises
  // error 10030.
  EXPECT_EQ(list.FieldByName("nope", false), nullptr);
  try {
    list.FieldByName("nope");
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10030);
    EXPECT_NE(e.RawText().find("Field not found nope"), std::string::npos);
  }
}

TEST_F(ListFixture, PositionsOutOfRangeRaiseTheCastError) {
  try {
    // The first position past the end, with ten fields at 0 to 9.
    list.Fields(10);
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10007);
    EXPECT_NE(e.RawText().find("Fieldnumber 10 out of range 0-9, index: \"[0] \" (zv Dataversion mismatch)\nIn table: TESTTBL"),
              std::string::npos)
        << e.Message;
  }
  try {
    list.ActiveFields(0);
    FAIL();
  } catch (const EzvDatabaseError& e) {
    // The upper bound is printed as count minus one, so an empty active list reads as 0 to -1,
    // hence the two dashes.
    EXPECT_NE(e.RawText().find("ActiveList:Fieldnumber 0 out of range 0--1"), std::string::npos) << e.RawText();
  }
  // A list without a host still has to build its message, with NOTSET and UNKNOWN in place of the
  // index and table.
  TzvFieldList loose;
  try {
    loose.Fields(0);
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(e.RawText().find("index: \"NOTSET\" (zv Dataversion mismatch)\nIn table: UNKNOWN"), std::string::npos);
  }
}

TEST(FieldList, AnObjectLinkFreesNoFieldAndIndexListsKeepTheirFlags) {
  // Both live on the stack, so a list that deleted them would free memory it does not own.
  TzvField a, b;
  a.SetFieldName("A");
  b.SetFieldName("B");
  {
    TzvFieldList link;
    // Has to be set before Clear or the destructor runs, as either would otherwise treat the
    // fields as owned.
    link.SetIsObjLink(true);
    link.Add(&a);
    link.Add(&b);
    link.Clear();
    EXPECT_EQ(link.Count(), 0);
  }  // a and b still alive: the sanitizer would see a double free otherwise
  TzvIndexList idx;
  for (int i = 0; i < 3; ++i) idx.AddIndex();
  // The two segments carry opposite flags in the first two places, so the checks below pin what an
  // index answers when its segments disagree.
  idx.Add(1, &a, true, false, false);
  idx.Add(1, &b, false, true, false);
  EXPECT_EQ(idx.Index(1).Count(), 2);
  EXPECT_FALSE(idx.IsDuplicate(1));
  EXPECT_TRUE(idx.IsModifiable(1));
  EXPECT_EQ(idx.Index(2).Count(), 0);
  idx.Clear();
  EXPECT_EQ(idx.Count(), 0);
}

}  // namespace
}  // namespace zv
