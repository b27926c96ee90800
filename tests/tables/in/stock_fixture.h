// A connected facade on company VH of a fresh installation made by the installation maker, for the
// item and stock tables.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "facade/default_database.h"
#include "tools/install/installation_maker.h"

namespace zv::testing {

class StockTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_stock_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    MakeInstallation({dir_.string(), {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
    db_ = Connect();
  }
  void TearDown() override {
    db_.reset();
    std::filesystem::remove_all(dir_);
  }
  // A further connection to company VH.
  std::unique_ptr<TzvDefaultDatabase> Connect() {
    auto db = std::make_unique<TzvDefaultDatabase>();
    db->SetDirectory(dir_.string() + "/DATA/");
    db->SetTableDefPath(dir_.string() + "/ViewIni/Default");
    db->SetUserId("jon");
    db->SetCompany("VH");
    db->Open();
    return db;
  }

  std::filesystem::path dir_;
  std::unique_ptr<TzvDefaultDatabase> db_;
};

}  // namespace zv::testing
