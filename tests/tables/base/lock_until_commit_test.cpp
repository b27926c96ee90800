// Locks held until a transaction ends: a connection closed with its transaction still open ends
// it while the tables that hold its locks are still there, and the locks go with it.
#include "tables/base/lock_until_commit.h"

#include <gtest/gtest.h>

#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

using LocksUntilTransactionEnds = test::InstallationTest;

TEST_F(LocksUntilTransactionEnds, AConnectionClosedInsideItsTransactionLetsItsLocksGo) {
  {
    _TTableARCustomer customers(db_.get());
    customers.Open();
    customers.Insert();
    customers.Obj().Number->SetAsString("5501");
    customers.Obj().Name->SetAsString("Viðskiptavinur");
    customers.Post();
  }
  {
    auto mine = Connect("anna");
    mine->StartTransaction();
    TzvTable& customers = mine->SharedTable(IDTABLEARCUSTOMERS);
    customers.SetIndexNumber(1);
    ASSERT_TRUE(FindkeyLockedUntilTransactionEnds(customers, {Variant("5501")}));
  }  // closed, its transaction open
  auto other = Connect("bjorn");
  TzvTable& customers = other->SharedTable(IDTABLEARCUSTOMERS);
  customers.SetIndexNumber(1);
  ASSERT_TRUE(customers.Findkey({Variant("5501")}));
  customers.UnLock(customers.Lock(lmM_NOWAIT_LOCK).RecPtr);
}

}  // namespace
}  // namespace zv::testing
