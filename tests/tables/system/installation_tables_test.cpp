// The installation's menus, languages and reports: the main menu seeds itself and stays, a menu
// names a file of the menu folder and nothing outside it, language rows need a name, and a
// report's stored files go with it.
#include "tables/system/menus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/message_boxes.h"
#include "tables/system/languages.h"
#include "tables/system/reports.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Posts the table's pending row through its rules; the validation message, or "" when stored.
std::string Posted(TzvTable& t) {
  try {
    // Validate comes first so that a broken rule is met before anything is stored. A database
    // error from either step becomes the answer; other exceptions go on to the test.
    t.Validate(nullptr);
    t.Post();
    return {};
  } catch (const EzvDatabaseError& e) {
    // The refused row is still pending; cancelling it lets the caller insert the next one in the
    // same table.
    t.Cancel();
    return e.Message;
  }
}

class InstallationTables : public test::InstallationTest {
protected:
  // Languages and reports lie in the COMMON folder of the country.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // The base runs first, since the folder is made below dir_. Each stream is a temporary that
  // closes at the end of its statement, so the files are written before a table looks for them.
  void SetUp() override {
    InstallationTest::SetUp();
    menuFolder_ = dir_ / "Menu";
    fs::create_directories(menuFolder_);
    std::ofstream(menuFolder_ / "zvMain.Mnu") << "menu";
    std::ofstream(menuFolder_ / "Laun.Mnu") << "menu";
    // This file really exists, so when a menu naming it is refused, the reason is its place and
    // not that it is missing.
    std::ofstream(dir_ / "Outside.Mnu") << "not a menu of the folder";
  }
  std::unique_ptr<_TTableZvMenus> Menus() {
    auto t = std::make_unique<_TTableZvMenus>(db_.get());
    // The path is set before Open because opening an empty register already stores the main menu,
    // which names a file of this folder.
    t->SetMenuPath(menuFolder_.string() + "/");
    t->Open();
    return t;
  }
  fs::path menuFolder_;
};

TEST_F(InstallationTables, AnEmptyMenuRegisterGetsTheMainMenuOnce) {
  // The first pass opens an empty register and gets the main menu; the second finds it there and
  // must not add another. Each pass opens a table of its own.
  for (int open = 0; open < 2; ++open) {
    auto menus = Menus();
    EXPECT_EQ(menus->RecordCount(), 1);
    menus->First();
    EXPECT_EQ(menus->Obj().MenuId->AsString(), "zvMain");
    EXPECT_EQ(menus->Obj().MenuFile->AsString(), "zvMain.Mnu");
    EXPECT_EQ(menus->Obj().Description->AsString(), "zv - aðalvalmynd");
  }
}

