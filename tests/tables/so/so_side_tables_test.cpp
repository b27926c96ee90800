// The side tables of sales: misc values and quality rows of an owner, the sales totals per month
// and the balance buckets, and the minimum-margin rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/so/so_min_margin.h"
#include "tables/so/so_misc.h"
#include "tables/so/so_totals.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

// Exercises the sales side tables against the fixture's database, with each test filling its own
// rows. The misc tests add rows through AddMisc, run copy, move and delete on one table object,
// and read the outcome back with Rows through another. The totals and balance tests post amounts
// several times under one key and compare the sums. The margin test validates rows without storing
// them. Periods are plain numbers of the form year times 100 plus month, so their arithmetic is
// tested without a table.
constexpr int32_t kSettingQualityControl = 25765;

class SoSideTables : public test::InstallationTest {
protected:
  // An owner is the pair of table id and record id; the sequence number tells its rows apart.
  void AddMisc(_TTableSOMisc& t, int32_t tableId, int32_t recordId, int32_t seq, const std::string& text,
               bool box = false) {
    t.Insert();
    t.Obj().TableId->SetAsInteger(tableId);
    t.Obj().HeadRecordId->SetAsInteger(recordId);
    t.Obj().SequenceNumber->SetAsInteger(seq);
    t.Obj().String1->SetAsString(text);
    t.Obj().QualityCheckBoxMisc->SetAsBoolean(box);
    t.Post();
  }
  // The rows of the owner as "seq:String1".
  std::vector<std::string> Rows(int32_t tableId, int32_t recordId) {
    // A table object of its own, so the index and range set here do not disturb the one under
    // test, whose index is checked later.
    _TTableSOMisc t(db_.get());
    t.Open();
    t.SetIndexNumber(_TTableSOMisc::kByOwner);
    // The same two values as lower and upper bound narrow the index to one owner.
    t.SetRange({Variant(tableId), Variant(recordId)}, {Variant(tableId), Variant(recordId)});
    std::vector<std::string> rows;
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back(std::to_string(t.Obj().SequenceNumber->AsInteger()) + ":" + t.Obj().String1->AsString());
    return rows;
  }
};

TEST_F(SoSideTables, MiscRowsMoveCopyAndGoWithTheirOwner) {
  _TTableSOMisc t(db_.get());
  t.Open();
  AddMisc(t, 8448, 5, 1, "card quality");
  AddMisc(t, 8448, 5, 2, "card two");
  AddMisc(t, 8960, 9, 1, "head quality");
  AddMisc(t, 8960, 9, 3, "head three");
  // Shares record id 9 with the owner above but has another table id. It must survive the copies,
  // the move and the delete, which shows that both parts of the key are used.
  AddMisc(t, 9472, 9, 1, "other owner, same id");

  // Without overwrite the target keeps its row of the same number and takes the others.
  CopyTableSOMiscFromTo(t, 8448, 5, 8960, 9, false);
  // Number 1 was taken and keeps "head quality", number 2 was free and is filled, and number 3 is
  // not in the source.
  EXPECT_EQ(Rows(8960, 9), (std::vector<std::string>{"1:head quality", "2:card two", "3:head three"}));
  CopyTableSOMiscFromTo(t, 8448, 5, 8960, 9, true);
  // Overwrite replaces rows of the same number but does not empty the target first: number 3,
  // which the source lacks, stays.
  EXPECT_EQ(Rows(8960, 9), (std::vector<std::string>{"1:card quality", "2:card two", "3:head three"}));
  EXPECT_EQ(Rows(8448, 5).size(), 2u);  // the source stays

  MoveTableSOMiscFromTo(t, 8960, 9, 8960, 10);
  EXPECT_TRUE(Rows(8960, 9).empty());
  EXPECT_EQ(Rows(8960, 10).size(), 3u);

  DeleteTableSOMisc(t, 8960, 10);
  DeleteTableSOMisc(t, 8960, 77);  // an owner without rows
  EXPECT_TRUE(Rows(8960, 10).empty());
  EXPECT_EQ(Rows(9472, 9), (std::vector<std::string>{"1:other owner, same id"}));
  EXPECT_EQ(t.IndexNumber(), 0);  // the operations give the index back
}

