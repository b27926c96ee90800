// A connected facade on company VH of a fresh installation made by the installation maker (two
// companies, VH and FT, no demo rows).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "facade/default_database.h"
#include "tools/install/installation_maker.h"

namespace zv {

class FacadeFixture : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_facade_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    MakeInstallation({dir_.string(), {{"VH", "Vélsmiðja Hafnar hf."}, {"FT", "Fiskverkun"}}, false, 1});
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

  // The first setting constant (from 1) that satisfies the test.
  template <class P>
  static int32_t FindIndex(P test) {
    for (int32_t i = 1; i < 40000; ++i)
      if (test(i)) return i;
    ADD_FAILURE() << "no such setting";
    return 0;
  }

  std::filesystem::path dir_;
  std::unique_ptr<TzvDefaultDatabase> db_;
};

}  // namespace zv
