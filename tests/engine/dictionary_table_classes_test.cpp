// The dictionary table classes on real record files: their own fields without definition files,
// the defaults of a new field setting, its validation, the calculated table file name, and their
// registration.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/dictionary_table_classes.h"
#include "engine/dictionary_tables.h"
#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"

namespace zv::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and an open database with empty dictionary files. Process id and
// test name make up the folder name, so tests running side by side do not share files.
class DictionaryTableTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zv_dicttab_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name; old rows would upset the
    // record counts.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "SYSTEM");
    db_.SetDirectory(dir_.string() + "/");
    db_.SetTableDefPath(dir_.string() + "/");
    // These two values come back as the defaults of a new field setting, so the tests below depend
    // on them.
    db_.SetUserId("JON");
    db_.SetCompany("FYR1");
    db_.Open();
    // The files go into SYSTEM and are made with the database already open, before a test opens
    // its tables.
    for (const TzvTableLayout* l : {&kTableDefLayout, &kFieldDefLayout, &kFieldSetLayout})
      CreateLayoutRecordFile(*l, (dir_ / "SYSTEM" / (std::string(l->PhysicalName) + ".DAT")).string(),
                             db_, true);
  }
  void TearDown() override {
    // The database is closed before its files are deleted.
    db_.Close();
    fs::remove_all(dir_);
  }
  // The result is dereferenced unchecked, so the name must be one the table declares.
  static TzvField& F(TzvTable& t, const char* name) { return *t.FieldByNameZv(name); }

  fs::path dir_;
  TzvDatabase db_;
};

TEST_F(DictionaryTableTest, TablesOpenWithTheirDeclaredFieldsAndOptions) {
  // No .TAB file exists in the folder: the fields come from the declared layouts.
  _TTableTableDef tableDef(&db_);
  _TTableFieldDef fieldDef(&db_);
  _TTableFieldSet fieldSet(&db_);
  tableDef.Open();
  fieldDef.Open();
  fieldSet.Open();
  EXPECT_EQ(tableDef.TableName(), "TABLEDEF.DAT");
  EXPECT_EQ(tableDef.TableID(), 12128);
  EXPECT_NE(tableDef.FieldByNameZv("TableClass"), nullptr);
  EXPECT_EQ(F(fieldDef, "TableId").FieldOptions, foTableIdToName);
  EXPECT_EQ(F(fieldDef, "TypeOfField").FieldOptions, foPerFieldType);
  EXPECT_EQ(F(fieldSet, "TableId").FieldOptions, foTableIdToName);
  EXPECT_EQ(F(fieldSet, "Company").Viewid, 12036);
  EXPECT_EQ(F(fieldSet, "User").Viewid, 12035);
  EXPECT_EQ(F(fieldSet, "Mandatory").DisplayLabel(), "Skilyrt");
}

TEST_F(DictionaryTableTest, ANewFieldSettingTakesTheDatabasesCompanyAndUser) {
  _TTableFieldSet t(&db_);
  t.Open();
  t.Insert();
  // Both fields are filled by Insert alone, before the test sets anything.
  EXPECT_EQ(F(t, "Company").AsString(), "FYR1");
  EXPECT_EQ(F(t, "User").AsString(), "JON");
  F(t, "TableId").SetAsInteger(8192);
  F(t, "FieldName").SetAsString("Account");
  t.Post();
  // A second table object reads the row back, which shows that the defaults reached the file and
  // not just the first table's record buffer.
  _TTableFieldSet other(&db_);
  other.Open();
  other.First();
  EXPECT_EQ(F(other, "Company").AsString(), "FYR1");
  EXPECT_EQ(F(other, "User").AsString(), "JON");
  EXPECT_EQ(F(other, "FieldName").AsString(), "Account");
}

TEST_F(DictionaryTableTest, AFieldSettingNeedsItsFieldName) {
  _TTableFieldSet t(&db_);
  t.Open();
  // A name of blanks counts as missing, just like an empty one.
  for (const char* name : {"", "   "}) {
    t.Insert();
    F(t, "TableId").SetAsInteger(8192);
    F(t, "FieldName").SetAsString(name);
    try {
      t.ValidatePost();
      FAIL() << "posted a setting without a field name";
    } catch (EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, dberr::FieldValueInvalid);
      EXPECT_EQ(e.Field(), &F(t, "FieldName"));
      EXPECT_NE(std::string(e.what()).find("Fylla þarf út Fieldname"), std::string::npos) << e.what();
    }
    // Drops the refused row, so the next round starts clean and the count below stays 0.
    t.Cancel();
  }
  EXPECT_EQ(t.RecordCount(), 0);

  // Gathered rather than raised when the database shows validation messages.
  std::vector<std::vector<std::string>> shown;
  db_.OnShowValidateErrorEvent = [&](TDataSet*, const std::vector<std::string>& lines) { shown.push_back(lines); };
  t.Insert();
  // Validation still throws with a handler set, so the row is not accepted. The messages arrive in
  // one call as a list of lines, of which the last is checked.
  EXPECT_ANY_THROW(t.Validate(nullptr));
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_FALSE(shown[0].empty());
  EXPECT_NE(shown[0].back().find("Fylla þarf út Fieldname"), std::string::npos);
  t.Cancel();
}

TEST_F(DictionaryTableTest, FieldRowsShowTheirTablesFileName) {
  _TTableFieldDef t(&db_);
  t.Open();
  struct Case {
    int tableId;
    const char* fileName;
  };
  for (const Case& c : {Case{12036, "COMPANY.DAT"}, Case{12129, "FIELDDEF.DAT"}}) {
    t.Insert();
    F(t, "TableId").SetAsInteger(c.tableId);
    F(t, "FieldName").SetAsString("RecordId");
    t.Post();
    // The test never sets TableFilename; it follows from TableId, so 12036 gives COMPANY.DAT.
    EXPECT_EQ(F(t, "TableFilename").AsString(), c.fileName);
  }
  t.First();
  // Which row comes first depends on the table's order, so the expected name is worked out from
  // that row's own TableId.
  EXPECT_EQ(F(t, "TableFilename").AsString(), IdTableConsToFileName(F(t, "TableId").AsInteger(), ".DAT"));
}

TEST_F(DictionaryTableTest, TheRegistryOpensTheDictionaryTablesById) {
  // Has to run before the lookups below, which go through the registry.
  InstallTableRegistryHooks();
  // Compares addresses: the registry hands out the one class object, not an equal copy.
  EXPECT_EQ(GetzvTableClassFromId(12128), &k_TTableTableDefClass);
  EXPECT_EQ(GetzvTableClassFromId(12129), &k_TTableFieldDefClass);
  EXPECT_EQ(GetzvTableClassFromName("FIELDSET.DAT"), &k_TTableFieldSetClass);
  // The caller owns the new table. It knows its file name without being given a database or being
  // opened.
  std::unique_ptr<TzvTable> t = k_TTableFieldSetClass.Create();
  EXPECT_EQ(t->TableName(), "FIELDSET.DAT");
}

}  // namespace
}  // namespace zv::testing