// Rows moved onto an owner that already holds a row of the same number: nothing moves (the rows
// moved before that one go back), and the refusal names the number in words. Inside a caller's
// transaction the caller's work stands until it rolls back itself.
TEST_F(SoSideTables, AMiscMoveOntoARowOfTheSameNumberMovesNothing) {
  _TTableSOMisc t(db_.get());
  t.Open();
  AddMisc(t, 8960, 1, 1, "one");
  AddMisc(t, 8960, 1, 2, "two");
  AddMisc(t, 8960, 1, 3, "three");
  // Number 2 is the middle one of the three rows to move, so there are rows on both sides of the
  // collision and a partial move would show.
  AddMisc(t, 8960, 2, 2, "theirs");
  // The first pass has no transaction around it, so the move must undo its own work. The second
  // repeats it inside one opened here, and relies on the first having left the rows as they were.
  for (bool inCallers : {false, true}) {
    SCOPED_TRACE(inCallers);
    if (inCallers) db_->StartTransaction();
    try {
      MoveTableSOMiscFromTo(t, 8960, 1, 8960, 2);
      ADD_FAILURE() << "moved onto a row of the same number";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Ekki er hægt að flytja aukaupplýsingarnar: færslan sem taka á við þeim hefur þegar línu númer 2.");
      EXPECT_EQ(e.ErrorNumber, 5);
    }
    if (inCallers) db_->Rollback();
    EXPECT_EQ(Rows(8960, 1), (std::vector<std::string>{"1:one", "2:two", "3:three"}));
    EXPECT_EQ(Rows(8960, 2), (std::vector<std::string>{"2:theirs"}));
    // The refused move must not leave the table in the middle of an edit or insert.
    EXPECT_EQ(t.State(), dsBrowse);
  }
}

TEST_F(SoSideTables, QualityConfirmationOnlyWhileCheckingIsOn) {
  _TTableSOMisc t(db_.get());
  t.Open();
  AddMisc(t, 8448, 1, 1, "", true);   // only the "other" box ticked
  AddMisc(t, 8448, 2, 1, "", false);  // no box
  AddMisc(t, 8448, 3, 2, "", true);   // no quality row
  struct Case {
    int32_t Setting;
    int32_t Owner;
    bool Needs;
  };
  // With the setting at 0 even the ticked owner 1 needs nothing. Owner 3 has a ticked box, but on
  // sequence number 2, and the quality row is number 1. Owner 4 has no rows at all.
  const Case cases[] = {{0, 1, false}, {1, 1, true}, {1, 2, false}, {1, 3, false}, {1, 4, false}};
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(kSettingQualityControl, c.Setting);
    EXPECT_EQ(NeedsQualityCheckingConfirmation(t, 8448, c.Owner), c.Needs) << c.Setting << "/" << c.Owner;
  }
}

TEST_F(SoSideTables, PeriodsOfTheSalesTotals) {
  // With 0 the period is 2026 * 100 + 12 = 202612; with 1 the same number is raised by 10000000,
  // which keeps the two kinds of period apart.
  EXPECT_EQ(_TTableSOTotals::AJustPeriod(PackDate(2026, 12, 31), 0), 202612);
  EXPECT_EQ(_TTableSOTotals::AJustPeriod(PackDate(2026, 12, 31), 1), 10202612);
  struct Case {
    int32_t Period, Count, Inc, Dec;
  };
  // Steps carry over the year: 202611 plus 3 is 202702, and 202612 plus 13 is 202801. A negative
  // count is not mirrored: IncPeriod leaves 202702 as it is for -3, while DecPeriod goes back
  // three months just as for 3.
  const Case cases[] = {
      {202611, 3, 202702, 202608}, {202702, 3, 202705, 202611}, {202702, -3, 202702, 202611},
      {202611, 0, 202611, 202611}, {202601, 1, 202602, 202512},  {202612, 13, 202801, 202511},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_TTableSOTotals::IncPeriod(c.Period, c.Count), c.Inc) << c.Period << "+" << c.Count;
    EXPECT_EQ(_TTableSOTotals::DecPeriod(c.Period, c.Count), c.Dec) << c.Period << "-" << c.Count;
  }
}

