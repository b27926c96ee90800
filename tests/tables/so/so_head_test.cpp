// The sales head: what a new head of each working type holds, the salesperson lock, its
// companions, the number a head hands back, and the totals its lines keep.
#include "tables/so/so_head.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/em/em_booking.h"
#include "tables/ge/ge_groups.h"
#include "tables/pj/pj_job.h"
#include "tables/ge/company_services.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/ge/sales_person.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/so_line.h"
#include "tables/so/so_misc.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv {
namespace {

constexpr int32_t kSettingAmountWithoutDecimals = 24950;  // SOCALCAMOUNTWITHOUTDECIMALS

// The head and its line table are linked by OpenHead, and from then on posting or deleting a line
// moves the head's totals. The tests write lines and read the sums off the head.
class SoHeadTest : public test::InstallationTest {
protected:
  void TearDown() override {
    // The lines go before the head they are linked to, and both go before the installation whose
    // db_ they were built on.
    lines_.reset();
    head_.reset();
    InstallationTest::TearDown();
  }

  // A head of the working type, opened with its lines linked.
  void OpenHead(uint8_t workingType = _TTableSoHead::kNoWorkingSalesType) {
    // Every call replaces the head and line tables, so references such as head_->Obj() or a
    // TzvField pointer taken earlier no longer hold. Tests that open a second head must copy what
    // they need first.
    lines_.reset();
    head_ = std::make_unique<_TTableSoHead>(db_.get());
    lines_ = std::make_unique<_TTableSoLine>(db_.get());
    head_->SetWorkingSalesType(workingType);
    // The heads of these tests have no customer.
    head_->OKToCreateEmptyRecord = true;
    head_->Open();
    lines_->Open();
    // Without this link the lines would be posted on their own, and the head would neither add
    // them up nor pass on a changed working type.
    head_->ActiveDetail(lines_.get());
  }
  // Leaves a stored head without lines as the current row, so the totals start from zero and the
  // next line posted belongs to it.
  void PostEmptyHead() {
    head_->Insert();
    head_->Post();
  }

  // PayerPercentAmount has two readings, chosen by PayerShareAmountUsed. With a line of 500 and
  // the value 20, false means 20 percent, a share of 100, and true means an amount of 20.
  struct LineValues {
    double Net = 0, Tax = 0, TaxRoundOff = 0;
    double PayerPercentAmount = 0;
    bool PayerShareAmountUsed = false;
    double NetWithTax = 0;
  };
  // The lines must already be in insert or edit state, and the caller posts them. The same figures
  // go into the currency fields, as the heads here have rate 1, so the currency totals must come
  // out equal to the others.
  void SetLine(const LineValues& v) {
    SOLineObject& l = lines_->Obj();
    l.NetAmount->SetAsFloat(v.Net);
    l.NetCurAmount->SetAsFloat(v.Net);
    l.Tax->SetAsFloat(v.Tax);
    l.CurTaxAmount->SetAsFloat(v.Tax);
    l.TaxRoundOff->SetAsFloat(v.TaxRoundOff);
    l.CurTaxRoundOff->SetAsFloat(v.TaxRoundOff);
    l.PayerPercentAmount->SetAsFloat(v.PayerPercentAmount);
    l.PayerShareAmountUsed->SetAsBoolean(v.PayerShareAmountUsed);
    l.NetAmountWithTax->SetAsFloat(v.NetWithTax);
  }
  // The new line remains current after the post, which lets a test edit or delete it directly
  // afterwards.
  void AddLine(const LineValues& v) {
    lines_->Insert();
    SetLine(v);
    lines_->Post();
  }
  double Total(TzvField* f) { return f->AsFloat(); }

