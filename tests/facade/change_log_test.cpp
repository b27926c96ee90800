// The change log the facade writes for logged tables: nothing for inserts and unchanged edits,
// the old values of changed fields for an edit, every value held for a delete.
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>

#include "dataset/variant.h"
#include "engine/dictionary_table_classes.h"
#include "engine/table_field_manager.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "tables/ge/calendar_types.h"
#include "tables/ge/change_log.h"
#include "tables/ge/change_log_writer.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/forms_tasks.h"
#include "tests/facade/facade_fixture.h"
#include "tests/support/outside_letters.h"

namespace zv {
namespace {

class ChangeLog : public FacadeFixture {
protected:
  struct Entry {
    int32_t TableId, Method, EntryRecordID;
    std::string EntryID, EntryName, Xml;
  };
  std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    _TTableGeChangeHead head(db_.get());
    _TTableGeChangeLine line(db_.get());
    head.Open();
    line.Open();
    for (head.First(); !head.Eof(); head.Next()) {
      GEChangeHeadObject& h = head.Obj();
      Entry e{h.TableId->AsInteger(), h.Method->AsInteger(), h.EntryRecordID->AsInteger(),
              h.EntryID->AsString(), h.EntryName->AsString(), ""};
      Variant id(h.RecordId->AsInteger());
      line.SetRange({id}, {id});
      for (line.First(); !line.Eof(); line.Next()) e.Xml += line.Obj().TheMemo->AsString();
      entries.push_back(e);
    }
    return entries;
  }
  void TearDown() override {
    UnpinClock();
    FacadeFixture::TearDown();
  }
};

TEST_F(ChangeLog, EditsLogOldValuesOfChangedFieldsAndDeletesEveryValueHeld) {
  PinClock(EncodeDateTime(2026, 3, 4, 5, 6, 7, 89));
  _TTableGeControlNumbers t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Key->SetAsString("VAKT & <B>");
  t.Obj().Number->SetAsInteger(7);
  t.Obj().FloatNumber->SetAsFloat(2.5);
  t.Post();
  EXPECT_TRUE(Entries().empty()) << "an insert is not logged";

  t.Edit();
  t.Post();
  EXPECT_TRUE(Entries().empty()) << "an unchanged edit is not logged";

  t.Edit();
  t.Obj().Number->SetAsInteger(8);
  t.Obj().FloatNumber->SetAsFloat(-0.125);
  t.Post();
  std::vector<Entry> e = Entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].TableId, IDTABLEGECONTROLNUMBERS);
  EXPECT_EQ(e[0].Method, 0);
  EXPECT_EQ(e[0].EntryID, "VAKT & <B>");
  EXPECT_EQ(e[0].EntryName, "");
  EXPECT_EQ(e[0].EntryRecordID, 1);
  EXPECT_EQ(e[0].Xml, "<GECTRLN.DAT><Number>7</Number><FloatNumber>2.5</FloatNumber></GECTRLN.DAT>\r\n");

  t.Delete();
  e = Entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].Method, 1);
  EXPECT_EQ(e[1].EntryID, "VAKT & <B>");
  EXPECT_EQ(e[1].Xml,
            "<GECTRLN.DAT><RecordId>1</RecordId><RecordCreator>jon</RecordCreator>"
            "<RecordCreated>2026-03-04T05:06:07.089Z</RecordCreated><RecordModifier>jon</RecordModifier>"
            "<RecordModified>2026-03-04T05:06:07.089Z</RecordModified><Key>VAKT &amp; &lt;B&gt;</Key>"
            "<Number>8</Number><FloatNumber>-0.125</FloatNumber></GECTRLN.DAT>\r\n");
}

TEST_F(ChangeLog, WithoutTheKeyFieldTheDefaultSearchKeysByRecordId) {
  _TTableGeControlStrings t(db_.get());
  t.ChangeLogEntryIDField.clear();
  t.ChangeLogEntryNameField = "Comment";
  t.Open();
  t.Insert();
  t.Obj().Key->SetAsString("A");
  t.Obj().Comment->SetAsString("Athugasemd");
  t.Post();
  t.Edit();
  t.Obj().Text->SetAsString("nýtt");
  t.Post();
  t.ChangeLogSkipDelete = true;
  t.Delete();
  std::vector<Entry> e = Entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].EntryID, "1");
  EXPECT_EQ(e[0].EntryName, "Athugasemd");
  EXPECT_EQ(e[0].Xml, "<GECTRLS.DAT><Text></Text></GECTRLS.DAT>\r\n");
}