TEST_F(SoSideTables, SalesAddUpPerMonthAndCombination) {
  _TTableSOTotals t(db_.get());
  t.Open();
  const uint32_t may10 = PackDate(2026, 5, 10), may20 = PackDate(2026, 5, 20), may5 = PackDate(2026, 5, 5);
  // The first three sales fall in May under one combination and share a row, while the June sale
  // gets a row of its own.
  t.UpdateBalance(may10, "V1", "BG", "100", "S1", 1000, 1240, 50, 2, 300, 500, 5, false);
  t.UpdateBalance(may20, "V1", "BG", "100", "S1", 500, 620, 0, 1, 300, 480, 0, false);
  t.UpdateBalance(may5, "V1", "BG", "100", "S1", 100, 124, 0, 1, 300, 90, 10, false);  // earlier: sums only
  t.UpdateBalance(PackDate(2026, 6, 1), "V1", "BG", "100", "S1", 10, 12, 0, 1, 300, 10, 0, false);
  // The last argument marks a delete. With no row to take the amounts from, none is created, so
  // the count below stays at 2.
  t.UpdateBalance(may10, "V9", "BG", "100", "S1", -10, -12, 0, -1, 1, 1, 0, true);  // no row: nothing
  EXPECT_EQ(t.RecordCount(), 2);
  t.SetIndexNumber(_TTableSOTotals::kByPeriodCombination);
  // The index has its own order of the parts: period, "V1", "100", "S1", "BG", where UpdateBalance
  // takes "BG" before "100".
  ASSERT_TRUE(t.Findkey({Variant(202605), Variant("V1"), Variant("100"), Variant("S1"), Variant("BG")}));
  SOTotalsObject& o = t.Obj();
  EXPECT_EQ(o.NetAmount->AsFloat(), 1600);
  EXPECT_EQ(o.NetAmountWithTax->AsFloat(), 1984);
  EXPECT_EQ(o.Discount->AsFloat(), 50);
  EXPECT_EQ(o.Quantity->AsFloat(), 4);
  // The cost is passed per unit and multiplied by the quantity: 300 * (2 + 1 + 1) = 1200.
  EXPECT_EQ(o.CostAmount->AsFloat(), 1200);
  // The sale of 5 May was posted after that of 20 May but is older, so date, price and quantity of
  // the last sale stay those of the 20th.
  EXPECT_EQ(static_cast<uint32_t>(o.LastDate->AsInteger()), may20);
  EXPECT_EQ(o.LastPrice->AsFloat(), 480);
  EXPECT_EQ(o.LastQuantity->AsFloat(), 1);
  // A delete takes its amounts off but leaves the last sale.
  t.UpdateBalance(may20, "V1", "BG", "100", "S1", -500, -620, 0, -1, 300, 480, 0, true);
  ASSERT_TRUE(t.Findkey({Variant(202605), Variant("V1"), Variant("100"), Variant("S1"), Variant("BG")}));
  EXPECT_EQ(o.NetAmount->AsFloat(), 1100);
  EXPECT_EQ(o.CostAmount->AsFloat(), 900);
  EXPECT_EQ(static_cast<uint32_t>(o.LastDate->AsInteger()), may20);
}

TEST_F(SoSideTables, BalanceMonths) {
  // Pins the record length and the place of one late field, so a change to the layout that moves
  // the stored fields shows up here.
  EXPECT_EQ(LayoutRecordLength(kSOBalanceLayout), 1620);
  EXPECT_EQ(LayoutFieldOffset(kSOBalanceLayout, LayoutFieldIndex(kSOBalanceLayout, "SaleRevenue12")), 1221);
  _TTableSOBalance t(db_.get());
  t.Open();
  // After the month come revenue, tax, revenue with tax, cost, discount and margin, in the order
  // the getters below read them.
  t.UpdateBalacne("K1", 2, "2026", 3, 100, 24, 124, 60, 5, 40);
  t.UpdateBalacne("K1", 2, "2026", 3, 10, 2, 12, 6, 0, 4);
  t.UpdateBalacne("K1", 2, "2026", 12, 1, 0, 1, 0, 0, 1);
  // One row holds the whole year of a key: months 3 and 12 went into different fields of the same
  // record.
  EXPECT_EQ(t.RecordCount(), 1);
  t.SetIndexNumber(_TTableSOBalance::kByKey);
  ASSERT_TRUE(t.Findkey({Variant("K1"), Variant(2), Variant("2026")}));
  EXPECT_EQ(t.getSaleRevenue(3), 110);
  EXPECT_EQ(t.getTaxAmount(3), 26);
  EXPECT_EQ(t.getSaleRevenueWithTax(3), 136);
  EXPECT_EQ(t.getCostAmount(3), 66);
  EXPECT_EQ(t.getDiscount(3), 5);
  // Despite the name this is a summed amount and not a percentage: 40 + 4 = 44, which is also 110
  // revenue less 66 cost.
  EXPECT_EQ(t.getMarginRatio(3), 44);
  EXPECT_EQ(t.getSaleRevenue(12), 1);
  EXPECT_EQ(t.getSaleRevenue(1), 0);
  // The nearest values on either side of the valid months 1 to 12; reading and updating must both
  // refuse them.
  for (int month : {0, 13}) {
    try {
      t.getSaleRevenue(month);
      ADD_FAILURE() << month;
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 10013) << month;
      EXPECT_NE(e.RawText().find("SaleRevenue01"), std::string::npos) << e.RawText();
    }
    // "K2" has no row yet, so a row posted in spite of the refusal would raise the record count
    // checked after the loop.
    EXPECT_THROW(t.UpdateBalacne("K2", 1, "2026", month, 1, 1, 1, 1, 1, 1), EzvDatabaseError);
  }
  EXPECT_EQ(t.RecordCount(), 1);  // nothing posted for a bad month
}