  std::unique_ptr<_TTableSoHead> head_;
  std::unique_ptr<_TTableSoLine> lines_;
};

TEST_F(SoHeadTest, ANewHeadTakesWhatItsWorkingTypeGives) {
  struct Case {
    uint8_t Type;
    bool DoNotGetInvoiceNumber;
    int32_t Origin;
    int32_t Series;  // 0: no number drawn
    bool UserDate;
  };
  // Type 0 appears twice: it draws from series 1 unless DoNotGetInvoiceNumber holds it back. Types
  // 4 and 5 draw nothing. Origin equals the type up to 5, then goes its own way with 11, 13 and
  // 14.
  const Case cases[] = {
      {0, false, 0, 1, true},    {0, true, 0, 0, true},     {1, false, 1, 15, false}, {2, false, 2, 14, false},
      {3, false, 3, 16, false},  {4, false, 4, 0, true},    {5, false, 5, 0, false},  {6, false, 11, 66, false},
      {7, false, 13, 75, false}, {8, false, 14, 78, true},
  };
  for (const Case& c : cases) {
    // Series 1 is read before the insert so that a head without a number can be shown to have left
    // it alone.
    const int32_t before = GetGeNumbers(*db_, 1);
    OpenHead(c.Type);
    // The flag has to be set before Insert, since that is where the number is drawn.
    head_->DoNotGetInvoiceNumber = c.DoNotGetInvoiceNumber;
    head_->Insert();
    SOHeadObject& o = head_->Obj();
    const int type = c.Type;
    EXPECT_EQ(o.SalesType->AsInteger(), c.Type);
    EXPECT_EQ(o.Origin->AsInteger(), c.Origin) << type;
    if (c.Series == 0) {
      EXPECT_EQ(o.InvoiceNumber->AsInteger(), 0) << type;
      EXPECT_EQ(GetGeNumbers(*db_, 1), before) << type;
    } else {
      // GetGeNumbers reads the last number given without drawing another, so after the insert it
      // must equal the number the head holds.
      EXPECT_EQ(o.InvoiceNumber->AsInteger(), GetGeNumbers(*db_, c.Series)) << type;
      EXPECT_GT(o.InvoiceNumber->AsInteger(), 0) << type;
    }
    // Types 0, 4 and 8 take the user's invoice date, the other types the machine's date.
    EXPECT_EQ(static_cast<uint32_t>(o.InvoiceDate->AsInteger()),
              c.UserDate ? UserInvoiceDate(*db_, true) : MachineDate())
        << type;
    EXPECT_EQ(o.CurrencyCode->AsString(), LocalCurrency(*db_));
    EXPECT_EQ(o.Exchange->AsFloat(), 1);
    EXPECT_TRUE(o.TaxEnabled->AsBoolean());
    // Giving up the insert keeps these half-filled heads out of the table. The drawn number is not
    // put back by this; that takes ReturnSalesTypeCounterNumber.
    head_->Cancel();
  }
}

TEST_F(SoHeadTest, WithoutAWorkingTypeANewHeadHasOnlyTheCommonValues) {
  // No working type is not the same as type 0. The sales type still reads 0, but no invoice number
  // is drawn and the date is the machine's.
  OpenHead();
  // The register is set on the table before the insert, and the new head copies it into its own
  // field.
  head_->SetRURegisterId("K1");
  head_->Insert();
  SOHeadObject& o = head_->Obj();
  EXPECT_EQ(o.SalesType->AsInteger(), 0);
  EXPECT_EQ(o.Origin->AsInteger(), 0);
  EXPECT_EQ(o.InvoiceNumber->AsInteger(), 0);
  EXPECT_EQ(static_cast<uint32_t>(o.InvoiceDate->AsInteger()), MachineDate());
  EXPECT_EQ(o.RURegisterId->AsString(), "K1");
  EXPECT_EQ(o.CurrencyCode->AsString(), LocalCurrency(*db_));
  head_->Cancel();
}

TEST_F(SoHeadTest, LabelsFollowTheWorkingType) {
  struct Case {
    uint8_t Type;
    const char* NumberLabel;
  };
  const Case cases[] = {{1, "Sölupöntun nr."}, {2, "Tilboð nr."}, {3, "Áskrift nr."}, {6, "Dreifing nr."},
                        {7, "Staðfest - sölupöntun nr."}, {8, "Lyfseðill nr."}};
  for (const Case& c : cases) {
    OpenHead(c.Type);
    EXPECT_EQ(head_->Obj().InvoiceNumber->DisplayLabel(), c.NumberLabel);
    // The working type is also the table's range value, so the labels and the range must change
    // together.
    EXPECT_EQ(head_->TableDefRangeValue, c.Type);
  }
  OpenHead(2);
  // The label of another field follows too: for type 2 the due date is shown as the date the offer
  // is valid to.
  EXPECT_EQ(head_->Obj().InvoiceDueDate->DisplayLabel(), "Gildir til");
  // Switched on an open table, the line table follows.
  head_->SetWorkingSalesType(1);
  EXPECT_EQ(head_->Obj().InvoiceNumber->DisplayLabel(), "Sölupöntun nr.");
  // The line table was not told of the switch itself; it hears of it through the link made in
  // OpenHead.
  EXPECT_EQ(lines_->TableDefRangeValue, 1);
}

// Both orders of a handed-back number: nobody drew after the head, or someone did.
TEST_F(SoHeadTest, AHandedBackNumberIsNeverGivenTwice) {
  OpenHead(0);
  head_->Insert();
  const int32_t taken = head_->Obj().InvoiceNumber->AsInteger();
  // The number is still taken after the cancel, so it is handed back in a step of its own.
  head_->Cancel();
  head_->ReturnSalesTypeCounterNumber(0, taken);
  // The number was the last one drawn, so the counter can go down by one. Had the head taken 1,
  // the counter reads 0 and the next head draws 1 again.
  EXPECT_EQ(GetGeNumbers(*db_, 1), taken - 1);  // the next head takes the same number again

  head_->Insert();
  const int32_t mine = head_->Obj().InvoiceNumber->AsInteger();
  EXPECT_EQ(mine, taken);
  head_->Cancel();
  // A connection of its own stands for the other user, who draws from the same stored series.
  const int32_t theirs = GetNextGeNumbers(*Connect(), 1);  // another user draws meanwhile
  EXPECT_EQ(theirs, mine + 1);
  // Now a later number is out. If mine is 1 and theirs is 2, lowering the counter would give 2 out
  // a second time, so it stays at 2 and the next draw gives 3. Number 1 is left as a gap.
  head_->ReturnSalesTypeCounterNumber(0, mine);
  EXPECT_EQ(GetGeNumbers(*db_, 1), theirs);
  EXPECT_EQ(GetNextGeNumbers(*db_, 1), theirs + 1);

  // Types without a series change none.
  const int32_t series = GetGeNumbers(*db_, 1);
  // The number offered is the last one of series 1, exactly what type 0 would take back, so a
  // mix-up of types would show as a lowered counter.
  for (int32_t type : {4, 5}) head_->ReturnSalesTypeCounterNumber(type, series);
  EXPECT_EQ(GetGeNumbers(*db_, 1), series);
}

TEST_F(SoHeadTest, TheCustomerAndSalespersonOfTheHead) {
  {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString("555");
    c.Obj().Name->SetAsString("Gunna");
    c.Post();
  }
  // A table that was not opened has no current head to take a customer or salesperson from, and
  // both calls throw.
  _TTableSoHead closed(db_.get());
  EXPECT_THROW(closed.GetCustomerObj(), Exception);
  EXPECT_THROW(closed.GetSalesPersonObj(), Exception);

  OpenHead(0);
  head_->Insert();
  head_->Obj().Customer->SetAsString("555");
  EXPECT_EQ(head_->GetCustomerObj().Name->AsString(), "Gunna");
  // No customer 556 exists. The card must come back empty and not still show Gunna from the lookup
  // before.
  head_->Obj().Customer->SetAsString("556");
  EXPECT_EQ(head_->GetCustomerObj().Number->AsString(), "");
  // An unknown salesperson is treated the same way: an empty record and no exception.
  head_->Obj().SalesPerson->SetAsString("S9");
  EXPECT_EQ(head_->GetSalesPersonObj().Number->AsString(), "");
  head_->Obj().HStatus->SetAsInteger(3);
  EXPECT_EQ(head_->GetStatus(), 3);
  head_->Cancel();
}

TEST_F(SoHeadTest, AUserLockedToASalespersonSeesOnlyHisHeads) {
  // Writes a row by field names into one of the database's shared tables, where no typed table
  // class is used.
  auto addRow = [&](int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  };
  addRow(IDTABLEGEEMPLOYEES, {{"Number", std::string("1")}, {"Name", std::string("Jón")}});
  {
    _TTableGeSalesPerson t(db_.get());
    t.Open();
    for (const char* n : {"S1", "S2"}) {
      t.Insert();
      t.Obj().Number->SetAsString(n);
      // The comparison goes through std::string so that the text is compared and not the two
      // pointers. S1 belongs to employee 1 and S2 to employee 2.
      t.Obj().Employee->SetAsString(n == std::string("S1") ? "1" : "2");
      t.Post();
    }
  }
  OpenHead();
  // Two heads for S1, one for S2 and one without a salesperson, so the lock has both another
  // person's head and an unassigned one to hide.
  for (const char* sp : {"S1", "S2", "S1", ""}) {
    head_->Insert();
    head_->Obj().SalesPerson->SetAsString(sp);
    head_->Post();
  }
  // Opens the heads anew on each call, so the second count does not rest on a table opened before
  // the lock was set. It also replaces head_, and the insert further down works on that new table.
  auto seen = [&] {
    OpenHead();
    std::vector<std::string> people;
    for (head_->First(); !head_->Eof(); head_->Next()) people.push_back(head_->Obj().SalesPerson->AsString());
    return people;
  };
  EXPECT_EQ(seen().size(), 4u);
  TzvTable& users = db_->SharedTable(IDTABLEUSERS);
  users.SetIndexNumber(1);
  // The user may already have a row. It is then edited, so that the same user id is not entered
  // twice.
  if (users.Findkey({Variant(db_->UserId())}))
    users.Edit();
  else
    users.Insert();
  users.FieldByNameZv("UserId")->SetAsString(db_->UserId());
  // The lock reaches the heads in steps: the user row names employee 1, and the salesperson with
  // that employee is S1.
  users.FieldByNameZv("Employee")->SetAsString("1");
  users.FieldByNameZv("LockedSalesperson")->SetAsBoolean(true);
  users.Post();
  // The head without a salesperson is hidden along with the one for S2.
  EXPECT_EQ(seen(), (std::vector<std::string>{"S1", "S1"}));
  // His new heads are his.
  head_->Insert();
  EXPECT_EQ(head_->Obj().SalesPerson->AsString(), "S1");
  head_->Cancel();
}

// One line into an empty head; company decimals 0.
TEST_F(SoHeadTest, TotalsOfALine) {
  // The whole-unit rounding in the cases depends on the company keeping no decimals, so the test
  // stops here if that is not so.
  ASSERT_EQ(CompanyDecimals(*db_), 0);
  // Payer and Self are the two parts of TotalAmount and add up to it in each case: 100.51 + 899.49
  // = 1000.
  struct Case {
    const char* Name;
    bool Whole;  // amounts calculated to whole units
    LineValues Line;
    double Net, TotalTax, TotalAmount, TaxRoundOff, Payer, Self;
  };
  // A tax rounding of 0.4 is only remembered, while 0.6 rounds to a unit and lifts the tax from 24
  // to 25, with 0.6 still kept in its field. A payer amount of 100.5 becomes 100.51. With a total
  // of 1001 - 1 = 1000 and a payer amount of 999, the customer's remaining 1 goes to the payer;
  // with 999.6 the remaining 0.4 stays with the customer.
  const Case cases[] = {
      {"plain", false, {100, 24, 0, 0, false, 124}, 100, 24, 124, 0, 0, 124},
      {"rounding below a unit", false, {100, 24, 0.4, 0, false, 124}, 100, 24, 124, 0.4, 0, 124},
      {"rounding of a unit", false, {100, 24, 0.6, 0, false, 124}, 100, 25, 125, 0.6, 0, 125},
      {"whole amounts", true, {100.4, 0, 0, 0, false, 100.4}, 100.4, 0, 100, -0.4, 0, 100},
      {"payer percent", false, {500, 0, 0, 20, false, 500}, 500, 0, 500, 0, 100, 400},
      {"payer amount", false, {500, 0, 0, 20, true, 500}, 500, 0, 500, 0, 20, 480},
      {"payer half unit", false, {1000, 0, 0, 100.5, true, 1000}, 1000, 0, 1000, 0, 100.51, 899.49},
      {"self share to payer", false, {1001, 0, -0.6, 999, true, 1001}, 1001, -1, 1000, -0.6, 1000, 0},
      {"self share below a unit", false, {1001, 0, -0.6, 999.6, true, 1001}, 1001, -1, 1000, -0.6, 999.6, 0.4},
  };
  for (const Case& c : cases) {
    // Written in every round, also as 0, because the setting would otherwise carry over from the
    // whole-amounts case to those after it.
    db_->SetGeCtrlNumber(kSettingAmountWithoutDecimals, c.Whole ? 1 : 0);
    OpenHead();
    PostEmptyHead();
    AddLine(c.Line);
    SOHeadObject& h = head_->Obj();
    EXPECT_NEAR(h.NetAmount->AsFloat(), c.Net, 1e-9) << c.Name;
    EXPECT_NEAR(h.TotalTax->AsFloat(), c.TotalTax, 1e-9) << c.Name;
    EXPECT_NEAR(h.TotalAmount->AsFloat(), c.TotalAmount, 1e-9) << c.Name;
    // In the whole-amounts case the 0.4 cut from 100.4 ends up here as -0.4, so the net of 100.4
    // and the total of 100 still agree.
    EXPECT_NEAR(h.TaxRoundOff->AsFloat(), c.TaxRoundOff, 1e-6) << c.Name;
    EXPECT_NEAR(h.TotalPayerShare->AsFloat(), c.Payer, 1e-9) << c.Name;
    EXPECT_NEAR(h.TotalSelfShare->AsFloat(), c.Self, 1e-9) << c.Name;
    EXPECT_NEAR(h.TotalCurAmount->AsFloat(), c.TotalAmount, 1e-9) << c.Name;
    EXPECT_EQ(h.LineIdentifier->AsInteger(), 1) << c.Name;
  }
}

TEST_F(SoHeadTest, AnEditMovesTheTotalsByTheDifferenceAndADeleteTakesTheLineOff) {
  // The plain round tests the difference: 100 edited to 150 moves the net by 50. With
  // LookAtAllLinesAsInInsertMode set, the edited line counts as new and its whole 150 is added,
  // giving 250.
  for (bool allAsNew : {false, true}) {
    OpenHead();
    PostEmptyHead();
    head_->LookAtAllLinesAsInInsertMode = allAsNew;
    AddLine({100, 24, 0, 0, false, 124});
    lines_->Edit();
    SetLine({150, 36, 0, 0, false, 186});
    lines_->Post();
    SOHeadObject& h = head_->Obj();
    EXPECT_EQ(h.NetAmount->AsFloat(), allAsNew ? 250 : 150);
    // In that mode the totals have stopped matching the one line there is, so the checks below
    // hold only for the plain round.
    if (allAsNew) continue;
    EXPECT_EQ(h.TotalAmount->AsFloat(), 186);
    lines_->Delete();
    EXPECT_EQ(h.NetAmount->AsFloat(), 0);
    EXPECT_EQ(h.TotalTax->AsFloat(), 0);
    EXPECT_EQ(h.TotalAmount->AsFloat(), 0);
    // The delete does not lower the identifier, though the totals are back at zero.
    EXPECT_EQ(h.LineIdentifier->AsInteger(), 1);
  }
  // Without calculation a new line still takes an identifier, and a delete changes nothing.
  OpenHead();
  PostEmptyHead();
  // The flag is set after the head is posted and before the line is added, so neither the line's
  // insert nor its delete touches the totals.
  head_->NoCalc = true;
  AddLine({100, 24, 0, 0, false, 124});
  EXPECT_EQ(head_->Obj().LineIdentifier->AsInteger(), 1);
  EXPECT_EQ(head_->Obj().TotalAmount->AsFloat(), 0);
  lines_->Delete();
  EXPECT_EQ(head_->Obj().TotalAmount->AsFloat(), 0);
}

TEST_F(SoHeadTest, AfterRandomLineEditsTheTotalsAreThoseOfTheLinesGivenAnew) {
  // A fixed seed draws the same lines and steps on each run, so a failure can be repeated.
  std::mt19937 random(72);
  // Rounded to hundredths, so the drawn values look like amounts that can occur on a line.
  auto amount = [&](double most) { return std::round(std::uniform_real_distribution<double>(-most, most)(random) * 100) / 100; };
  auto randomLine = [&] {
    LineValues v;
    v.Net = amount(1000);
    // Tax at 24 percent, rounded to hundredths: a net of 10.55 gives 253.2, rounded to 253 and
    // divided to 2.53.
    v.Tax = std::round(v.Net * 24) / 100;
    v.TaxRoundOff = amount(0.9);
    v.PayerPercentAmount = random() % 3 == 0 ? amount(50) : 0;
    v.PayerShareAmountUsed = random() % 2 == 0;
    v.NetWithTax = v.Net + v.Tax;
    return v;
  };
  OpenHead();
  PostEmptyHead();
  // Mirrors the line table, with entry n being the line reached by n steps from First. Each edit
  // or delete must be made in both, or the second head would be given other lines than the first
  // one holds.
  std::vector<LineValues> kept;
  for (int i = 0; i < 6; ++i) {
    kept.push_back(randomLine());
    AddLine(kept.back());
  }
  for (int step = 0; step < 30; ++step) {
    lines_->First();
    // n stays below the number of lines, so the steps with Next cannot run past the last one.
    const size_t n = random() % kept.size();
    for (size_t i = 0; i < n; ++i) lines_->Next();
    // The last line is not deleted. Otherwise kept could become empty, and the modulo above would
    // divide by zero.
    if (random() % 4 == 0 && kept.size() > 1) {
      lines_->Delete();
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(n));
    } else {
      kept[n] = randomLine();
      lines_->Edit();
      SetLine(kept[n]);
      lines_->Post();
    }
  }
  // The values and field names are copied out here because OpenHead below replaces the head, after
  // which the pointers in totals may not be used.
  std::vector<double> edited;
  SOHeadObject& h = head_->Obj();
  const std::vector<TzvField*> totals{h.NetAmount, h.TotalTax, h.TaxRoundOff, h.TotalAmount, h.NetCurAmount,
                                      h.TotalCurTaxAmount, h.TotalCurAmount, h.TotalDiscount};
  std::vector<std::string> names;
  for (TzvField* f : totals) {
    edited.push_back(f->AsFloat());
    names.push_back(f->FieldName());
  }