TEST_F(ChangeLog, HeadShowsTheFileAndDisplayNameOfItsTable) {
  // Display names come from the installation's dictionary through the process's manager.
  {
    _TTableTableDef tableDef(db_.get());
    tableDef.Open();
    tableDef.Insert();
    tableDef.FieldByNameZv("TableId")->SetAsInteger(IDTABLEGLTRANSACTIONS);
    tableDef.FieldByNameZv("TableName")->SetAsString("GLTRANS");
    tableDef.FieldByNameZv("DisplayName")->SetAsString("Fjárhagsfærslur");
    tableDef.Post();
  }
  TTableFieldManager dictionary(dir_.string() + "/DATA/", false);
  InstallProcessTableFieldManager(&dictionary);
  struct Uninstall {
    ~Uninstall() { InstallProcessTableFieldManager(nullptr); }
  } uninstall;
  _TTableGeChangeHead head(db_.get());
  head.Open();
  struct Case {
    int32_t TableId;
    std::string FileName, DisplayName;
  } cases[] = {
      {0, "", ""},
      {IDTABLEGLTRANSACTIONS, "GLTRANS.DAT", "Fjárhagsfærslur"},
      // The registry's not-found text, as far as the 31-byte field holds it.
      {99999, "IdTableConsToFileName - IdTabl", ""},
  };
  for (const Case& c : cases) {
    head.Insert();
    head.Obj().TableId->SetAsInteger(c.TableId);
    head.Post();
    head.Refresh();
    EXPECT_EQ(head.FieldByNameZv("tablefilename")->AsString(), c.FileName) << c.TableId;
    EXPECT_EQ(head.FieldByNameZv("TableDisplayName")->AsString(), c.DisplayName) << c.TableId;
  }
}

// Every kind of field logs its old value in its own form through an edit: stamps and date-times
// as XML Schema writes them, dates and times of day by their calendar, never their stored bytes.
TEST_F(ChangeLog, AnEditLogsEveryKindOfFieldInItsOwnForm) {
  PinClock(EncodeDateTime(2026, 3, 4, 5, 6, 7, 89));
  _TTableGeTasks tasks(db_.get());
  tasks.Open();
  tasks.Insert();
  GeTasksObject& o = tasks.Obj();
  o.TaskType->SetAsInteger(1);
  o.Status->SetAsInteger(1);
  o.Description->SetAsString("Verk");
  o.Recurring->SetAsBoolean(false);
  o.RecurringInterval->SetAsInteger(5);
  o.StartTime->SetAsDateTime(EncodeDateTime(2026, 1, 2, 3, 4, 5, 600));
  o.RunTime->SetAsDateTime(EncodeTime(14, 30, 15, 0));
  tasks.Post();

  struct Case {
    std::function<void()> Change;
    const char* Xml;  // the field's element in the entry
  } cases[] = {
      {[&] { o.RecordModified->SetAsDateTime(EncodeDateTime(2026, 5, 6, 7, 8, 9, 0)); },
       "<RecordModified>2026-03-04T05:06:07.089Z</RecordModified>"},
      {[&] { o.StartTime->SetAsDateTime(EncodeDateTime(2027, 1, 1, 0, 0, 0, 0)); },
       "<StartTime>2026-01-02T03:04:05.600Z</StartTime>"},
      {[&] { o.RunTime->SetAsDateTime(EncodeTime(8, 0, 0, 0)); }, "<RunTime>14:30:15</RunTime>"},
      {[&] { o.Recurring->SetAsBoolean(true); }, "<Recurring>false</Recurring>"},
      {[&] { o.Status->SetAsInteger(2); }, "<Status>1</Status>"},
      {[&] { o.RecurringInterval->SetAsInteger(6); }, "<RecurringInterval>5</RecurringInterval>"},
      {[&] { o.Description->SetAsString("Annað"); }, "<Description>Verk</Description>"},
  };
  for (const Case& c : cases) {
    tasks.Edit();
    c.Change();
    WriteChangeLogEntry(*db_, tasks, _cbDBAUpdate);
    tasks.Cancel();
    std::vector<Entry> e = Entries();
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.back().Xml, std::string("<GETASKS.DAT>") + c.Xml + "</GETASKS.DAT>\r\n");
  }
  const size_t written = Entries().size();
  tasks.Edit();
  WriteChangeLogEntry(*db_, tasks, _cbDBAUpdate);
  tasks.Cancel();
  EXPECT_EQ(Entries().size(), written) << "an edit that changed nothing, stamps included";

  _TTableGeDateTexts dates(db_.get());
  dates.Open();
  dates.Insert();
  dates.Obj().Number->SetAsString("D1");
  dates.Obj().Date->SetAsDateTime(EncodeDate(2026, 12, 24));
  dates.Post();
  dates.Edit();
  dates.Obj().Date->SetAsDateTime(EncodeDate(2026, 12, 31));
  WriteChangeLogEntry(*db_, dates, _cbDBAUpdate);
  dates.Cancel();
  EXPECT_EQ(Entries().back().Xml, "<GEDATETX.DAT><Date>24.12.2026</Date></GEDATETX.DAT>\r\n");
}