TEST_F(SoSideTables, TheRulesOfAMinimumMargin) {
  // Fills the named fields of a table shared by the database and posts without calling Validate,
  // which is enough for rows that just have to be found by their code.
  auto addRow = [&](int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  };
  // One valid code for each lookup. The codes ending in 7 in the cases are never added, so they
  // are the unknown ones.
  addRow(IDTABLEGESALESPERSONS, {{"Number", std::string("S1")}});
  addRow(IDTABLEINITEMS, {{"ItemCode", std::string("V1")}});
  addRow(IDTABLEINGROUPS, {{"GroupId", std::string("G1")}});
  addRow(IDTABLEINDISCGROUPS, {{"GroupId", std::string("A1")}});
  struct Case {
    const char* SalesPerson;
    int32_t Kind;
    const char* Code;
    double Percent;
    uint32_t ToDate;
    const char* Message;  // "" when the rule passes
  };
  const uint32_t date = PackDate(2026, 12, 31);
  // The limits themselves pass, 0 and 100 percent, while -0.01 and 100.01 are refused. Each
  // refused case breaks one rule and is otherwise valid, so its message points to that rule.
  const Case cases[] = {
      {"S1", 0, "V1", 100, date, ""},
      {"S1", 1, "G1", 0, date, ""},
      {"S1", 2, "A1", 10, date, ""},
      {"S1", 9, "", 10, date, ""},  // another kind checks no code
      {"", 0, "V1", 10, date, "Það verður að fylla út sölumann."},
      {"S7", 0, "V1", 10, date, "Sölumaður \"S7\" ekki til."},
      {"S1", 0, "", 10, date, "Valin afmörkunartegund er vörunúmer en það vantar að fylla út vörunúmer."},
      {"S1", 0, "V7", 10, date, "Vörunúmer \"V7\" ekki til."},
      {"S1", 1, "", 10, date, "Valin afmörkunartegund er vöruflokkur en það vantar að fylla út vöruflokk."},
      {"S1", 1, "G7", 10, date, "Vöruflokkur \"G7\" ekki til."},
      {"S1", 2, "", 10, date,
       "Valin afmörkunartegund er afsláttarflokkur en það vantar að fylla út afsláttarflokk."},
      {"S1", 2, "A7", 10, date, "Afsláttarflokkur \"A7\" ekki til."},
      {"S1", 0, "V1", -0.01, date, "Lágmarksframlegðarprósenta má ekki vera negatíf."},
      {"S1", 0, "V1", 100.01, date, "Lágmarksframlegðarprósenta má ekki vera stærri en 100."},
      {"S1", 0, "V1", 10, 0, "Gildir til dagsetningu má ekki vanta."},
  };
  _TTableSOMinMarginRatio t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    t.Insert();
    SoMinMarginRatioObject& o = t.Obj();
    o.SalesPerson->SetAsString(c.SalesPerson);
    o.ItemPriceType->SetAsInteger(c.Kind);
    // The kind decides which field takes the code: 1 the item group, 2 the discount group, any
    // other the item code. Kind 9 therefore leaves an empty item code and still passes.
    TzvField* code = c.Kind == 1 ? o.ItemGroup : c.Kind == 2 ? o.DiscountGroupId : o.ItemCode;
    code->SetAsString(c.Code);
    o.MarginRatioPercent->SetAsFloat(c.Percent);
    // The packed date is unsigned but the field takes a signed integer; 0 stands for a missing
    // date.
    o.ToDate->SetAsInteger(static_cast<int32_t>(c.ToDate));
    std::string message;
    try {
      t.Validate(nullptr);
    } catch (const EzvDatabaseError& e) {
      message = e.Message;
    }
    // Cancelled even when the rule passes, so nothing is stored and no case can be affected by an
    // earlier one.
    t.Cancel();
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.SalesPerson << "/" << c.Kind << "/" << c.Code;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.Message << " <> " << message;
  }
}

}  // namespace
}  // namespace zv