  OpenHead();
  PostEmptyHead();
  // The remaining lines are added once each to an empty head. These sums had no edits behind them
  // and serve as the measure for the edited ones.
  for (const LineValues& v : kept) AddLine(v);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_NEAR(head_->FieldByNameZv(names[i])->AsFloat(), edited[i], 1e-6)
        << names[i];
}

TEST_F(SoHeadTest, ZeroTotalsChangeSignAndAHeadReadyForCopiedLines) {
  OpenHead();
  PostEmptyHead();
  AddLine({100, 24, 0.3, 0, false, 124});
  // The head stays in edit state until the final Cancel, and the sign changes and clearing below
  // work on its fields in place.
  head_->Edit();
  SOHeadObject& h = head_->Obj();
  struct Kind {
    int32_t From, To;
  };
  // Types 0 and 1 change into each other, as do 3 and 4. Type 2 becomes 0 and does not come back,
  // and 7 keeps its type although its amounts still turn.
  const Kind kinds[] = {{0, 1}, {1, 0}, {2, 0}, {3, 4}, {4, 3}, {7, 7}};
  for (const Kind& k : kinds) {
    h.TypeOfSalesOrder->SetAsInteger(k.From);
    // Read anew in each round because the sign keeps changing: 100, -100, 100 and so on. After the
    // six rounds the net is 100 again.
    const double net = h.NetAmount->AsFloat();
    head_->ChangeSign();
    EXPECT_EQ(h.TypeOfSalesOrder->AsInteger(), k.To) << k.From;
    EXPECT_EQ(h.NetAmount->AsFloat(), -net);
  }
  // With false, only the line counting starts over and the amounts remain, as the net check below
  // shows. Clearing the amounts is left to ZeroTotals.
  head_->ClearHeadForInsertLines(false);
  EXPECT_EQ(h.LineIdentifier->AsInteger(), 0);
  EXPECT_EQ(h.LineCounter->AsInteger(), 0);
  EXPECT_EQ(head_->LineNextSeqNumber(), 1u);
  EXPECT_NE(h.NetAmount->AsFloat(), 0);
  head_->ZeroTotals();
  for (TzvField* f : {h.NetAmount, h.TotalTax, h.TotalAmount, h.TaxRoundOff, h.CurTaxRoundOff, h.TotalCurAmount})
    EXPECT_EQ(f->AsFloat(), 0) << f->FieldName();
  head_->Cancel();
}

