#include "tests/support/installation/installation_fixture.h"

namespace zv::test {

void InstallationTest::SetUp() {
  fInstallation = std::make_unique<TestInstallation>(fShape);
  dir_ = fInstallation->Path();
  db_ = fInstallation->Database();
  Configure(*db_);
  db_->Open();
}

void InstallationTest::TearDown() {
  db_.reset();
  fInstallation.reset();
}

}  // namespace zv::test
