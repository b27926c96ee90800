// TzvTable's field access by record offset and number, the group switches for active and
// read-only fields, the table's own tag field, and the outside-database link that inserts, edits
// and deletes pass through.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/external_database.h"
#include "tests/engine/zv_table_fixture.h"

namespace zv::testing {
namespace {

using FieldAccessTest = TableTest;

TEST_F(FieldAccessTest, FieldsByRecordOffsetAndNumber) {
  TzvTable& t = OpenTable();
  struct Case {
    int offset;
    const char* name;  // none: no field starts there
  };
  // RecordId 0-3, HeadId 4-7, Name 8-28, Amount 29-36.
  const Case cases[] = {{0, "RecordId"}, {4, "HeadId"}, {8, "Name"}, {29, "Amount"}, {9, nullptr}, {37, nullptr}};
  for (const Case& c : cases) {
    TzvField* f = t.FieldByRecordOffset(c.offset);
    if (c.name) {
      ASSERT_NE(f, nullptr) << c.offset;
      EXPECT_EQ(f->FieldName(), c.name);
    } else {
      EXPECT_EQ(f, nullptr) << c.offset;
    }
  }
  EXPECT_EQ(t.FieldNumber(F(t, "Name")), 2);
  // A calculated field has no record position: its place among all the table's fields.
  EXPECT_EQ(t.FieldNumber(F(t, "TableIdField")), 4);
  TzvField stray;
  EXPECT_EQ(t.FieldNumber(stray), -1);
}

TEST_F(FieldAccessTest, FieldsSwitchedOnOffAndReadOnlyAsAGroup) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 1, "Anna", 5);
  t.First();

  t.SetFieldsReadOnly(true);
  t.Edit();
  EXPECT_THROW(F(t, "Name").SetAsString("Bjarni"), EzvDatabaseError);
  t.Cancel();
  t.SetFieldsReadOnly(false);
  t.Edit();
  F(t, "Name").SetAsString("Bjarni");
  t.Post();
  EXPECT_EQ(F(t, "Name").AsString(), "Bjarni");

  TzvField& tableId = F(t, "TableIdField");
  TzvField& bookmark = F(t, "Bookmark");
  t.ActivateAllCalcFields(false, false);
  EXPECT_FALSE(tableId.Active());
  EXPECT_FALSE(bookmark.Active());
  EXPECT_TRUE(F(t, "Name").Active());  // data fields are left alone
  bookmark.RecordModifiedOnChange = true;
  t.ActivateAllCalcFields(true, true);
  EXPECT_TRUE(bookmark.Active());
  EXPECT_FALSE(tableId.Active());

  F(t, "Amount").SetActive(false);
  t.ActivateAllFields();
  EXPECT_TRUE(F(t, "Amount").Active());
  EXPECT_TRUE(tableId.Active());
}

TEST_F(FieldAccessTest, EveryTableHasItsTagField) {
  TzvTable& t = NewTable();
  TzvField* tag = t.TagField();
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->FieldName(), "Tagfield_Dummy");
  EXPECT_EQ(tag->DataSize(), 51);
  EXPECT_EQ(tag->InternalFieldKind(), ifkBuffer);
  EXPECT_EQ(tag->ReadBytes(), std::vector<uint8_t>(51, 0));
  t.Open();
  EXPECT_EQ(t.FindField("Tagfield_Dummy"), nullptr);  // no field of the record
}

// Remembers what the table passed on: the state of the write, a delete, and the record's name.
struct Passed {
  TDataSetState state;
  bool isDelete;
  std::string name;
};

class RecordingLink : public TzvExternalDatabase {
public:
  explicit RecordingLink(std::vector<Passed>& log) : log_(log) {}
  void InsertEditDelete(TzvTable& table, bool isDelete) override {
    log_.push_back({table.PostState(), isDelete, table.FieldByNameZv("Name")->AsString()});
  }

private:
  std::vector<Passed>& log_;
};

// A table class that mirrors its records to an outside database.
class MirroredTable : public TzvTable {
public:
  using TzvTable::TzvTable;
  std::vector<Passed> log;
  int created = 0;

protected:
  std::unique_ptr<TzvExternalDatabase> CreateExternalDatabase(
      std::unique_ptr<TzvExternalDatabase> current) override {
    if (!current) {
      ++created;
      current = std::make_unique<RecordingLink>(log);
    }
    return current;
  }
};

TEST_F(FieldAccessTest, InsertsEditsAndDeletesPassToTheOutsideDatabase) {
  TzvTable& plain = OpenTable();
  EXPECT_EQ(plain.GetExternalDatabase(), nullptr);  // no table class hands out a link
  AddLine(plain, 9, 1, "Eftir", 1);

  MirroredTable t(&db_);
  t.SetTableName("ZVLINES.DAT");
  t.SetDirectory(dir_.string());
  t.Open();
  AddLine(t, 1, 1, "Anna", 5);
  t.First();
  t.Edit();
  F(t, "Name").SetAsString("Anna B");
  t.Post();
  t.Delete();
  ASSERT_EQ(t.log.size(), 3u);
  EXPECT_EQ(t.log[0].state, dsInsert);
  EXPECT_FALSE(t.log[0].isDelete);
  EXPECT_EQ(t.log[0].name, "Anna");
  EXPECT_EQ(t.log[1].state, dsEdit);
  EXPECT_EQ(t.log[1].name, "Anna B");
  EXPECT_TRUE(t.log[2].isDelete);
  EXPECT_EQ(t.created, 1);  // the link is made once and kept
  EXPECT_NE(t.GetExternalDatabase(), nullptr);
  EXPECT_EQ(t.RecordCount(), 1);  // the plain table's record, written before the link existed
}

}  // namespace
}  // namespace zv::testing