TEST_F(SoHeadTest, AHeadTextLongerThanItsShownFieldKeepsEveryByteWhenALineIsAdded) {
  OpenHead(0);
  TzvField& text1 = *head_->FieldByNameZv("Text1");
  // Only active fields are filled when a head is read, so Text1 must be switched on before the
  // refresh.
  text1.SetActive(true);
  PostEmptyHead();
  const int32_t id = head_->Obj().RecordId->AsInteger();
  std::string stored;
  // The numbered lines make every stretch of the text different, so a piece that is lost, repeated
  // or moved shows up in the comparison.
  for (int i = 1; stored.size() < 3002; ++i) stored += "Line " + std::to_string(i) + " of the head's text\n";
  stored.resize(3002);
  // The resize may cut anywhere in a line. Ending on a full stop means that trimmed blanks or line
  // breaks cannot pass for an intact text.
  stored.back() = '.';
  // The text is written under the head's record id without going through the head, which therefore
  // needs the refresh to see it. Memo 300 is the one behind Text1.
  InsertUpdateGeMemo(*db_, IDTABLESOHEAD, id, 300, 0, stored, 0);
  head_->Refresh();
  const std::string shown = text1.AsString();
  EXPECT_EQ(shown, GetGeMemo(*db_, IDTABLESOHEAD, id, 300, 0));
  // Only the first 3002 bytes are compared with what was stored, since the text read back need not
  // end exactly there.
  EXPECT_EQ(shown.substr(0, stored.size()), stored);
  head_->Edit();
  text1.SetAsString(shown + "Viðbót");
  head_->Post();
  const std::string memo = GetGeMemo(*db_, IDTABLESOHEAD, id, 300, 0);
  EXPECT_EQ(memo.substr(0, stored.size()), stored);
  // The addition has to begin right where the shown text ended. An earlier position would mean
  // text was cut, a later one that something was put in between.
  EXPECT_EQ(memo.find("Viðbót"), shown.size()) << memo.size() << " bytes";
}

