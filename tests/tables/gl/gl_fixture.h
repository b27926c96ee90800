// A connected facade on company VH for the ledger's tests, with the calendar-year periods 2024 and
// 2025, and helpers that post ledger rows and read balance buckets.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/ge/account_periods.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_trans.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {

// Stores a row as a program stores it: posted without the checks a user's entry meets.
template <class T, class Fill>
void StoreRow(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
}

inline uint32_t D(int day, int month, int year) { return PackDayMounthYear(day, month, year); }

class GlTest : public GeTableTest {
protected:
  // The shared currency register, which the ledger's amount decimals read, lies in the COMMON
  // folder of the country.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    GeTableTest::SetUp();
    db_->SetGeCtrlNumber(16657, 0);
    for (int year : {2024, 2025}) {
      ASSERT_EQ(PostRow<_TTableGeAccountPeriod>(*db_, [&](GeAccountPeriodObject& o) {
                  o.FromDate->SetAsDate(D(1, 1, year));
                  o.ToDate->SetAsDate(D(31, 12, year));
                  o.PeriodId->SetAsString(PeriodId(year));
                }),
                "");
    }
  }
  // The id of the calendar-year period of that year.
  virtual std::string PeriodId(int year) const { return std::to_string(year); }
  // Posts a ledger row on account 1000 through the table; answers its record id.
  int32_t Post(double amount, uint32_t date, const std::function<void(GLTransObject&)>& more = {}) {
    _TTableGlTGrans t(db_.get());
    t.Open();
    t.Insert();
    GLTransObject& o = t.Obj();
    o.Account->SetAsString("1000");
    o.JournalDate->SetAsDate(date);
    o.Amount->SetAsFloat(amount);
    o.DebCred->SetAsInteger(amount < 0 ? 1 : 0);
    if (more) more(o);
    t.Post();
    return o.RecordId->AsInteger();
  }
  // Edits (or deletes, without change) the row of that record id.
  void Change(int32_t id, const std::function<void(GLTransObject&)>& change) {
    _TTableGlTGrans t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(id)}));
    if (!change) {
      t.Delete();
      return;
    }
    t.Edit();
    change(t.Obj());
    t.Post();
  }
  // Debit minus credit of one bucket of a balance row; 0 when the row is missing.
  double Bucket(const std::string& period, int32_t type, const std::string& dim, int bucket,
                const std::string& account = "1000") {
    _TTableGLAccBalance b(db_.get());
    b.Open();
    b.SetIndexNumber(3);
    if (!b.Findkey({Variant(period), Variant(account), Variant(type), Variant(dim)})) return 0;
    return b.GetDebet(bucket)->AsFloat() - b.GetCredit(bucket)->AsFloat();
  }
  // The number of balance rows.
  int BalanceRows() {
    _TTableGLAccBalance b(db_.get());
    b.Open();
    int n = 0;
    for (b.First(); !b.Eof(); b.Next()) ++n;
    return n;
  }
};

}  // namespace zv::testing
