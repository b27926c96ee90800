#include "facade/default_database.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/db_error.h"

namespace zv {
namespace {

TEST(FacadeDefaultDatabase, FirstCreatedIsDefaultUntilFreed) {
  ASSERT_EQ(DefaultDatabaseOrNull(), nullptr);
  {
    TzvDefaultDatabase first;
    TzvDefaultDatabase second;
    EXPECT_EQ(&zv_db(), &first);
    {
      TzvDefaultDatabase third;
    }
    EXPECT_EQ(&DefaultZVDataBase(), &first);
    // A program's own default is freed by the program, not by the unit.
    FreeDefaultZVDataBase();
    EXPECT_EQ(DefaultDatabaseOrNull(), nullptr);
  }
  // zv_db makes one when there is none and keeps answering it.
  TzvDefaultDatabase& made = zv_db();
  EXPECT_EQ(&zv_db(), &made);
  FreeDefaultZVDataBase();
  EXPECT_EQ(DefaultDatabaseOrNull(), nullptr);
}

TEST(FacadeDefaultDatabase, AdministratorIsAdminInAnyCase) {
  TzvDefaultDatabase db;
  db.SetUserId("ADMIN");
  EXPECT_TRUE(db.UserIsAdmin());
  EXPECT_TRUE(db.UserIsAdmin("Admin"));
  EXPECT_FALSE(db.UserIsAdmin("admin2"));
  db.SetUserId("jon");
  EXPECT_FALSE(db.UserIsAdmin());
  EXPECT_TRUE(db.UserIsAdmin("admin"));
}

TEST(FacadeDefaultDatabase, FactoryCopiesSettingsAndCountsNames) {
  TzvDefaultDatabase db;
  db.SetTableDefPath(::testing::TempDir());
  db.SetDirectory("/data");
  // The administrator: any other user's connection reads the installation's maintenance mode,
  // and there is no installation here.
  db.SetUserId("admin");
  db.SetCountryDependentCode("IS");
  db.SetUserLanguage("EN");
  auto a = db.Factory("VH", false);
  auto b = db.Factory("KS", true);
  const std::string prefix = "ZVDataBaseFactory_";
  ASSERT_EQ(a->DatabaseName().rfind(prefix, 0), 0u);
  int n = std::stoi(a->DatabaseName().substr(prefix.size()));
  EXPECT_EQ(b->DatabaseName(), prefix + std::to_string(n + 1));
  EXPECT_EQ(a->TableDefPath(), db.TableDefPath());
  EXPECT_EQ(a->Directory(), "/data\\");
  EXPECT_EQ(a->UserId(), "admin");
  EXPECT_EQ(a->CountryDependentCode(), "IS");
  EXPECT_EQ(a->UserLanguage(), "EN");
  EXPECT_EQ(a->Company(), "VH");
  EXPECT_FALSE(a->Connected());
  EXPECT_TRUE(b->Connected());
  EXPECT_EQ(b->Company(), "KS");
  // Factory databases never become the default.
  EXPECT_EQ(DefaultDatabaseOrNull(), &db);
}

TEST(FacadeDefaultDatabase, FactoryRaisesForAMissingDefinitionFolder) {
  std::string defs = ::testing::TempDir() + "zv_factory_defs";
  std::filesystem::create_directories(defs);
  TzvDefaultDatabase db;
  db.SetTableDefPath(defs);
  std::filesystem::remove_all(defs);
  EXPECT_THROW(db.Factory("VH", true), EzvDatabaseError);
}

}  // namespace
}  // namespace zv
