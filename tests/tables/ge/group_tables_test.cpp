// Data groups, value changes and the scratch input table: a group goes with its members or not
// at all, an edit keeps the stored values as old values, Clear takes one key's rows only.
#include "tables/ge/group_tables.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

class GroupTables : public CompanyTest {
protected:
  int32_t AddGroup(const char* number, int members) {
    _TTableGEGroupHead h(db_.get());
    h.GroupType = 4;
    h.Open();
    h.Insert();
    h.Obj().Number->SetAsString(number);
    h.Post();
    EXPECT_EQ(h.Obj().GroupTypeRecordId->AsInteger(), 4);
    const int32_t id = h.Obj().RecordId->AsInteger();
    _TTableGEGroupLine l(db_.get());
    l.Open();
    for (int i = 0; i < members; ++i) {
      l.Insert();
      l.Obj().HeadId->SetAsInteger(id);
      l.Obj().MemberNumber->SetAsString(std::to_string(i + 1));
      l.Post();
    }
    return id;
  }
  int Rows(TzvTable&& t) {
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(GroupTables, AGroupIsDeletedWithItsMembersOrNotAtAll) {
  const int32_t gone = AddGroup("A", 3);
  const int32_t stays = AddGroup("B", 1);
  _TTableGEGroupHead h(db_.get());
  h.Open();
  ASSERT_TRUE(h.Findkey({Variant(gone)}));
  h.Delete();
  EXPECT_EQ(Rows(_TTableGEGroupHead(db_.get())), 1);
  EXPECT_EQ(Rows(_TTableGEGroupLine(db_.get())), 1);

  // The head vanishes under the object: its delete fails and the member stays.
  ASSERT_TRUE(h.Findkey({Variant(stays)}));
  {
    TzvTable raw(db_.get());
    raw.UseLayout(kGeGroupHeadLayout);
    raw.Open();
    ASSERT_TRUE(raw.Findkey({Variant(stays)}));
    raw.Delete();
  }
  EXPECT_ANY_THROW(h.Delete());
  EXPECT_EQ(Rows(_TTableGEGroupLine(db_.get())), 1);
}

TEST_F(GroupTables, AnEditKeepsTheStoredValuesAsOldValues) {
  _TTableGeValueChange v(db_.get());
  v.Open();
  v.Insert();
  v.Obj().ValueFloat->SetAsFloat(1.5);
  v.Obj().ValueString->SetAsString("fyrst");
  v.Obj().OldValueInteger->SetAsInteger(99);
  v.Post();
  EXPECT_EQ(v.Obj().OldValueInteger->AsInteger(), 99);  // an insert keeps what it was given
  for (auto [value, text] : {std::pair{2.5, "annað"}, std::pair{3.5, "þriðja"}}) {
    const double before = v.Obj().ValueFloat->AsFloat();
    const std::string beforeText = v.Obj().ValueString->AsString();
    v.Edit();
    v.Obj().ValueFloat->SetAsFloat(value);
    v.Obj().ValueString->SetAsString(text);
    v.Post();
    EXPECT_EQ(v.Obj().OldValueFloat->AsFloat(), before);
    EXPECT_EQ(v.Obj().OldValueString->AsString(), beforeText);
    EXPECT_EQ(v.Obj().OldValueInteger->AsInteger(), 0);
  }
}

TEST_F(GroupTables, ClearRemovesTheRowsOfItsOwnKeyOnly) {
  for (const char* key : {"A", "B"}) {
    _TTableGeInpTmp t(db_.get());
    t.fKey = key;
    t.Open();
    int32_t previous = 0;
    for (int i = 0; i < 3; ++i) {
      t.Insert();
      t.Post();
      EXPECT_GT(t.Obj().LineId->AsInteger(), previous);  // numbered within the key
      previous = t.Obj().LineId->AsInteger();
      EXPECT_EQ(t.Obj().Key->AsString(), key);
    }
  }
  _TTableGeInpTmp t(db_.get());
  t.fKey = "A";
  t.Open();
  t.Clear();
  t.SetIndexNumber(2);
  std::vector<std::string> left;
  for (t.First(); !t.Eof(); t.Next()) left.push_back(t.Obj().Key->AsString());
  EXPECT_EQ(left, (std::vector<std::string>{"B", "B", "B"}));
}

}  // namespace
}  // namespace zv::testing
