#include "tests/support/installation/installation_fixture.h"

#include <string>
#include <vector>

#include "tests/support/installation/whole_installation_check.h"
#include "tests/support/random_sequence.h"

namespace zv::test {

void InstallationTest::SetUp() {
  fInstallation = std::make_unique<TestInstallation>(fShape);
  dir_ = fInstallation->Path();
  db_ = fInstallation->Database();
  Configure(*db_);
  db_->Open();
  // Every random and two-station run of the test ends with the check of the whole company.
  testing::SetRunEndCheck([this] {
    std::string text;
    if (!db_) return text;
    for (const std::string& fault : testing::CheckWholeInstallation(*db_)) text += (text.empty() ? "" : "; ") + fault;
    return text;
  });
}

void InstallationTest::TearDown() {
  testing::SetRunEndCheck(nullptr);
  db_.reset();
  fInstallation.reset();
}

}  // namespace zv::test
