// The check of a whole installation: a fresh company holds, and each kind of fault planted in it
// (a one-per rule broken, a stored count off its rows) is found and named.
#include "tests/support/installation/whole_installation_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/payment_batches.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

class WholeInstallationCheck : public test::InstallationTest {};

bool Names(const std::vector<std::string>& faults, const std::string& what) {
  for (const std::string& f : faults)
    if (f.find(what) != std::string::npos) return true;
  return false;
}

TEST_F(WholeInstallationCheck, AFreshCompanyHoldsAndPlantedFaultsAreNamed) {
  EXPECT_EQ(CheckWholeInstallation(*db_), std::vector<std::string>{});
  // One group code of a type written twice, past its rule (a write without validation).
  for (const char* code : {"HOPUR", "hopur"}) {
    _TTableGeGroups g(db_.get());
    g.Open();
    g.Insert();
    g.Obj().GroupType->SetAsInteger(10);
    g.Obj().Group->SetAsString(code);
    g.Post();
  }
  // A payment batch whose stored count is not its lines'.
  _TTableGePaymentBatch b(db_.get());
  b.Open();
  b.Insert();
  b.Obj().BatchType->SetAsInteger(3);
  b.Post();
  _TTableGePaymentBatchLine l(db_.get());
  l.Open();
  l.Insert();
  l.Obj().HeadId->SetAsInteger(b.Obj().RecordId->AsInteger());
  l.Obj().Amount->SetAsFloat(100);
  l.Post();
  ASSERT_EQ(CheckWholeInstallation(*db_), std::vector<std::string>{"group codes: two rows of 10/HOPUR"});
  b.Edit();
  b.Obj().PaymentCount->SetAsInteger(5);
  b.Post();
  const std::vector<std::string> faults = CheckWholeInstallation(*db_);
  EXPECT_TRUE(Names(faults, "payment batch")) << ::testing::PrintToString(faults);
  EXPECT_EQ(CheckWholeInstallation(*db_, 1).size(), 1u);
}

}  // namespace
}  // namespace zv::testing
