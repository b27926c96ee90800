// Remembered field values and dated history notes on a fresh installation's company.
#include <gtest/gtest.h>

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "tables/ge/history_tables.h"
#include "tests/facade/facade_fixture.h"

namespace zv {
namespace {

using HistoryTables = FacadeFixture;

TEST_F(HistoryTables, NotesTakeTheTableParentTypeAndKeepLongTexts) {
  _TTableGeHistory notes(db_.get());
  notes.Open();
  // The group field looks up in the groups table, narrowed to sub view 23.
  EXPECT_EQ(notes.Obj().HistoryGroup->Viewid, IDTABLEGEGROUPS);
  EXPECT_EQ(notes.Obj().HistoryGroup->SubViewid, 23);

  // A note fills the record's whole 2,000-byte variable part, Icelandic letters and a line end
  // included (one byte each as stored).
  const std::string longText = std::string(1990, 'a') + "þjóð\r\nÆÐÖz";
  // The long text is 1990 + 4 + 2 + 4 = 2000 characters, which at one byte each is exactly the
  // full size.
  struct Case {
    int ParentType;
    std::string Text;
  } cases[] = {{0, "stutt"}, {2, longText}};
  for (const Case& c : cases) {
    // The parent type is set on the table before Insert, and the new record takes it from there;
    // the test does not fill in that field itself.
    notes.ParentType = c.ParentType;
    notes.Insert();
    notes.Obj().ParentRecordID->SetAsInteger(7);
    notes.Obj().DateFrom->SetAsDateTime(EncodeDate(2026, 12, 1));
    notes.Obj().TheMemo->SetAsString(c.Text);
    notes.Post();
  }
  // Closing and opening again makes the checks read stored rows and not what is left in the record
  // buffer.
  notes.Close();
  notes.Open();
  notes.First();
  for (const Case& c : cases) {
    ASSERT_FALSE(notes.Eof());
    EXPECT_EQ(notes.Obj().ParentType->AsInteger(), c.ParentType);
    // Compared inside EXPECT_TRUE, so a failure shows the parent type instead of printing two
    // texts of 2,000 characters.
    EXPECT_TRUE(notes.Obj().TheMemo->AsString() == c.Text) << c.ParentType;
    notes.Next();
  }
}

TEST_F(HistoryTables, FieldValuesAreKeptPerTableFieldAndUser) {
  _TTableGeTableFieldHistory values(db_.get());
  values.Open();
  // The two rows share table and field name and differ in user and value. Posting both shows that
  // the user is part of what keeps the rows apart.
  for (const char* user : {"jon", "anna"}) {
    values.Insert();
    values.Obj().TableId->SetAsInteger(IDTABLEGLTRANSACTIONS);
    values.Obj().TableRecordFieldName->SetAsString("Text");
    values.Obj().UserID->SetAsString(user);
    values.Obj().StringValue->SetAsString(std::string("Greiðsla ") + user);
    values.Post();
  }
  // jon was inserted first, so finding anna at the front shows that index 1 sorts by user within
  // the same table and field.
  values.SetIndexNumber(1);
  values.First();
  ASSERT_FALSE(values.Eof());
  EXPECT_EQ(values.Obj().UserID->AsString(), "anna");
  EXPECT_EQ(values.Obj().StringValue->AsString(), "Greiðsla anna");
}

}  // namespace
}  // namespace zv