// Another user changed the record after this one read it: this one's edit is refused and leaves
// no entry; after a fresh read its edit logs the values the other user wrote, not the stale ones.
TEST_F(ChangeLog, AStaleEditLeavesNoEntryAndTheFreshOneLogsWhatItReplaced) {
  _TTableGeControlNumbers mine(db_.get());
  mine.Open();
  mine.Insert();
  mine.Obj().Key->SetAsString("VAKT");
  mine.Obj().Number->SetAsInteger(7);
  mine.Post();
  auto other = Connect("anna");
  {
    _TTableGeControlNumbers theirs(other.get());
    theirs.Open();
    theirs.SetIndexNumber(1);
    ASSERT_TRUE(theirs.Findkey({Variant(std::string("VAKT"))}));
    theirs.Edit();
    theirs.Obj().Number->SetAsInteger(8);
    theirs.Post();
  }
  EXPECT_ANY_THROW(mine.Edit());
  EXPECT_EQ(mine.State(), dsBrowse);
  ASSERT_EQ(Entries().size(), 1u);
  mine.SetIndexNumber(1);
  ASSERT_TRUE(mine.Findkey({Variant(std::string("VAKT"))}));
  mine.Edit();
  mine.Obj().Number->SetAsInteger(9);
  mine.Post();
  std::vector<Entry> e = Entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].Xml, "<GECTRLN.DAT><Number>7</Number></GECTRLN.DAT>\r\n");
  EXPECT_EQ(e[1].Xml, "<GECTRLN.DAT><Number>8</Number></GECTRLN.DAT>\r\n");
}

// An entry longer than one line's piece is kept in lines of 2,000 characters (not bytes), a letter
// of two bytes never split, and reads back whole when the lines are joined.
TEST_F(ChangeLog, ALongEntryIsCutIntoWholeLettersAndReadsBackWhole) {
  _TTableGeControlStrings t(db_.get());
  t.Open();
  t.Insert();
  // The second line begins inside the run of two-byte letters after the ampersands.
  std::string comment = "þþþþþ" + std::string(54, '&');
  for (int i = 0; i < 21; ++i) comment += "þ";
  t.Obj().Key->SetAsString(std::string(40, '&'));
  t.Obj().Text->SetAsString(std::string(255, '&'));
  t.Obj().Comment->SetAsString(comment);
  t.Post();
  t.Delete();
  std::vector<Entry> e = Entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_TRUE(IsValidUtf8(e[0].Xml));
  EXPECT_NE(e[0].Xml.find("<Comment>" + ReplaceString(comment, "&", "&amp;") + "</Comment></GECTRLS.DAT>\r\n"),
            std::string::npos)
      << e[0].Xml;
  _TTableGeChangeLine line(db_.get());
  line.Open();
  std::vector<std::string> pieces;
  for (line.First(); !line.Eof(); line.Next()) pieces.push_back(line.Obj().TheMemo->AsString());
  ASSERT_EQ(pieces.size(), 2u) << e[0].Xml;
  EXPECT_EQ(Utf8Length(pieces[0]), 2000u);
  EXPECT_TRUE(IsValidUtf8(pieces[0]));
  EXPECT_TRUE(IsValidUtf8(pieces[1]));
  EXPECT_EQ(pieces[1].rfind("þþ", 0), 0u) << pieces[1];
}

// The entry keeps every character of the old value, read back by any XML reader as it was given
// (a carriage return included); a value holding a character no XML document carries writes no
// entry at all, and the record's own post goes ahead.
TEST_F(ChangeLog, AnEntryKeepsEveryCharacterOfTheValueOrIsNotWritten) {
  _TTableGeControlStrings t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Key->SetAsString("LETTERS");
  t.Post();
  for (const test::TOutsideLetters& letters : test::OutsideLetters()) {
    SCOPED_TRACE(letters.Name);
    t.Edit();
    try {
      t.Obj().Text->SetAsString(letters.Text);
    } catch (const Exception&) {
      t.Cancel();  // refused at the field in words: it never reaches the log
      continue;
    }
    t.Post();
    const size_t before = Entries().size();
    t.Edit();
    t.Obj().Text->SetAsString("x");
    t.Post();
    EXPECT_EQ(t.Obj().Text->AsString(), "x") << "the record's post goes ahead";
    const std::vector<Entry> e = Entries();
    if (!letters.XmlCarries) {
      EXPECT_EQ(e.size(), before) << e.back().Xml;
      continue;
    }
    ASSERT_EQ(e.size(), before + 1);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(e.back().Xml.c_str())) << e.back().Xml;
    EXPECT_EQ(std::string(doc.first_child().child("Text").text().get()), letters.Text) << e.back().Xml;
  }
}

}  // namespace
}  // namespace zv
