// Opening tables in one call (by class and by table id, with a record object) and positioning a
// master table on a record id.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

#define ZV_TEST_ACCOUNT_FIELDS(F) \
  F(RecordId, idtLongInt, 4) F(Account, idtZString, 21) F(Name, idtZString, 41)
constexpr TzvFieldDecl kAccountFields[] = {ZV_TEST_ACCOUNT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kAccountKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Account")}},
};
const TzvTableLayout kAccountLayout{
    .PhysicalName = "GLACCNTS", .TableId = 8192, .DisplayName = "Bókhaldslyklar", .Fields = kAccountFields,
    .RecordLength = 76, .Keys = kAccountKeys};

class AccountObject : public TFieldsBaseObject {
public:
  AccountObject() : TFieldsBaseObject(kAccountLayout) {}
  ZV_RECORD_SLOTS(ZV_TEST_ACCOUNT_FIELDS)
};

// A table class over the accounts of the company folder.
class AccountTable : public TzvTable {
public:
  AccountTable() {
    SetTableName("GLACCNTS.DAT");
    SetDatapath("COMPANY");
    UseCompany = true;
  }
};
const TzvTableClassInfo kAccountTableClass{"AccountTable", &kTzvTableClass,
                                           [] { return std::unique_ptr<TzvTable>(new AccountTable()); }};

struct TableOpen : ::testing::Test {
  fs::path dir;
  TzvDatabase db, other;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("zv_topen_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "COMPANY" / "01");
    for (TzvDatabase* d : {&db, &other}) {
      d->SetDirectory(dir.string());
      d->SetTableDefPath(dir.string());
      d->SetCompany("01");
      d->Open();
    }
    WriteLayoutDefFiles(kAccountLayout, dir.string() + "/");
    CreateLayoutRecordFile(kAccountLayout, (dir / "COMPANY" / "01" / "GLACCNTS.DAT").string(), db, true);
  }
  void TearDown() override {
    db.Close();
    other.Close();
    fs::remove_all(dir);
  }
};

TEST_F(TableOpen, ByClassMakesOpensMovesOrLeavesTheTable) {
  std::unique_ptr<TzvTable> t;
  CreateOpenTable(&db, &kAccountTableClass, t, true);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->Active());
  EXPECT_EQ(t->OpenMode(), omREADONLY);

  std::unique_ptr<TzvTable> u;
  CreateOpenTable(&db, u, &kAccountTableClass);
  EXPECT_EQ(u->OpenMode(), omNORMAL);
  TzvTable* same = u.get();
  CreateOpenTable(&db, &kAccountTableClass, u, true);  // open on this database: left as it is
  EXPECT_EQ(u.get(), same);
  EXPECT_EQ(u->OpenMode(), omNORMAL);

  CreateOpenTable(&other, &kAccountTableClass, u, false);  // another database: closed and moved
  EXPECT_EQ(u.get(), same);
  EXPECT_EQ(u->Database(), &other);
  EXPECT_TRUE(u->Active());
}

TEST_F(TableOpen, ByIdOpensTheCompanyTableAndBindsItsRecordObject) {
  std::unique_ptr<TzvTable> t;
  std::unique_ptr<TFieldsBaseObject> obj;
  CreateOpenTable(&db, t, 8192, obj, [] { return std::make_unique<AccountObject>(); });
  ASSERT_TRUE(t && obj);
  EXPECT_TRUE(t->UseCompany);
  EXPECT_EQ(t->TableName(), "GLACCNTS.DAT");
  auto* accounts = static_cast<AccountObject*>(obj.get());
  ASSERT_NE(accounts->Account, nullptr);

  t->Insert();
  accounts->Account->SetAsString("1000");
  accounts->Name->SetAsString("Sjóður");
  t->Post();
  t->Insert();
  accounts->Account->SetAsString("2000");
  t->Post();
  const int32_t second = accounts->RecordId->AsInteger();
  t->First();
  EXPECT_EQ(accounts->Account->AsString(), "1000");

  // An open table is left as it is, and so is the object.
  std::unique_ptr<TFieldsBaseObject> none;
  CreateOpenTable(&db, t, 8192, none, [] { return std::make_unique<AccountObject>(); });
  EXPECT_FALSE(none);

  t->SetIndexNumber(1);
  CheckMasterId(second, *t);
  EXPECT_EQ(accounts->Account->AsString(), "2000");
  EXPECT_EQ(t->IndexNumber(), 1);  // the index comes back
  CheckMasterId(0, *t);
  EXPECT_EQ(accounts->Account->AsString(), "");
  t->Edit();
  try {
    CheckMasterId(second, *t);
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 4);
    EXPECT_NE(e.RawText().find("Master record editstate line id \"" + std::to_string(second) + "\" not the same"),
              std::string::npos);
  }
  t->Cancel();
}

// The file is opened by the name the table composes, and found in any letter case when no file
// has that name; with no file in any case the open fails with the record manager's "not found".
TEST_F(TableOpen, TheFileIsFoundByItsNameInAnyLetterCase) {
  {
    std::unique_ptr<TzvTable> t;
    CreateOpenTable(&db, &kAccountTableClass, t);
    t->Insert();
    t->FieldByName("Account")->SetAsString("1000");
    t->Post();
  }
  struct Case {
    const char* folder;  // the company folder's name on disk, "" for none
    const char* file;
    int error;  // 0: opens and reads the record
  };
  const Case cases[] = {
      {"COMPANY", "GLACCNTS.DAT", 0},
      {"company", "glaccnts.dat", 0},
      {"Company", "GlAccnts.Dat", 0},
      {"company", "", 12},
  };
  fs::path company = dir / "COMPANY";
  fs::path at = company / "01" / "GLACCNTS.DAT";
  for (const Case& c : cases) {
    const fs::path folder = dir / c.folder;
    if (folder != company) {
      fs::rename(company, folder);
      at = folder / "01" / at.filename();
      company = folder;
    }
    const fs::path to = *c.file ? folder / "01" / c.file : dir / "ELSEWHERE.DAT";
    fs::rename(at, to);
    at = to;
    std::unique_ptr<TzvTable> t;
    if (c.error == 0) {
      CreateOpenTable(&db, &kAccountTableClass, t);
      t->First();
      EXPECT_EQ(t->FieldByName("Account")->AsString(), "1000") << c.folder << "/" << c.file;
    } else {
      try {
        CreateOpenTable(&db, &kAccountTableClass, t);
        ADD_FAILURE() << "opened without a file";
      } catch (const EzvDatabaseError& e) {
        EXPECT_EQ(e.ErrorNumber, c.error);
      }
    }
  }
}

}  // namespace
}  // namespace zv