TEST_F(SoHeadTest, TextsMiscValuesQualityBoxesAndEntitlementsOfAHead) {
  {
    _TTableARCustomer customers(db_.get());
    customers.Open();
    customers.Insert();
    customers.Obj().Number->SetAsString("300");
    customers.Obj().ArrivalCounter->SetAsFloat(7);
    customers.Obj().RIindicatorType->SetAsString("KOMUR");
    customers.Post();
  }
  db_->SetGeCtrlNumber(25765, 0);
  OpenHead(0);
  // Quality boxes are hidden while quality checking is off; the delivery place never is.
  EXPECT_FALSE(head_->FieldByNameZv("QualityCheckBox1")->VisibleSystemState());
  EXPECT_TRUE(head_->FieldByNameZv("QualityCheckBoxMiscText")->VisibleSystemState());
  EXPECT_EQ(head_->FieldByNameZv("QualityCheckBoxMiscText")->DisplayLabel(), "Afhendingarstaður");
  EXPECT_FALSE(head_->FieldByNameZv("ChildCompanyOrderNumber")->VisibleSystemState());
  // Text2 is left out of the list on purpose, to show that a field which is not active is not
  // read.
  for (const char* name : {"Text1", "RecipientExtraInfo1", "MiscString1", "QualityCheckBox3", "QualityCheckBoxMiscText",
                           "CustomerArrivalCounter", "CustomerRIindicatorType", "ChildCompanyOrderNumber"})
    head_->FieldByNameZv(name)->SetActive(true);
  head_->Insert();
  head_->Obj().Customer->SetAsString("300");
  // ChildCompanyOrderNumber has no value of its own to set; it is expected to show the head's
  // Dim3.
  head_->Obj().Dim3->SetAsString("D3");
  head_->Post();
  const int32_t id = head_->Obj().RecordId->AsInteger();
  // The numbers tell the texts apart: 300 is read into Text1, 301 into Text2 and 303 into
  // RecipientExtraInfo1.
  for (int32_t miscId : {300, 301, 303}) InsertUpdateGeMemo(*db_, IDTABLESOHEAD, id, miscId, 0, "texti " + std::to_string(miscId), 0);
  // This is the head's own misc table and not a second one, so the rows written here are those the
  // head reads.
  _TTableSOMisc& misc = *head_->MiscTable();
  // A misc row is found by table, owner's record id and sequence number, and all three must be
  // filled in for the head to find it.
  auto row = [&](int32_t seq, auto fill) {
    misc.Insert();
    misc.Obj().TableId->SetAsInteger(IDTABLESOHEAD);
    misc.Obj().HeadRecordId->SetAsInteger(id);
    misc.Obj().SequenceNumber->SetAsInteger(seq);
    fill(misc.Obj());
    misc.Post();
  };
  row(_TTableSOMisc::kQualityRow, [](SOMiscObject& o) {
    o.QualityCheckBox3->SetAsBoolean(true);
    o.QualityCheckBoxMiscText->SetAsString("Við hliðið");
  });
  // The row with sequence 2 is written now but stays unseen until MiscSeqnumber is set to 2
  // further down.
  row(2, [](SOMiscObject& o) { o.String1->SetAsString("aukagildi"); });

  auto text = [&](const char* name) { return head_->FieldByNameZv(name)->AsString(); };
  auto contains = [](const std::string& value, const std::string& part) { return value.find(part) != std::string::npos; };
  // Without a misc row of its own the head reads no misc values.
  head_->Refresh();
  EXPECT_TRUE(contains(text("Text1"), "texti 300"));
  EXPECT_TRUE(contains(text("RecipientExtraInfo1"), "texti 303"));
  EXPECT_EQ(text("Text2"), "");  // not shown, not read
  EXPECT_EQ(text("MiscString1"), "");
  EXPECT_TRUE(head_->FieldByNameZv("QualityCheckBox3")->AsBoolean());
  // Values read in by a refresh must not count as changes, or a later post would take them for
  // something the user entered.
  EXPECT_FALSE(head_->FieldByNameZv("QualityCheckBox3")->Modified());
  EXPECT_EQ(text("QualityCheckBoxMiscText"), "Við hliðið");
  EXPECT_DOUBLE_EQ(head_->FieldByNameZv("CustomerArrivalCounter")->AsFloat(), 7);
  EXPECT_EQ(text("CustomerRIindicatorType"), "KOMUR");
  EXPECT_EQ(text("ChildCompanyOrderNumber"), "D3");
  head_->MiscSeqnumber = 2;
  head_->Refresh();
  EXPECT_EQ(text("MiscString1"), "aukagildi");

  // A full reload reads every text, also those not shown.
  head_->Edit();
  // With false the reload does not stop at the active fields, so Text2 gets its text although it
  // is still not shown.
  head_->RefreshMemoText(false);
  EXPECT_TRUE(contains(text("Text2"), "texti 301"));
  EXPECT_FALSE(head_->FieldByNameZv("Text2")->Modified());
  // A head without a quality row shows the boxes cleared.
  misc.SetIndexNumber(_TTableSOMisc::kByOwner);
  // The key lists owner table, owner record and sequence, in the order of kByOwner. The test stops
  // if the row is missing, because Delete takes whatever row is current.
  ASSERT_TRUE(misc.Findkey({Variant(IDTABLESOHEAD), Variant(id), Variant(_TTableSOMisc::kQualityRow)}));
  misc.Delete();
  // Reads only the quality fields again, with the head still in edit state. The boxes must be
  // cleared, not left at the values of the deleted row.
  head_->RefreshSOMiscQualityFields();
  EXPECT_FALSE(head_->FieldByNameZv("QualityCheckBox3")->AsBoolean());
  EXPECT_EQ(text("QualityCheckBoxMiscText"), "");
  head_->Cancel();
}

