// Currencies and their rates: a rate's date is its sequence number, future and undated rates are
// refused, a new currency has two decimals, an edited head rewrites its lines' code, and company
// setting 83 moves both tables into the company's folder.
#include "tables/ge/currency_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

class Currencies : public CompanyTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // The message of posting a USD rate of that date, '' when it posts.
  std::string PostRate(_TTableCurrencyHead& h, _TTableCurrencyLine& l, uint32_t date) {
    try {
      l.Insert();
      l.Obj().CurrencyDate->SetAsDate(date);
      l.Obj().RateSell->SetAsFloat(138.25);
      l.Post();
    } catch (const EzvDatabaseError& e) {
      l.Cancel();
      EXPECT_EQ(e.ErrorNumber, dberr::FieldValueInvalid);
      return e.what();
    }
    (void)h;
    return {};
  }

  void NewCurrency(_TTableCurrencyHead& h, _TTableCurrencyLine& l, const char* code) {
    h.Open();
    l.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString(code);
    h.Post();
    h.ActiveDetail(&l);
    h.SetDetailRange(true);
  }
};

TEST_F(Currencies, RatesAreNumberedByTheirDateAndNeverDatedAhead) {
  _TTableCurrencyHead h(db_.get());
  _TTableCurrencyLine l(db_.get());
  NewCurrency(h, l, "USD");
  EXPECT_EQ(h.Obj().NumberOfDecimals->AsInteger(), 2);
  EXPECT_EQ(PostRate(h, l, PackDate(2024, 3, 5)), "");
  EXPECT_EQ(l.Obj().SequenceNumber->AsInteger(), 132645637);
  EXPECT_EQ(l.Obj().CurrencyCode->AsString(), "USD");
  EXPECT_EQ(PostRate(h, l, MachineDate()), "");
  const uint32_t tomorrow = asDate(static_cast<TDateTime>(static_cast<int64_t>(UtcNow())) + 1);
  EXPECT_NE(PostRate(h, l, tomorrow).find("Ekki hægt að skrá gengi fram í tímann"), std::string::npos);
  EXPECT_NE(PostRate(h, l, 0).find("Vantar dagsetningu"), std::string::npos);
  int rows = 0;
  for (l.First(); !l.Eof(); l.Next()) ++rows;
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(l.Obj().RateSell->Decimals, 8);
}

// A day holds one rate of a currency and a code one currency: a second is refused and the first
// is kept as it was (on a leap day too, whose packed date is a sequence number like any other).
TEST_F(Currencies, ASecondRateOfADayOrASecondCurrencyOfACodeLeavesTheFirst) {
  _TTableCurrencyHead h(db_.get());
  _TTableCurrencyLine l(db_.get());
  NewCurrency(h, l, "USD");
  ASSERT_EQ(PostRate(h, l, PackDate(2024, 2, 29)), "");
  auto refused = [](TzvTable& t, const std::function<void()>& change) {
    try {
      change();
      t.Post();
    } catch (const EzvDatabaseError&) {
      t.Cancel();
      return true;
    }
    return false;
  };
  EXPECT_TRUE(refused(l, [&] {
    l.Insert();
    l.Obj().CurrencyDate->SetAsDate(PackDate(2024, 2, 29));
    l.Obj().RateSell->SetAsFloat(139);
  }));
  int rows = 0;
  for (l.First(); !l.Eof(); l.Next(), ++rows) EXPECT_EQ(l.Obj().RateSell->AsFloat(), 138.25);
  EXPECT_EQ(rows, 1);

  _TTableCurrencyHead eur(db_.get());
  _TTableCurrencyLine eurLines(db_.get());
  NewCurrency(eur, eurLines, "EUR");
  // The code's key folds case: "usd" is the code USD already has.
  EXPECT_TRUE(refused(eur, [&] {
    eur.Edit();
    eur.Obj().CurrencyCode->SetAsString("usd");
  }));
  std::vector<std::string> codes;
  for (eur.First(); !eur.Eof(); eur.Next()) codes.push_back(eur.Obj().CurrencyCode->AsString());
  EXPECT_EQ(codes, (std::vector<std::string>{"USD", "EUR"}));
}

TEST_F(Currencies, AnEditedHeadRewritesItsLinesCode) {
  _TTableCurrencyHead h(db_.get());
  _TTableCurrencyLine l(db_.get());
  NewCurrency(h, l, "EUR");
  PostRate(h, l, PackDate(2024, 1, 2));
  PostRate(h, l, PackDate(2024, 1, 3));
  h.Edit();
  h.Obj().CurrencyCode->SetAsString("EUX");
  h.Post();
  for (l.First(); !l.Eof(); l.Next()) EXPECT_EQ(l.Obj().CurrencyCode->AsString(), "EUX");
}

TEST_F(Currencies, Setting83MovesBothTablesIntoTheCompanysFolder) {
  for (int setting : {0, 1}) {
    db_->SetGeCtrlNumber(83, setting);
    _TTableCurrencyHead h(db_.get());
    _TTableCurrencyLine l(db_.get());
    h.Open();
    l.Open();
    EXPECT_EQ(h.TableName(), setting ? "GECURHE.DAT" : "CURHEADS.DAT");
    EXPECT_EQ(l.TableName(), setting ? "GECURLI.DAT" : "CURLINES.DAT");
    EXPECT_EQ(l.UseCompany, setting != 0);
  }
}

}  // namespace
}  // namespace zv::testing
