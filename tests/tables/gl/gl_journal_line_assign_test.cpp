// Copies of a GL journal line into ledger, customer and project rows: what the head decides (the
// settlement journals, the journal type shown), the sub-account only where it means something,
// and a project row without a quantity. Also the name shown beside the line's sub-account.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/amounts.h"
#include "foundation/text_helpers.h"

#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_trans.h"
#include "tables/gl/gl_trans.h"
#include "tables/pj/pj_employee_tables.h"
#include "tests/tables/gl/gl_journal_fixture.h"

namespace zv::testing {
namespace {

// Lets a test turn the fixture's single journal into another kind between cases. Lines of earlier
// cases stay in that journal, which is why the tests go back to their own line by the number
// AddLine returned.
class GlJournalAssign : public GlJournalTest {
protected:
  // The three fields are posted together, so the stored head already has its kind when the next
  // line is added and copied. The setting lasts until the next call.
  void SetHead(int32_t journalType, const char* code, int32_t miscType) {
    head_->Edit();
    head_->Obj().JournalType->SetAsInteger(journalType);
    head_->Obj().Code->SetAsString(code);
    head_->Obj().JournalMiscType->SetAsInteger(miscType);
    head_->Post();
  }
};

// The third case shows that misc type 3 appears in the ledger as type 5. The first two differ only
// in the origin code: with 0 the copy leaves the ledger row's sub-account alone, with 1 it writes
// the line's 7000 over it.
TEST_F(GlJournalAssign, LedgerRowsTakeTheHeadsTypeAndOnlyAMeaningfulSubAccount) {
  struct Case {
    int32_t MiscType;
    int32_t Origin;
    int32_t HType;
    const char* SubAccount;
    double CurAmount;
  } cases[] = {
      {0, 0, 0, "caller's", 100},
      {0, 1, 0, "7000", 100},
      {3, 0, 5, "caller's", 100},
      // A settlement journal books local amounts only.
      {2, 0, 0, "caller's", 0},
  };
  for (const Case& c : cases) {
    SetHead(0, "AB", c.MiscType);
    const int32_t n = AddLine("7000", 100, [&](_TTableGLJournalLine& t) { t.Obj().PostOriginCode->SetAsInteger(c.Origin); });
    Find(n);
    _TTableGlTGrans ledger(db_.get());
    ledger.Open();
    ledger.Insert();
    // Filled before the copy, so that a sub-account left untouched can be told from one that was
    // cleared or overwritten.
    ledger.Obj().SubAccount->SetAsString("caller's");
    line_->AssignTo(ledger.Obj());
    EXPECT_EQ(ledger.Obj().JournalHType->AsInteger(), c.HType) << c.MiscType << "/" << c.Origin;
    // Right-justified in the ledger.
    EXPECT_EQ(_BOff(ledger.Obj().SubAccount->AsString()), c.SubAccount) << c.MiscType << "/" << c.Origin;
    EXPECT_DOUBLE_EQ(ledger.Obj().CurAmount->AsFloat(), c.CurAmount) << c.MiscType << "/" << c.Origin;
    EXPECT_EQ(ledger.Obj().PeriodId->AsInteger(), 2024);
    // The copied row is dropped unposted, so no ledger row is stored by a case.
    ledger.Cancel();
  }
}

// Settling needs both the head's type 1 and the code "RG", here also accepted in lower case: the
// 500 then moves to the settle amount and the currency amount is 0. With "GR", or with head type
// 0, the row is an ordinary one that keeps its currency amount and settles nothing. The absolute
// amount is 500 in all three cases, also for -500.
TEST_F(GlJournalAssign, CustomerRowsOfASettlementJournalAreSettledAsWritten) {
  struct Case {
    int32_t HeadType;
    const char* Code;
    double Amount;
    int32_t RecordType, Settled;
    double SettleAmount, CurAmount;
  } cases[] = {
      {1, "rg", 500, 6, 2, 500, 0},
      {1, "GR", 500, 0, 0, 0, 500},
      {0, "RG", -500, 1, 0, 0, -500},
  };
  for (const Case& c : cases) {
    SetHead(c.HeadType, c.Code, 0);
    const int32_t n = AddLine("7000", c.Amount, [](_TTableGLJournalLine& t) {
      // The type goes first. While the line is still a ledger line its account and sub-account are
      // kept equal, so typing 55 would change the account too. The account is written last so that
      // 7000 is what gets stored beside customer 55.
      t.Obj().JournalType->SetAsInteger(1);
      t.Obj().SubAccount->SetAsString("55");
      t.Obj().Account->SetAsString("7000");
    });
    Find(n);
    _TTableARTrans customers(db_.get());
    customers.Open();
    customers.Insert();
    line_->AssignTo(customers.Obj());
    ARTransObject& r = customers.Obj();
    EXPECT_EQ(r.ARRecordType->AsInteger(), c.RecordType) << c.Code;
    EXPECT_EQ(r.SettledType->AsInteger(), c.Settled) << c.Code;
    EXPECT_DOUBLE_EQ(r.SettleAmount->AsFloat(), c.SettleAmount) << c.Code;
    EXPECT_DOUBLE_EQ(r.CurAmount->AsFloat(), c.CurAmount) << c.Code;
    EXPECT_DOUBLE_EQ(r.ABSAmount->AsFloat(), 500) << c.Code;
    EXPECT_EQ(r.LedgerAccount->AsString(), "7000") << c.Code;
    customers.Cancel();
  }
}

// The sign sits in the quantity while unit price and unit cost stay positive. For -500 and -300
// that gives quantity -1, unit price 500 and unit cost 300, so the totals are -500 and -300 and
// the margin is -500 - (-300) = -200.
TEST_F(GlJournalAssign, AProjectRowWithoutQuantityIsOneUnitSignedByTheSale) {
  struct Case {
    double PjAmount, Amount;
    double Quantity, UnitAmount, TotalAmount, UnitCost, TotalCost, Margin;
  } cases[] = {
      {800, 600, 1, 800, 800, 600, 600, 200},
      // A unit taken back: the totals and the margin carry the sign of the sale.
      {-500, -300, -1, 500, -500, 300, -300, -200},
  };
  for (const Case& c : cases) {
    const int32_t n = AddLine("7000", c.Amount, [&](_TTableGLJournalLine& t) {
      t.Obj().PjAmount->SetAsFloat(c.PjAmount);
      t.Obj().PjProjectNumber->SetAsString("J1");
    });
    Find(n);
    _TTablePJTrans projects(db_.get());
    projects.Open();
    projects.Insert();
    // A marker that neither case computes (they give 25 and -40), so a percent the copy failed to
    // write would show.
    projects.Obj().MarginRatioPercent->SetAsFloat(-1);
    line_->AssignTo(projects.Obj());
    PJTransObject& p = projects.Obj();
    EXPECT_EQ(p.JobNumber->AsString(), "J1");
    EXPECT_DOUBLE_EQ(p.Quantity->AsFloat(), c.Quantity) << c.PjAmount;
    EXPECT_DOUBLE_EQ(p.SaleQuantity->AsFloat(), c.Quantity) << c.PjAmount;
    EXPECT_DOUBLE_EQ(p.UnitAmount->AsFloat(), c.UnitAmount) << c.PjAmount;
    EXPECT_DOUBLE_EQ(p.TotalAmount->AsFloat(), c.TotalAmount) << c.PjAmount;
    // Ties the three fields together: for the returned unit, -1 * 500 must be the -500 of the
    // total.
    EXPECT_DOUBLE_EQ(p.TotalAmount->AsFloat(), p.Quantity->AsFloat() * p.UnitAmount->AsFloat()) << c.PjAmount;
    EXPECT_DOUBLE_EQ(p.UnitCost->AsFloat(), c.UnitCost) << c.PjAmount;
    EXPECT_DOUBLE_EQ(p.TotalCost->AsFloat(), c.TotalCost) << c.PjAmount;
    EXPECT_DOUBLE_EQ(p.MarginRatio->AsFloat(), c.Margin) << c.PjAmount;
    // Dividing by the absolute sale keeps the sign of the margin: -200 * 100 / 500 is -40, where
    // dividing by -500 would turn the loss into +40.
    EXPECT_DOUBLE_EQ(p.MarginRatioPercent->AsFloat(), RoundNumber(c.Margin * 100 / std::fabs(c.TotalAmount), 2));
    EXPECT_EQ(p.JobType->AsInteger(), 5);
    EXPECT_TRUE(p.NoReCalcAllowed->AsBoolean());
    projects.Cancel();
  }
  // No sale: the margin percent is left as the caller had it.
  const int32_t n = AddLine("7000", 100);
  Find(n);
  _TTablePJTrans projects(db_.get());
  projects.Open();
  projects.Insert();
  projects.Obj().MarginRatioPercent->SetAsFloat(-1);
  line_->AssignTo(projects.Obj());
  // The line has no project amount, and a percent of a zero sale would be a division by zero, so
  // the -1 put in above must survive the copy.
  EXPECT_DOUBLE_EQ(projects.Obj().MarginRatioPercent->AsFloat(), -1);
  projects.Cancel();
}

// The same sub-account 7000 gets a name or none depending on the type: type 0 finds the ledger
// account, type 4 finds it as well, and type 6 stays empty although the account exists. Type 2
// looks among the vendors instead.
TEST_F(GlJournalAssign, TheSubAccountsNameComesFromTheRegisterOfTheJournalType) {
  {
    _TTableAPVendor vendors(db_.get());
    vendors.Open();
    vendors.Insert();
    vendors.Obj().Number->SetAsString("66");
    vendors.Obj().Name->SetAsString("Rafveitan hf.");
    vendors.Post();
  }
  struct Case {
    int32_t Type;
    const char* Sub;
    const char* Name;
  } cases[] = {
      {0, "7000", "Lykill 7000"}, {2, "66", "Rafveitan hf."},
      // Types without a register of their own are named through the journal line's own view id.
      {4, "7000", "Lykill 7000"}, {6, "7000", ""},
  };
  for (const Case& c : cases) {
    const int32_t n = AddLine("7000", 100, [&](_TTableGLJournalLine& t) {
      // As with the customer lines, the type is set before the accounts, or a vendor's 66 would be
      // copied into the account.
      t.Obj().JournalType->SetAsInteger(c.Type);
      t.Obj().SubAccount->SetAsString(c.Sub);
      t.Obj().Account->SetAsString("7000");
    });
    // A table of its own for each case, so no name worked out for an earlier line can be left in
    // it. Its calculated fields are switched on here because the fixture did that for line_ alone.
    _TTableGLJournalLine fresh(db_.get());
    fresh.Open();
    fresh.ActivateAllCalcFields(false, true);
    // The view id a type without a register leaves as the last line shown had it.
    fresh.Obj().SubAccount->Viewid = fresh.TableID();
    ASSERT_TRUE(fresh.Findkey({Variant(head_->Obj().RecordId->AsInteger()), Variant(n)}));
    EXPECT_EQ(fresh.FieldByNameZv("SubAccountName")->AsString(), c.Name) << c.Type;
  }
}

}  // namespace
}  // namespace zv::testing
