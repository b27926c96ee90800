// The fixture of tests that work on a whole installation through the facade: each test gets its
// own copy of the installation and a database connected to company VH as user "jon".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/installation/test_installation.h"

namespace zv::test {

class InstallationTest : public ::testing::Test {
protected:
  // The installation's register; company VH must be in it.
  explicit InstallationTest(std::vector<TzvInstallationCompany> companies = CompanyVH())
      : fShape{std::move(companies), false, 1, {}} {}
  explicit InstallationTest(InstallationShape shape) : fShape(std::move(shape)) {}

  // Copies the installation and connects db_. A fixture that overrides it calls it first.
  void SetUp() override;
  // Frees db_ and removes the copy. A fixture that overrides it closes its own tables first and
  // calls it last.
  void TearDown() override;
  // Called on db_ before it opens, for settings that must be made while it is closed.
  virtual void Configure(TzvDefaultDatabase& /*db*/) {}

  // A further database on the installation, opened, for the user on the company.
  std::unique_ptr<TzvDefaultDatabase> Connect(const std::string& user = "jon",
                                              const std::string& company = "VH") const {
    return fInstallation->Connect(company, user);
  }

  std::filesystem::path dir_;  // the program folder of the copy
  std::unique_ptr<TzvDefaultDatabase> db_;

private:
  InstallationShape fShape;
  std::unique_ptr<TestInstallation> fInstallation;
};

}  // namespace zv::test
