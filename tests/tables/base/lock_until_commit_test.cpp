// Locks held until the transaction ends, when the table that took one is gone before then: the
// end of the transaction passes over it, and the record is free afterwards; and a connection
// closed with its transaction still open ends it while the tables that hold its locks are still
// there, so the locks go with it.
#include "tables/base/lock_until_commit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

using LocksUntilCommit = test::InstallationTest;

// Index 1 of the company's own record is its CompanyId.
constexpr int kCompanyByCompanyId = 1;

// Positions `companies` on the company's own record of `db`.
void FindCompany(TzvDefaultDatabase& db, TzvTable& companies) {
  companies.SetIndexNumber(kCompanyByCompanyId);
  ASSERT_TRUE(companies.Findkey({Variant(db.Company())}));
}

// Whether another user can lock the company's record now.
bool FreeForAnother(TzvDefaultDatabase& other) {
  TzvTable& companies = other.SharedTable(IDTABLEGECOMPANY);
  FindCompany(other, companies);
  try {
    companies.Lock(lmS_NOWAIT_LOCK);
  } catch (const EzvDatabaseError& e) {
    if (e.ErrorNumber == rmstatus::RecordInUse) return false;
    throw;
  }
  companies.UnLock(0);
  return true;
}

// A table of the owner's (freed at once), or the whole connection with its shared tables (freed
// with its transaction still open), goes before the transaction's end.
TEST_F(LocksUntilCommit, ATableFreedBeforeTheTransactionEndsIsPassedOver) {
  auto other = Connect("bjorn");
  const TzvTableClass cls = db_->SharedTable(IDTABLEGECOMPANY).TableClass();
  for (const bool wholeConnection : {false, true}) {
    SCOPED_TRACE(wholeConnection ? "the connection freed" : "the table freed");
    std::unique_ptr<TzvDefaultDatabase> mine = Connect("anna");
    mine->StartTransaction();
    {
      std::unique_ptr<TzvTable> own = wholeConnection ? nullptr : mine->Factory(cls);
      TzvTable& companies = own ? *own : mine->SharedTable(IDTABLEGECOMPANY);
      if (own) own->Open();
      FindCompany(*mine, companies);
      UnLockWhenTransactionEnds(companies, companies.Lock(lmM_WAIT_LOCK).RecPtr);
    }
    if (wholeConnection)
      mine.reset();  // ends its transaction as it closes
    else
      mine->Commit();
    EXPECT_TRUE(FreeForAnother(*other));
  }
}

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