// A head without a misc row of its own shows none of the values of the head read before it, and
// storing a change to it writes none of them into its own row.
TEST_F(SoHeadTest, AHeadWithoutAMiscRowShowsNoneOfTheHeadBeforeIt) {
  OpenHead(0);
  for (const char* name : {"MiscString1", "MiscString2", "MiscAmount1"}) head_->FieldByNameZv(name)->SetActive(true);
  // Set before the heads are made, so the values are read from, and stored in, the row with
  // sequence 2.
  head_->MiscSeqnumber = 2;
  std::vector<int32_t> ids;
  for (int i = 0; i < 2; ++i) {
    head_->Insert();
    head_->Post();
    ids.push_back(head_->Obj().RecordId->AsInteger());
  }
  _TTableSOMisc& misc = *head_->MiscTable();
  misc.Insert();
  misc.Obj().TableId->SetAsInteger(IDTABLESOHEAD);
  // Only the first head gets a row; the second has none until the head itself is posted with a
  // changed value.
  misc.Obj().HeadRecordId->SetAsInteger(ids[0]);
  misc.Obj().SequenceNumber->SetAsInteger(2);
  misc.Obj().String1->SetAsString("fyrsti");
  misc.Obj().Amount1->SetAsFloat(12.5);
  misc.Post();
  head_->SetIndexNumber(0);
  // The order matters: reading the first head fills the misc fields, so the second has something
  // left over to clear.
  ASSERT_TRUE(head_->Findkey({Variant(ids[0])}));
  EXPECT_EQ(head_->FieldByNameZv("MiscString1")->AsString(), "fyrsti");
  ASSERT_TRUE(head_->Findkey({Variant(ids[1])}));
  EXPECT_EQ(head_->FieldByNameZv("MiscString1")->AsString(), "");
  EXPECT_EQ(head_->FieldByNameZv("MiscAmount1")->AsFloat(), 0);
  head_->Edit();
  // Only MiscString2 is given. Posting must create the second head's row with this value and leave
  // the other fields of the row empty.
  head_->FieldByNameZv("MiscString2")->SetAsString("annar");
  head_->Post();
  misc.SetIndexNumber(_TTableSOMisc::kByOwner);
  ASSERT_TRUE(misc.Findkey({Variant(IDTABLESOHEAD), Variant(ids[1]), Variant(2)}));
  EXPECT_EQ(misc.Obj().String2->AsString(), "annar");
  EXPECT_EQ(misc.Obj().String1->AsString(), "") << "the other head's value written into this one's row";
  EXPECT_EQ(misc.Obj().Amount1->AsFloat(), 0);
}

