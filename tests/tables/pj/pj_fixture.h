// A connected facade on company VH of a fresh installation made by the installation maker: the
// project tables' record files are there because the installation declares them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "facade/default_database.h"
#include "tools/install/installation_maker.h"

namespace zv::testing {

class PjTablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_pj_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    MakeInstallation({dir_.string(), {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
    db_ = std::make_unique<TzvDefaultDatabase>();
    db_->SetDirectory(dir_.string() + "/DATA/");
    db_->SetTableDefPath(dir_.string() + "/ViewIni/Default");
    db_->SetUserId("jon");
    db_->SetCompany("VH");
    db_->Open();
  }
  void TearDown() override {
    db_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  std::unique_ptr<TzvDefaultDatabase> db_;
};

}  // namespace zv::testing