// Two users opening the empty register at the same moment: both open it, and it holds one main
// menu.
TEST_F(InstallationTables, TwoUsersOpeningAnEmptyMenuRegisterAtOnceLeaveOneMainMenu) {
  const testing::TTwoUserRounds r = testing::RunTwoUserRounds(
      dir_ / "menus", testing::TwoUserRounds(2),
      {.Prepare =
           [&](int) {
             // Opening the register seeds it, so it cannot be had empty by opening alone: it is
             // opened first and then emptied row by row. Delete is called directly, without asking
             // CanDelete, which refuses the main menu.
             auto menus = Menus();
             while (!menus->IsEmpty()) {
               menus->First();
               menus->Delete();
             }
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableZvMenus menus(db.get());
             menus.SetMenuPath(menuFolder_.string() + "/");
             // The path is set and the connection made beforehand, so the stations meet right
             // before Open, where the seeding happens.
             together();
             try {
               menus.Open();
               return 0;
             } catch (const std::exception& e) {
               // The empty text says that no refusal is acceptable: a user who loses the race must
               // still get the register open.
               return testing::StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             _TTableZvMenus t(db_.get());
             t.SetMenuPath(menuFolder_.string() + "/");
             const int rows = testing::CountStored(t, [](_TTableZvMenus&) { return true; });
             // Two rows would mean that both stations seeded, and an answer other than 0 that one
             // of them met the other's work as an error.
             if (first == 0 && second == 0 && rows == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(rows) + " menus";
           }});
  EXPECT_TRUE(r.Failures.empty()) << ::testing::PrintToString(r.Failures);
}

TEST_F(InstallationTables, AMenuNamesAFileInsideTheMenuFolder) {
  struct Case {
    const char* file;
    bool valid;
  };
  // Kept in a variable because the cases hold a bare pointer into it; a temporary would be gone
  // before the loop reads it.
  const std::string outside = (dir_ / "Outside.Mnu").string();
  // The refused names are a missing file, an empty name, a step upwards with either slash, a full
  // path, a subfolder and a drive prefix. All get the same message, so it does not tell a missing
  // file from one outside the folder.
  const Case cases[] = {
      {"Laun.Mnu", true},         {"laun.mnu", true},  // file names in any letter case
      {"Vantar.Mnu", false},      {"", false},
      {"../Outside.Mnu", false},  {"..\\Outside.Mnu", false},
      {outside.c_str(), false},   {"sub/Laun.Mnu", false},
      {"C:Laun.Mnu", false},
  };
  auto menus = Menus();
  for (const Case& c : cases) {
    menus->Insert();
    menus->Obj().MenuId->SetAsString("M1");
    menus->Obj().MenuFile->SetAsString(c.file);
    const std::string message = Posted(*menus);
    if (c.valid) {
      EXPECT_EQ(message, "") << c.file;
      // The accepted row is removed so that the code M1 is free again for the next case.
      menus->Delete();
    } else {
      EXPECT_NE(message.find("Valmyndaskrá ekki til."), std::string::npos) << c.file;
    }
  }
  // The file is valid and the code is left out, so the missing code is the rule that answers.
  menus->Insert();
  menus->Obj().MenuFile->SetAsString("Laun.Mnu");
  EXPECT_NE(Posted(*menus).find("Slá verður inn auðkenni valmyndar."), std::string::npos);
}

TEST_F(InstallationTables, TheMainMenuCannotBeDeleted) {
  std::vector<std::string> shown;
  // With this set, the message goes to the handler below, where the test collects it. Both are
  // globals and are put back before the test ends, as the handler refers to the local `shown`.
  IsRunInControlCenterService = true;
  OnRunMsgDialog = [&](const std::string& text, TMsgDlgType) { shown.push_back(text); };
  auto menus = Menus();
  menus->Insert();
  menus->Obj().MenuId->SetAsString("Laun");
  menus->Obj().MenuFile->SetAsString("Laun.Mnu");
  menus->Post();
  // Starts out filled so that the check further down shows CanDelete clearing it: the user has
  // already been told by the message, and the error text stays empty.
  std::string error = "x";
  menus->SetIndexNumber(1);
  ASSERT_TRUE(menus->Findkey({std::string("zvMain")}));
  EXPECT_FALSE(menus->CanDelete(error));
  EXPECT_EQ(error, "");
  ASSERT_TRUE(menus->Findkey({std::string("Laun")}));
  EXPECT_TRUE(menus->CanDelete(error));
  IsRunInControlCenterService = false;
  OnRunMsgDialog = nullptr;
  // Exactly one message: the main menu's refusal gave it, and the permission to delete Laun gave
  // none.
  EXPECT_EQ(shown, std::vector<std::string>{"zv aðalvalmynd má ekki fella."});
}

TEST_F(InstallationTables, ALanguageNeedsACodeAndOneOfItsNames) {
  struct Case {
    const char* code;
    const char* local;
    const char* english;
    const char* message;
  };
  // A space counts as empty, both in the code and in a name. One name is enough, local or English,
  // so EN passes without a local name while DA, with a space and an empty text, is refused.
  const Case cases[] = {
      {"EN", "", "English", ""},
      {"IS", "Íslenska", "", ""},
      {"DA", " ", "", "Slá verður inn heiti"},
      {" ", "Færeyska", "", "Slá verður inn kóda."},
  };
  _TTableLanguage languages(db_.get());
  languages.Open();
  for (const Case& c : cases) {
    languages.Insert();
    languages.Obj().Code->SetAsString(c.code);
    languages.Obj().LocalName->SetAsString(c.local);
    languages.Obj().EnglishName->SetAsString(c.english);
    const std::string message = Posted(languages);
    // An empty expected text means that the row must be stored; otherwise the message has to
    // contain the words, whatever stands around them.
    if (*c.message == 0)
      EXPECT_EQ(message, "") << c.code;
    else
      EXPECT_NE(message.find(c.message), std::string::npos) << c.code << ": " << message;
  }
}

TEST_F(InstallationTables, AReportKnowsItsFilesAndTakesThemAlong) {
  _TTableReportsBlob files(db_.get());
  files.Open();
  // Two files for report 10 show that the delete takes more than the first it finds; the one for
  // 11 shows that it keeps to its own number.
  for (int32_t number : {10, 10, 11}) {
    files.Insert();
    files.Obj().ReportNumber->SetAsInteger(number);
    files.Obj().TheMemo->SetAsString("skýrsla");
    files.Post();
  }
  _TTableReports reports(db_.get());
  reports.Open();
  for (int32_t number : {9, 10}) {
    reports.Insert();
    reports.Obj().Number->SetAsInteger(number);
    reports.Obj().Name->SetAsString("S" + std::to_string(number));
    reports.Post();
  }
  reports.SetIndexNumber(1);
  ASSERT_TRUE(reports.Findkey({9}));
  // HasReport follows the stored files: report 9 is registered but has none, report 10 has two.
  EXPECT_FALSE(reports.FieldByNameZv("HasReport")->AsBoolean());
  ASSERT_TRUE(reports.Findkey({10}));
  EXPECT_TRUE(reports.FieldByNameZv("HasReport")->AsBoolean());
  reports.Delete();
  // The delete went through another table object, so this one is read afresh before the remaining
  // files are counted.
  files.Refresh();
  std::vector<int32_t> left;
  for (files.First(); !files.Eof(); files.Next()) left.push_back(files.Obj().ReportNumber->AsInteger());
  EXPECT_EQ(left, std::vector<int32_t>{11});
}

// A report whose stored file another user holds is not deleted, and keeps every file.
TEST_F(InstallationTables, AReportDeleteThatMeetsAHeldFileLeavesTheReportWhole) {
  _TTableReportsBlob files(db_.get());
  files.Open();
  for (int i = 0; i < 2; ++i) {
    files.Insert();
    files.Obj().ReportNumber->SetAsInteger(20);
    files.Obj().TheMemo->SetAsString("skýrsla " + std::to_string(i));
    files.Post();
  }
  _TTableReports reports(db_.get());
  reports.Open();
  reports.Insert();
  reports.Obj().Number->SetAsInteger(20);
  reports.Obj().Name->SetAsString("S20");
  reports.Post();
  auto other = Connect("bjorn");
  _TTableReportsBlob held(other.get());
  held.Open();
  // The last of the two files is held, so a delete working through them in order could already
  // have taken the first when it meets the lock. That first file has to be there again afterwards.
  held.Last();
  ASSERT_EQ(held.Obj().ReportNumber->AsInteger(), 20);
  // Taken without waiting, and its record pointer kept, because UnLock needs it to release this
  // same record.
  const int32_t lock = held.Lock(lmM_NOWAIT_LOCK).RecPtr;
  reports.SetIndexNumber(1);
  ASSERT_TRUE(reports.Findkey({20}));
  std::string refusal;
  try {
    reports.Delete();
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  // Released before the checks, so the lock is gone by the time the report and its files are read
  // again.
  held.UnLock(lock);
  EXPECT_NE(refusal.find("Annar notandi"), std::string::npos) << refusal;
  // The refused delete must leave the report itself as well as both files, the one that was not
  // held included.
  EXPECT_TRUE(reports.Findkey({20}));
  files.Refresh();
  int left = 0;
  for (files.First(); !files.Eof(); files.Next()) left += files.Obj().ReportNumber->AsInteger() == 20 ? 1 : 0;
  EXPECT_EQ(left, 2);
}

}  // namespace
}  // namespace zv