// With quality checking on, a head takes the quality boxes of its customer's card: a new head as
// well as a stored one, and a customer without boxes takes the head's away; a change given up
// leaves the head's own boxes.
TEST_F(SoHeadTest, AHeadTakesTheQualityBoxesOfItsCustomer) {
  // Switched on before the head is opened, unlike the test above where quality checking is off.
  db_->SetGeCtrlNumber(25765, 1);
  int32_t cardId = 0;
  {
    _TTableARCustomer customers(db_.get());
    customers.Open();
    for (const char* number : {"300", "400"}) {
      customers.Insert();
      customers.Obj().Number->SetAsString(number);
      customers.Post();
      // Boxes are filed under the record id of the card, not the customer number, so the id is
      // noted. Customer 400 gets no boxes.
      if (std::string(number) == "300") cardId = customers.Obj().RecordId->AsInteger();
    }
  }
  OpenHead(0);
  for (const char* name : {"QualityCheckBox3", "QualityCheckBoxMiscText"}) head_->FieldByNameZv(name)->SetActive(true);
  _TTableSOMisc& misc = *head_->MiscTable();
  misc.Insert();
  // Cards and heads keep their boxes in the same misc table. Only the table id in the key tells
  // whose row it is.
  misc.Obj().TableId->SetAsInteger(IDTABLEARCUSTOMERS);
  misc.Obj().HeadRecordId->SetAsInteger(cardId);
  misc.Obj().SequenceNumber->SetAsInteger(_TTableSOMisc::kQualityRow);
  misc.Obj().QualityCheckBox3->SetAsBoolean(true);
  misc.Obj().QualityCheckBoxMiscText->SetAsString("Við hliðið");
  misc.Post();
  // True only when the head has a quality row and box 3 is set in it, so false may mean a missing
  // row or a cleared box. It also moves the misc table to the row it finds.
  auto headRow = [&](int32_t id) {
    misc.SetIndexNumber(_TTableSOMisc::kByOwner);
    return misc.Findkey({Variant(IDTABLESOHEAD), Variant(id), Variant(_TTableSOMisc::kQualityRow)}) &&
           misc.Obj().QualityCheckBox3->AsBoolean();
  };
  head_->Insert();
  head_->Obj().Customer->SetAsString("300");
  // The boxes are there as soon as the customer is set, before anything is posted.
  EXPECT_TRUE(head_->FieldByNameZv("QualityCheckBox3")->AsBoolean()) << "a new head";
  EXPECT_EQ(head_->FieldByNameZv("QualityCheckBoxMiscText")->AsString(), "Við hliðið");
  head_->Post();
  const int32_t id = head_->Obj().RecordId->AsInteger();
  EXPECT_TRUE(headRow(id)) << "the new head's own quality row";
  head_->Edit();
  head_->Obj().Customer->SetAsString("400");
  head_->Post();
  EXPECT_FALSE(headRow(id)) << "a customer without boxes";
  head_->Edit();
  head_->Obj().Customer->SetAsString("300");
  head_->Post();
  EXPECT_TRUE(headRow(id)) << "a stored head";
  // A customer chosen and given up again leaves the head's own boxes as they were.
  head_->Edit();
  // Box and text are both made to differ from the card of customer 300, so that the check at the
  // end can tell the head's own boxes from the card's.
  head_->FieldByNameZv("QualityCheckBox3")->SetAsBoolean(false);
  head_->FieldByNameZv("QualityCheckBoxMiscText")->SetAsString("Við bakdyrnar");
  // The customer is unchanged in this post, so the head's own values are stored and not replaced
  // by those of the card.
  head_->Post();
  head_->Edit();
  head_->Obj().Customer->SetAsString("400");
  EXPECT_FALSE(head_->FieldByNameZv("QualityCheckBox3")->AsBoolean());
  EXPECT_EQ(head_->FieldByNameZv("QualityCheckBoxMiscText")->AsString(), "") << "a customer without boxes shows none";
  // Choosing 300 again brings up the card's boxes, not the head's own, which have been changed.
  // Only the cancel leads back to the stored ones.
  head_->Obj().Customer->SetAsString("300");
  EXPECT_TRUE(head_->FieldByNameZv("QualityCheckBox3")->AsBoolean()) << "the card's boxes shown";
  head_->Cancel();
  misc.SetIndexNumber(_TTableSOMisc::kByOwner);
  // Looked up directly because headRow would answer false here: box 3 was stored as cleared.
  ASSERT_TRUE(misc.Findkey({Variant(IDTABLESOHEAD), Variant(id), Variant(_TTableSOMisc::kQualityRow)}))
      << "the head's quality row gone with a cancelled change";
  EXPECT_FALSE(misc.Obj().QualityCheckBox3->AsBoolean());
  EXPECT_EQ(misc.Obj().QualityCheckBoxMiscText->AsString(), "Við bakdyrnar");
}

// What a head shows from its lines, its groups, its job and its booking: the first line's texts,
// the marked items (in any case) and the rented columns only while marked items are set, the
// colours (white for none and for 0), and nothing from a head without lines.
TEST_F(SoHeadTest, TheHeadShowsItsLinesGroupsDriverJobAndBooking) {
  // Takes the table by value, so each one is opened, given its one row and closed again when the
  // call ends.
  auto write = [&](auto table, auto fill) {
    table.Open();
    table.Insert();
    fill(table.Obj());
    table.Post();
  };
  struct Group {
    int32_t Type;
    const char* Code;
    const char* Description;
    const char* Phone;
    int32_t Color;
  };
  // Type 28 holds the reason codes and type 32 the drivers. The driver's phone number is kept in
  // the field NOTUSED, and R9 and B9 of the cases are left out so that they are not found.
  for (const Group& g : {Group{28, "R1", "Skemmd", "", 255}, Group{32, "B1", "Gunna", "5551234", 0},
                         Group{32, "B2", "Siggi", "5554321", 65280}})
    write(_TTableGeGroups(db_.get()), [&](GeGroupsObject& o) {
      o.GroupType->SetAsInteger(g.Type);
      o.Group->SetAsString(g.Code);
      o.Description->SetAsString(g.Description);
      o.NOTUSED->SetAsString(g.Phone);
      o.Color->SetAsInteger(g.Color);
    });
  write(_TTablePJJob(db_.get()), [](PJJobObject& o) {
    o.Number->SetAsString("V-7");
    o.Name->SetAsString("Brúarsmíði");
    o.ExtraInfo1->SetAsString("aukaupplýsing");
  });
  write(_TTableEMBooking(db_.get()), [](EMBookingObject& o) {
    o.BookingNumber->SetAsString("BK-1");
    o.TravelAgentBookingId->SetAsString("TA-99");
  });
  {
    _TTableARCustomer customers(db_.get());
    customers.Open();
    customers.Insert();
    customers.Obj().Number->SetAsString("300");
    customers.Obj().VATNumber->SetAsString("IS12345");
    customers.Post();
  }
  // These columns are switched on for every new head below, as only active fields are filled.
  const char* const shown[] = {"CustomerVATNumber", "EDIInvoiceSent", "ColumnCM", "ColumCMPercent",
                               "HasItemNumber1", "HasItemNumber2", "FirstItemNumber", "FirstItemNumber2",
                               "ReasonCodeColor", "BilstjoriHeiti", "BilstjoriSimi", "BilstjoriLitur",
                               "ProjectName", "ProjectExtraInfo1", "BookingTravelAgentBookingId", "MiscString4"};
  struct Case {
    const char* Marked;  // marked item 1
    bool Lines;
    const char* Driver;
    const char* Reason;
    int32_t EdiSerial;
    // what shows
    bool Has1;
    double Column;
    const char* First;
    int32_t ReasonColor;
    const char* DriverName;
    int32_t DriverColor;
  };
  // In the first case the mark X matches the line item x, and the rented column is 2 days times 3
  // plus 1 day times 4, which is 10. The second has the same lines but no mark, so the column is
  // 0. R9 and B9 are unknown codes and give white, the driver also an empty name.
  const Case cases[] = {
      {"X", true, "B2", "R1", 1, true, 2 * 3 + 1 * 4, "Fyrsta lína", 255, "Siggi", 65280},
      {"", true, "B1", "R9", 0, false, 0, "Fyrsta lína", 16777215, "Gunna", 16777215},  // colour 0 shows white
      {"X", false, "B9", "", 0, false, 0, "", 16777215, "", 16777215},                  // no lines, no driver
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Marked) + (c.Lines ? " lines" : " none"));
    // Written before OpenHead, which reads the marked item into fItemNumber1.
    db_->SetGeCtrlString(24759, c.Marked);
    OpenHead(1);  // a sales order: marked items show
    EXPECT_EQ(head_->fItemNumber1, c.Marked);
    for (const char* name : shown) head_->FieldByNameZv(name)->SetActive(true);
    head_->Insert();
    SOHeadObject& h = head_->Obj();
    h.Customer->SetAsString("300");
    h.ProjectNumber->SetAsString("V-7");
    // The booking is found by the head's Reference, matching BK-1, and the job by its project
    // number.
    h.Reference->SetAsString("BK-1");
    h.ReasonCodeId->SetAsString(c.Reason);
    h.EDIOutSerialNumber->SetAsInteger(c.EdiSerial);
    head_->Post();
    if (c.Lines) {
      // Written as they are, so the rented columns stay as given.
      lines_->fNoCalc = true;
      struct L {
        const char* Item;
        const char* Text;
        double Days, Quantity;
      };
      for (const L& l : {L{"A1", "Fyrsta lína", 2, 3}, L{"x", "Önnur", 1, 4}}) {
        lines_->Insert();
        lines_->Obj().ItemCode->SetAsString(l.Item);
        lines_->Obj().ItemDescription->SetAsString(l.Text);
        // The second description differs from the first, so FirstItemNumber2 cannot pass by
        // showing the first text.
        lines_->Obj().ItemDescription2->SetAsString(std::string(l.Text) + " 2");
        lines_->Obj().RentDays->SetAsFloat(l.Days);
        lines_->Obj().RentQuantity->SetAsFloat(l.Quantity);
        lines_->Post();
      }
    }
    // The driver is named in the head's misc row.
    _TTableSOMisc& misc = *head_->MiscTable();
    misc.Insert();
    misc.Obj().TableId->SetAsInteger(IDTABLESOHEAD);
    // The row needs the head's record id, so it can only be written once the head has been posted.
    misc.Obj().HeadRecordId->SetAsInteger(h.RecordId->AsInteger());
    misc.Obj().SequenceNumber->SetAsInteger(2);
    misc.Obj().String4->SetAsString(c.Driver);
    misc.Post();
    // The sequence is set after the row is there, and the refresh then reads the driver's code and
    // looks up name, phone and colour from it.
    head_->MiscSeqnumber = 2;
    head_->Refresh();
    auto text = [&](const char* name) { return head_->FieldByNameZv(name)->AsString(); };
    auto number = [&](const char* name) { return head_->FieldByNameZv(name)->AsInteger(); };
    EXPECT_EQ(text("MiscString4"), c.Driver);
    EXPECT_EQ(text("BilstjoriHeiti"), c.DriverName);
    EXPECT_EQ(text("BilstjoriSimi"), std::string(c.Driver) == "B2" ? "5554321" : std::string(c.Driver) == "B1" ? "5551234" : "");
    EXPECT_EQ(text("CustomerVATNumber"), "IS12345");
    EXPECT_EQ(head_->FieldByNameZv("EDIInvoiceSent")->AsBoolean(), c.EdiSerial > 0);
    EXPECT_EQ(head_->FieldByNameZv("HasItemNumber1")->AsBoolean(), c.Has1);
    // No second marked item is set in this test, so its column stays false whatever the lines
    // hold.
    EXPECT_FALSE(head_->FieldByNameZv("HasItemNumber2")->AsBoolean());
    EXPECT_DOUBLE_EQ(head_->FieldByNameZv("ColumnCM")->AsFloat(), c.Column);
    EXPECT_EQ(text("FirstItemNumber"), c.First);
    EXPECT_EQ(text("FirstItemNumber2"), c.Lines ? "Fyrsta lína 2" : "");
    EXPECT_EQ(number("ReasonCodeColor"), c.ReasonColor);
    EXPECT_EQ(number("BilstjoriLitur"), c.DriverColor);
    EXPECT_EQ(text("ProjectName"), "Brúarsmíði");
    EXPECT_EQ(text("ProjectExtraInfo1"), "aukaupplýsing");
    EXPECT_EQ(text("BookingTravelAgentBookingId"), "TA-99");
  }
  // Marked items belong to orders: an invoice head forgets them.
  OpenHead(0);
  // The setting still holds X from the last case, so the empty value comes from the working type
  // and not from the setting.
  EXPECT_EQ(head_->fItemNumber1, "");
}

// Two users starting an invoice each at once draw numbers of their own from the series.
TEST_F(SoHeadTest, TwoUsersStartingInvoicesAtOnceDrawNumbersOfTheirOwn) {
  const testing::TTwoUserRounds rounds = testing::RunTwoUserRounds(
      dir_ / "numbers", testing::TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station has its own connection and user, so the two meet only in the stored
             // data.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableSoHead heads(db.get());
             heads.SetWorkingSalesType(0);
             heads.OKToCreateEmptyRecord = true;
             heads.Open();
             // Opening is done before this point, so that the two stations meet while drawing
             // their numbers and not while still starting up.
             together();
             try {
               heads.Insert();
               heads.Post();
             } catch (const std::exception& e) {
               // The station answers only with a code, so the reason for a failure is printed
               // here.
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 2;
             }
             return 0;
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             if (first != 0 || second != 0)
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second);
             // Opened without a working type. The check reads the stored heads from the fixture's
             // own connection, apart from the two stations.
             _TTableSoHead heads(db_.get());
             heads.Open();
             std::set<int32_t> numbers;
             int rows = 0;
             for (heads.First(); !heads.Eof(); heads.Next(), ++rows) numbers.insert(heads.Obj().InvoiceNumber->AsInteger());
             // A set keeps equal numbers once, so two heads sharing a number make it smaller than
             // the row count: 2 heads with number 5 give 1 number. A 0 means a head was stored
             // without drawing one.
             if (static_cast<int>(numbers.size()) != rows || numbers.count(0) != 0)
               return std::to_string(rows) + " heads hold " + std::to_string(numbers.size()) + " numbers";
             return "";
           }});
  // Every round has to hold, since a clash between the stations may show in only a few of them.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv
