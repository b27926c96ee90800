// The sales line with its head, as a new user works: lines priced from their items and totalled
// by the head, an edit and a delete, a new currency of the head that prices the lines again, the
// share of a head group's capacity, and the companions a line reads.
#include "tables/so/so_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_reference.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tables/in/warehouses.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_head.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_line_extended.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

// Builds a small sales database (one warehouse, one VAT code, one customer, the items A1 and B2, a
// EUR rate) and tests how a sales line and its head work on each other. The head is posted first,
// then lines are inserted under it, and the assertions read the head's totals or the line's own
// fields. The shared head and line tables are joined as master and detail in SetUp; tests that
// need another type, setting or kind of table build their own pair. Settings must be written
// before the step that reads them, and lookups show new values after a refresh.
class SoLineTest : public PricingTest {
protected:
  // The base fixture comes first because the steps below write through its database. The warehouse
  // must exist before the items, and the working sales type is set before the head is opened. The
  // lines are attached once both tables are open.
  void SetUp() override {
    PricingTest::SetUp();
    Rate("EUR", 150);
    db_->ClearStoreValue();
    // The company's default warehouse: each item gets its stock row there when written.
    {
      _TTableInWarehouse w(db_.get());
      w.Open();
      w.Insert();
      w.Obj().Code->SetAsString("BG1");
      w.Post();
    }
    VatCode("S", 24);
    Customer("100", "", 0);
    Item("A1", [](InItemObject& o) {
      o.Description->SetAsString("Kaffi");
      o.CostPrice->SetAsFloat(40);
      o.UnitPrice1->SetAsFloat(100);
      o.UnitPrice1WithTax->SetAsFloat(124);
    });
    Item("B2", [](InItemObject& o) {
      o.Description->SetAsString("Te");
      o.CostPrice->SetAsFloat(10);
      o.UnitPrice1->SetAsFloat(30);
      o.UnitPrice1WithTax->SetAsFloat(37.2);
    });
    head_ = std::make_unique<_TTableSoHead>(db_.get());
    lines_ = std::make_unique<_TTableSoLine>(db_.get());
    head_->SetWorkingSalesType(0);
    // Most heads here have no customer; the customer check has its own test.
    head_->OKToCreateEmptyRecord = true;
    head_->Open();
    lines_->Open();
    head_->ActiveDetail(lines_.get());
  }
  // Both tables were built on the fixture's database, so they are released before the base class
  // takes its own state down. The lines go first because the head still refers to them as its
  // active detail.
  void TearDown() override {
    lines_.reset();
    head_.reset();
    PricingTest::TearDown();
  }
  // Writes a currency with two decimals and one rate line dated 1 January 2020. The head is posted
  // before the line is inserted, since the line takes its place under that head. The four rates
  // are equal, so a test gets the same figure whichever of them the pricing picks.
  void Rate(const std::string& code, double rate) {
    _TTableCurrencyHead h(db_.get());
    _TTableCurrencyLine l(db_.get());
    h.Open();
    l.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString(code);
    h.Obj().NumberOfDecimals->SetAsInteger(2);
    h.Post();
    h.ActiveDetail(&l);
    h.SetDetailRange(true);
    l.Insert();
    CurLineObject& o = l.Obj();
    o.CurrencyDate->SetAsDate(PackDate(2020, 1, 1));
    for (TzvField* f : {o.RateSell, o.RateBuy, o.RateCust, o.RateAverage}) f->SetAsFloat(rate);
    l.Post();
  }
  // A line of the item and quantity, priced as the item's entry prices it.
  void AddLine(const char* item, double quantity) {
    lines_->Insert();
    SOLineObject& o = lines_->Obj();
    o.ItemCode->SetAsString(item);
    // Item first, quantity second: the item's price has to be on the line before a quantity is
    // multiplied into it. For A1 and 2 the first pass brings the price 100 and the second makes
    // the net amount 200.
    CalculateSalesLine(*db_, head_->Obj(), o, lines_->GetInitemsobj(), o.ItemCode, true, _cltBasic, true);
    o.Quantity->SetAsFloat(quantity);
    CalculateSalesLine(*db_, head_->Obj(), o, lines_->GetInitemsobj(), o.Quantity, false, _cltBasic, true);
    lines_->Post();
  }
  // The head's totals against the sums of its lines.
  void ExpectTotalsOfTheLines(const char* when) {
    // The lines are summed by moving the shared cursor, which is left at the end, so a caller must
    // position the lines again before editing or deleting one. The totals with tax get twice the
    // tolerance of the net ones because they are compared with two sums added together.
    double net = 0, tax = 0, curNet = 0, curTax = 0;
    for (lines_->First(); !lines_->Eof(); lines_->Next()) {
      net += lines_->Obj().NetAmount->AsFloat();
      tax += lines_->Obj().Tax->AsFloat();
      curNet += lines_->Obj().NetCurAmount->AsFloat();
      curTax += lines_->Obj().CurTaxAmount->AsFloat();
    }
    SOHeadObject& h = head_->Obj();
    EXPECT_NEAR(h.NetAmount->AsFloat(), net, 0.5) << when;
    EXPECT_NEAR(h.TotalAmount->AsFloat(), net + tax, 1.0) << when;
    EXPECT_NEAR(h.NetCurAmount->AsFloat(), curNet, 0.01) << when;
    EXPECT_NEAR(h.TotalCurAmount->AsFloat(), curNet + curTax, 0.02) << when;
  }

  std::unique_ptr<_TTableSoHead> head_;
  std::unique_ptr<_TTableSoLine> lines_;
};

TEST_F(SoLineTest, ANewInvoiceWithTwoPricedLinesAnEditADeleteAndANewCurrency) {
  // Read before the head is inserted, so that the invoice can be expected to take the number that
  // follows.
  const int32_t series = GetGeNumbers(*db_, 1);
  head_->Insert();
  head_->Obj().Customer->SetAsString("100");
  head_->Post();
  SOHeadObject& h = head_->Obj();
  EXPECT_EQ(h.InvoiceNumber->AsInteger(), series + 1);
  EXPECT_EQ(h.CurrencyCode->AsString(), LocalCurrency(*db_));
  EXPECT_EQ(h.Exchange->AsFloat(), 1);

  AddLine("A1", 2);
  AddLine("B2", 10);
  // On the head, LineIdentifier is the last identifier handed out, while LineCounter further down
  // is the number of lines that remain. The two are equal only until a line is deleted.
  EXPECT_EQ(h.LineIdentifier->AsInteger(), 2);
  // 2 at 100 plus 10 at 30 is 500, and 24 percent tax makes it 620.
  EXPECT_EQ(h.NetAmount->AsFloat(), 500);
  EXPECT_EQ(h.TotalAmount->AsFloat(), 620);
  // The lines took the head's values.
  for (lines_->First(); !lines_->Eof(); lines_->Next()) {
    EXPECT_EQ(lines_->Obj().InvoiceNumber->AsInteger(), series + 1);
    EXPECT_EQ(lines_->Obj().Customer->AsString(), h.Customer->AsString());
  }

  // A quantity edit moves the totals by the difference.
  lines_->First();
  lines_->Edit();
  lines_->Obj().Quantity->SetAsFloat(3);
  CalculateSalesLine(*db_, h, lines_->Obj(), lines_->GetInitemsobj(), lines_->Obj().Quantity, false, _cltBasic,
                     true);
  lines_->Post();
  // A1 now counts 3 at 100 beside the 300 of B2, so the net is 600 and the total 744. If the post
  // added the whole line again instead of the difference, the net would be 800.
  EXPECT_EQ(h.NetAmount->AsFloat(), 600);
  EXPECT_EQ(h.TotalAmount->AsFloat(), 744);

  // The last line is B2 with its 300 net; without it A1's 300 remains, 372 with tax.
  lines_->Last();
  lines_->Delete();
  EXPECT_EQ(h.NetAmount->AsFloat(), 300);
  EXPECT_EQ(h.TotalAmount->AsFloat(), 372);
  EXPECT_EQ(h.LineCounter->AsInteger(), 1);
  AddLine("B2", 1);
  EXPECT_EQ(h.LineIdentifier->AsInteger(), 3);  // identifiers are never given twice
  ExpectTotalsOfTheLines("local");

  // A new currency of the head reaches the lines when the head is posted, and they are priced in
  // it. Currencies are in use (setting 5), else the head takes the local currency back.
  db_->SetGeCtrlNumber(5, 1);
  // The lines still hold the old currency while the head is being edited. It is the head's post
  // that carries the new currency and rate to them, so the lines are read only after it.
  head_->Edit();
  h.CurrencyCode->SetAsString("EUR");
  h.Exchange->SetAsFloat(150);
  head_->Post();
  for (lines_->First(); !lines_->Eof(); lines_->Next()) {
    EXPECT_EQ(lines_->Obj().CurrencyCode->AsString(), "EUR");
    EXPECT_EQ(lines_->Obj().Exchange->AsFloat(), 150);
  }
  ExpectTotalsOfTheLines("foreign");
  // The sums above would also agree if the rate were ignored, since both sides would then be wrong
  // in the same way. At 150 the local and the currency net cannot be equal, which this checks.
  EXPECT_NE(h.NetCurAmount->AsFloat(), h.NetAmount->AsFloat());
}

TEST_F(SoLineTest, TheShareOfAHeadGroupsCapacity) {
  TzvTable& groups = db_->SharedTable(IDTABLEGEGROUPS);
  struct Group {
    const char* Code;
    double Size;
  };
  // STOR has a size and TOM has size 0. ENGIN, used in the cases below, is left out on purpose so
  // that a group without a row is tried too.
  for (const Group& g : {Group{"STOR", 1}, Group{"TOM", 0}}) {
    groups.Insert();
    groups.FieldByNameZv("GroupType")->SetAsInteger(10);
    groups.FieldByNameZv("Group")->SetAsString(g.Code);
    groups.FieldByNameZv("SO_Size")->SetAsFloat(g.Size);
    groups.Post();
  }
  struct Case {
    const char* Group;
    double Days, Quantity, Share;
  };
  // Only the first case has both a sized group and days, and gives a share. Size 0, an unknown
  // group and 0 days each have to give exactly 0, not an error or an infinite value.
  const Case cases[] = {{"STOR", 5, 4, 10}, {"TOM", 5, 4, 0}, {"ENGIN", 5, 4, 0}, {"STOR", 0, 4, 0}};
  head_->Insert();
  head_->Post();
  lines_->Insert();
  for (const Case& c : cases) {
    lines_->Obj().RentDays->SetAsFloat(c.Days);
    lines_->Obj().RentQuantity->SetAsFloat(c.Quantity);
    EXPECT_DOUBLE_EQ(lines_->CalcColumnCMPercent(c.Group), c.Share) << c.Group << " " << c.Days;
  }
  // The line was only a carrier for the rent fields and is never stored.
  lines_->Cancel();
}

TEST_F(SoLineTest, DeliveryFieldsOnlyWhereTheTypeDelivers) {
  // Each round builds its own head and line, because the shared pair was opened for type 0. The
  // line is declared after its head, so it is destroyed before it.
  for (uint8_t type : {0, 1, 2, 3, 7}) {
    _TTableSoHead head(db_.get());
    _TTableSoLine line(db_.get());
    head.SetWorkingSalesType(type);
    head.Open();
    line.Open();
    line.ActiveMaster(&head);
    line.Close();  // the head's type is read at the line's open
    line.Open();
    // Types 0, 2 and 7 hide the two fields; 1 and 3 show them. Both fields are checked so that
    // neither gets a rule of its own unnoticed.
    const bool hidden = type == 0 || type == 2 || type == 7;
    EXPECT_EQ(line.Obj().QuantityDelivered->VisibleSystemState(), !hidden) << int(type);
    EXPECT_EQ(line.Obj().RecurringOrderIndexRatio->VisibleSystemState(), !hidden) << int(type);
  }
}

TEST_F(SoLineTest, CompanionsOfALine) {
  // This table is never opened, and asking for either companion must then throw instead of
  // returning an empty record.
  _TTableSoLine closed(db_.get());
  EXPECT_THROW(closed.GetInitemsobj(), Exception);
  EXPECT_THROW(closed.GetCustomerObj(), Exception);
  head_->Insert();
  head_->Obj().Customer->SetAsString("100");
  head_->Post();
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("B2");
  EXPECT_EQ(lines_->GetInitemsobj().Description->AsString(), "Te");
  // An unknown item gives an empty companion. Without this check the description of B2, read just
  // before, could remain and be taken for the data of X9.
  lines_->Obj().ItemCode->SetAsString("X9");
  EXPECT_EQ(lines_->GetInitemsobj().ItemCode->AsString(), "");
  EXPECT_EQ(lines_->GetCustomerObj().Number->AsString(), head_->Obj().Customer->AsString());
  lines_->Cancel();
}

TEST_F(SoLineTest, CalculatedFieldsOfALine) {
  head_->Insert();
  head_->Obj().Customer->SetAsString("100");
  // A quote: its line of no item moves no stock.
  head_->Obj().SalesType->SetAsInteger(2);
  head_->Post();
  // Values written as they are, not typed: the line is not priced from them.
  lines_->fNoCalc = true;
  // With pricing off each value below stays as written, even where they do not agree with each
  // other, so each calculated field can be traced to its own sources.
  lines_->Insert();
  SOLineObject& o = lines_->Obj();
  o.CostPrice->SetAsFloat(40);
  o.Quantity->SetAsFloat(3);
  o.UnitPrice->SetAsFloat(100);
  o.UnitPriceForeign->SetAsFloat(2);
  o.UnitPriceForeignWithTax->SetAsFloat(2.5);
  o.NetCurAmount->SetAsFloat(6);
  o.CurTaxAmount->SetAsFloat(1.5);
  o.DiscountPercent->SetAsFloat(10);
  o.INItemUNCUnitPrice->SetAsFloat(50);
  o.NumberOfPackages->SetAsFloat(2);
  lines_->Post();
  auto value = [&](const char* name) { return lines_->FieldByNameZv(name)->AsFloat(); };
  // The expected values follow from the fields above: 3 at cost 40 is 120, over 2 packages 60; 3
  // at 100 is 300; 50 less 10 percent is 45. In currency, 3 at 2 is 6 before tax, and with tax 3
  // at 2.5 is 7.5, the same as 6 plus 1.5.
  struct Case {
    const char* Field;
    double Value;
  };
  // CostPerPriceUnit is the cost price itself while the line has no price unit.
  const Case cases[] = {{"CostAmount", 120},      {"CostPerPackage", 60},         {"SumPrice", 300},
                        {"CostPerPriceUnit", 40}, {"INUnitPriceWithDiscount", 45}, {"CalcBruttoCurAmount", 6},
                        {"CalcBruttoCurAmountWithTax", 7.5}, {"CalcNetCurAmountWithTax", 7.5},
                        {"LineTextPageId", 101}};
  // This field has to be made active before the refresh, which then fills it along with the
  // others.
  lines_->FieldByNameZv("CostPerPriceUnit")->SetActive(true);
  lines_->Refresh();
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(value(c.Field), c.Value) << c.Field;
  // Without packages the cost per package keeps what it showed.
  lines_->Edit();
  o.NumberOfPackages->SetAsFloat(0);
  // Dividing the cost amount 120 by 0 packages would give an infinite value; the 60 from 120 over
  // 2 stays instead.
  EXPECT_DOUBLE_EQ(value("CostPerPackage"), 60);
  lines_->Cancel();

  // The input fields follow their stored fields.
  EXPECT_DOUBLE_EQ(lines_->InputQuantity()->AsFloat(), 3);
  EXPECT_DOUBLE_EQ(lines_->InputUnitPrice()->AsFloat(), 100);
  lines_->Edit();
  // The input field has to follow at once, while the line is still being edited and before any
  // post.
  o.Quantity->SetAsFloat(7);
  EXPECT_DOUBLE_EQ(lines_->InputQuantity()->AsFloat(), 7);
  lines_->Cancel();
  // The first argument here is an input field and not a field of the stored line, and the call
  // must throw.
  EXPECT_THROW(lines_->SetInputAndDisplayFields(lines_->InputQuantity(), o.UnitPrice, o.NetAmount, nullptr), Exception);
}

TEST_F(SoLineTest, InputQuantityEditsPackagesWhenUnitCodesAreUsed) {
  for (int unitCodes : {0, 1}) {
    // Written before the line table is constructed, so each round starts with a new table that
    // sees its own setting.
    db_->SetGeCtrlNumber(25738, unitCodes);
    _TTableSoLine line(db_.get());
    line.Open();
    TzvField* expected = unitCodes ? line.Obj().NumberOfPackages : line.Obj().Quantity;
    // The labels show which stored field the input field stands for; the 4 written below shows
    // that the value follows the same field.
    EXPECT_EQ(line.InputQuantity()->DisplayLabel(), expected->DisplayLabel()) << unitCodes;
    line.Insert();
    expected->SetAsFloat(4);
    EXPECT_DOUBLE_EQ(line.InputQuantity()->AsFloat(), 4) << unitCodes;
    line.Cancel();
  }
}

TEST_F(SoLineTest, HeadCustomerAndExtendedValuesLookedUp) {
  db_->SetGeCtrlNumber(24883, 1);  // customers' own item codes in use
  {
    _TTableARCustomer customers(db_.get());
    customers.Open();
    // Under this index the customer is found by number, which is the key passed to Findkey. The
    // assertion stops the test if the row is missing, since the edit would otherwise hit another
    // record.
    customers.SetIndexNumber(1);
    ASSERT_TRUE(customers.Findkey({Variant("100")}));
    customers.Edit();
    customers.Obj().Name->SetAsString("Jón í Búð");
    customers.Obj().Tag->SetAsString("MERKT");
    customers.Post();
  }
  _TTableSoHead head(db_.get());
  _TTableSoLine line(db_.get());
  head.SetWorkingSalesType(0);
  head.Open();
  line.Open();
  head.ActiveDetail(&line);
  for (const char* name : {"CustomerAddress1", "CustomerTag", "HeadReference", "CustItemCode", "AliasItemCode"})
    line.FieldByNameZv(name)->SetActive(true);
  head.Insert();
  head.Obj().Customer->SetAsString("100");
  head.Obj().Reference->SetAsString("TILV-1");
  head.Post();
  line.Insert();
  line.Obj().ItemCode->SetAsString("A1");
  line.Post();
  // The line's extended row, keyed by its fixed number.
  _TTableSoLineExtended extended(db_.get());
  extended.Open();
  // The row is found by the head's id and the line's fixed number, so it can only be written after
  // the line is posted. It goes in through a table of its own, and the line shows it only after
  // the refresh below.
  extended.Insert();
  extended.Obj().HeadId->SetAsInteger(line.Obj().HeadId->AsInteger());
  extended.Obj().SequenceNumber->SetAsInteger(static_cast<int32_t>(line.LineFixedSeqNumber()));
  extended.Obj().CustItemCode->SetAsString("KAFFI-X");
  extended.Post();
  line.Refresh();
  // An empty head address shows the customer's name.
  EXPECT_EQ(line.FieldByNameZv("CustomerAddress1")->AsString(), "Jón í Búð");
  EXPECT_EQ(line.FieldByNameZv("CustomerTag")->AsString(), "MERKT");
  EXPECT_EQ(line.FieldByNameZv("HeadReference")->AsString(), "TILV-1");
  EXPECT_EQ(line.FieldByNameZv("CustItemCode")->AsString(), "KAFFI-X");
  head.Edit();
  head.Obj().CAddress1->SetAsString("Aðalgata 1");
  head.Post();
  line.Refresh();
  EXPECT_EQ(line.FieldByNameZv("CustomerAddress1")->AsString(), "Aðalgata 1");
  // With lookups off nothing is read from the head or the customer.
  line.fNoLookup = true;
  line.FieldByNameZv("CustomerTag")->SetActive(true);
  // The customer still has the tag MERKT and the field is active, so an empty value here can only
  // come from the switch.
  line.Refresh();
  EXPECT_EQ(line.FieldByNameZv("CustomerTag")->AsString(), "");
}

// Open, distribution and posted prescription heads all number from 1, and their lines keep their
// extended values in one file: each line keeps its own.
TEST_F(SoLineTest, LinesOfHeadsOfOneNumberKeepTheirOwnExtendedValues) {
  db_->SetGeCtrlNumber(24883, 1);  // customers' own item codes in use
  _TTableSoHead open(db_.get());
  _TTableSoLine openLines(db_.get());
  _TTableSoHeadDB distribution(db_.get());
  _TTableSOLineDB distributionLines(db_.get());
  _TTableSOPostedHeadPrescription prescription(db_.get());
  _TTableSOPostedLinePrescription prescriptionLines(db_.get());
  // The references let one loop drive the three kinds of head and line through their common base
  // types. The tables themselves must outlive this array.
  struct Kind {
    _TTableSoHead& Head;
    _TTableSoLine& Lines;
    const char* Code;
  };
  Kind kinds[] = {{open, openLines, "OPIN"}, {distribution, distributionLines, "DREIF"}, {prescription, prescriptionLines, "LYF"}};
  for (Kind& k : kinds) {
    k.Head.Open();
    k.Head.OKToCreateEmptyRecord = true;
    k.Lines.Open();
    k.Head.ActiveDetail(&k.Lines);
    k.Lines.FieldByNameZv("CustItemCode")->SetActive(true);
    k.Head.Insert();
    k.Head.Obj().Customer->SetAsString("100");
    k.Head.Post();
    // The premise of the test: all three heads have record id 1. If they were numbered apart, the
    // lines could not collide and the checks below would prove nothing.
    EXPECT_EQ(k.Head.Obj().RecordId->AsInteger(), 1) << k.Code;
    k.Lines.Insert();
    k.Lines.Obj().ItemCode->SetAsString("A1");
    k.Lines.FieldByNameZv("CustItemCode")->SetAsString(k.Code);
    k.Lines.Post();
  }
  // Read back only after all three are written. If the rows shared a key, the last code, LYF,
  // would have replaced OPIN and DREIF, which a check inside the first loop would miss.
  for (Kind& k : kinds) {
    k.Lines.Refresh();
    EXPECT_EQ(k.Lines.FieldByNameZv("CustItemCode")->AsString(), k.Code);
  }
  _TTableSoLineExtended extended(db_.get());
  extended.Open();
  int rows = 0;
  for (extended.First(); !extended.Eof(); extended.Next()) ++rows;
  // One row for each line: fewer would mean that lines share a row, more that a post wrote its row
  // twice.
  EXPECT_EQ(rows, 3);
}

TEST_F(SoLineTest, CustomerItemCodes) {
  Write<_TTableARINItemCodes>([](ARINItemCodeObject& o) {
    o.Customer->SetAsString("100");
    o.ItemCode->SetAsString("A1");
    o.CustItemCode->SetAsString("K-1");
  });
  // The codes written as they are: a typed code would bring its item (a test of its own).
  lines_->fNoCalc = true;
  lines_->Insert();
  SOLineObject& o = lines_->Obj();
  o.Customer->SetAsString("100");
  // The type decides which code is searched for. The customer code type looks at CustItemCode
  // alone, so K-2 fails although A1 has a row; the item code type looks at ItemCode alone, so K-1
  // without an item fails. For both, the two codes must stand in the same row: K-1 with A1 is
  // found, K-1 with B2 is not.
  struct Case {
    const char* CustItemCode;
    const char* ItemCode;
    _TTableSoLine::ItemCodeTypes Type;
    bool Exists;
  };
  const Case cases[] = {
      {"K-1", "", _TTableSoLine::ictCustomerItemCode, true},  {"", "A1", _TTableSoLine::ictCustomerItemCode, false},
      {"K-2", "A1", _TTableSoLine::ictCustomerItemCode, false}, {"", "A1", _TTableSoLine::ictItemCode, true},
      {"K-1", "", _TTableSoLine::ictItemCode, false},          {"K-1", "A1", _TTableSoLine::ictBoth, true},
      {"K-1", "B2", _TTableSoLine::ictBoth, false},
  };
  for (const Case& c : cases) {
    lines_->FieldByNameZv("CustItemCode")->SetAsString(c.CustItemCode);
    o.ItemCode->SetAsString(c.ItemCode);
    EXPECT_EQ(lines_->ARINItemCodesExists(c.Type), c.Exists) << c.CustItemCode << "/" << c.ItemCode << " " << c.Type;
  }
  // The codes belong to one customer: A1 was found for 100 just before and must not be found for
  // 200.
  o.Customer->SetAsString("200");
  o.ItemCode->SetAsString("A1");
  EXPECT_FALSE(lines_->ARINItemCodesExists(_TTableSoLine::ictItemCode));
  lines_->Cancel();
}

TEST_F(SoLineTest, TheLinesMemoAndWhatALineIsWithout) {
  head_->Insert();
  head_->Post();
  // A line written by a program: its item is not typed, so nothing is looked up by bar code.
  lines_->fNoCalc = true;
  lines_->FieldByNameZv("MemoText")->SetActive(true);
  lines_->Insert();
  // Caught by hand instead of with EXPECT_THROW because the error number and the text are checked
  // too. The line gets its identifier when posted; until then it is 0 and cannot be the key of a
  // memo.
  try {
    lines_->RefreshMemoText();
    ADD_FAILURE() << "a line never stored has no memo";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::FieldValueInvalid);
    EXPECT_NE(std::string(e.what()).find("RefreshMemoText - LineIdentifier er 0"), std::string::npos);
  }
  lines_->Obj().ItemCode->SetAsString("A1");
  lines_->Post();
  const int32_t identifier = lines_->Obj().LineIdentifier->AsInteger();
  // The memo is stored under the table, the head's record id, the line's identifier and the text
  // number, so the identifier is read after the post above.
  InsertUpdateGeMemo(*db_, IDTABLESOLINE, head_->Obj().RecordId->AsInteger(), identifier, 101, "Afhent við dyr", 0);
  lines_->Refresh();
  EXPECT_EQ(lines_->FieldByNameZv("MemoText")->AsString(),
            GetGeMemo(*db_, IDTABLESOLINE, head_->Obj().RecordId->AsInteger(), identifier, 101));
  EXPECT_NE(lines_->FieldByNameZv("MemoText")->AsString().find("Afhent við dyr"), std::string::npos);
  // Loading the memo must not count as a user's change to the field.
  EXPECT_FALSE(lines_->FieldByNameZv("MemoText")->Modified());
  EXPECT_THROW(lines_->GetBarcodeObj(), Exception);  // no item was looked up by bar code
  EXPECT_FALSE(lines_->CheckQuantityOnSerials());     // the item has no serial numbers
  EXPECT_FALSE(lines_->ItemVariationLinked());
}

TEST_F(SoLineTest, ALineIntoAnInventoryJournalLine) {
  // These values are set on the item and not on the sales line, so finding them on the journal
  // line below shows that they were fetched from the item.
  Item("C3", [](InItemObject& o) {
    o.PurchasePrice->SetAsFloat(33);
    o.UnitPrice2->SetAsFloat(120);
    o.ProfitRatio1->SetAsFloat(25);
    o.NetWeight->SetAsFloat(1.5);
  });
  head_->Insert();
  // A quote: the line in a warehouse the item is not kept in moves no stock.
  head_->Obj().SalesType->SetAsInteger(2);
  head_->Post();
  lines_->Insert();
  SOLineObject& o = lines_->Obj();
  o.ItemCode->SetAsString("C3");
  o.ItemDescription->SetAsString("Sykur");
  o.Warehouse->SetAsString("AL");
  o.Quantity->SetAsFloat(4);
  o.CostPrice->SetAsFloat(30);
  lines_->Post();
  struct Case {
    int32_t Kind;
    uint8_t HeadType;
    double Quantity;
    const char* ToWarehouse;
  };
  // An inventory journal takes the quantity 4 as it is for head type 0 and with the sign turned,
  // -4, for type 1. A transfer keeps 4 and puts the line's warehouse AL into ToWarehouse, which
  // stays empty for the other kind.
  const Case cases[] = {{kInJournalInventory, 0, 4, ""}, {kInJournalInventory, 1, -4, ""}, {kInJournalTransfer, 0, 4, "AL"}};
  for (const Case& c : cases) {
    _TTableInJournalHead heads(db_.get());
    heads.Open();
    heads.Insert();
    InJournalHeadObject& journalHead = heads.Obj();
    journalHead.InventoryCode->SetAsInteger(c.Kind);
    // The head type lies inside a raw byte field. The bytes are copied into a struct, one member
    // is changed and they are copied back, so the rest keeps its content. The smaller of the two
    // sizes limits both copies, which keeps them inside the buffer and the struct.
    std::vector<uint8_t> bytes = journalHead.FixedFiller->ReadBytes();
    TzvHeadFixedFillerRec filler{};
    std::memcpy(&filler, bytes.data(), std::min(bytes.size(), sizeof filler));
    filler.HeadType = c.HeadType;
    std::memcpy(bytes.data(), &filler, std::min(bytes.size(), sizeof filler));
    journalHead.FixedFiller->WriteBytes(bytes.data());
    _TTableInJournalLine journal(db_.get());
    journal.IsStandalone = true;
    journal.Open();
    journal.Insert();
    // The journal line stands alone, so the head that decides sign and warehouse is passed in; it
    // is still being inserted and is never posted.
    lines_->AssignTo(journal, journalHead);
    InJournalLineObject& j = journal.Obj();
    EXPECT_DOUBLE_EQ(j.Qantity->AsFloat(), c.Quantity) << c.Kind << "/" << int(c.HeadType);
    EXPECT_EQ(j.ToWarehouse->AsString(), c.ToWarehouse) << c.Kind;
    EXPECT_EQ(j.Text->AsString(), "Sykur");
    EXPECT_EQ(j.JournalDate->AsInteger(), o.InvoiceDate->AsInteger());
    EXPECT_DOUBLE_EQ(j.PurchasePrice->AsFloat(), 33);
    // The cost 30 and the text Sykur come from the sales line; the purchase price, second price,
    // profit ratio and weight come from the item.
    EXPECT_DOUBLE_EQ(j.CostPrice->AsFloat(), 30);
    EXPECT_DOUBLE_EQ(j.Price2->AsFloat(), 120);
    EXPECT_DOUBLE_EQ(j.ProfitRatio1->AsFloat(), 25);
    EXPECT_DOUBLE_EQ(j.NetWeight->AsFloat(), 1.5);
    journal.Cancel();
    heads.Cancel();
  }
}

TEST_F(SoLineTest, ACopiedOrderLineBringsItsVariationsOnlyWhereTheSettingSays) {
  head_->Insert();
  head_->Post();
  _TTableSoLine source(db_.get());
  source.IsStandalone = true;
  source.Open();
  source.Insert();
  source.Obj().SalesType->SetAsInteger(1);  // a sales order line
  source.Obj().ItemCode->SetAsString("A1");
  source.Obj().Quantity->SetAsFloat(3);
  // The variation is added to a source line that is never posted, so the copy has to take it from
  // the open source table.
  source.AddVariation("RAUTT", "L", 3, 0);
  for (int setting : {0, 1}) {
    db_->SetGeCtrlNumber(24781, setting);
    lines_->Insert();
    // The source table is passed beside its field object because the variations are held by the
    // table. The sales type must come from the receiving head, 0, and not from the order line, 1.
    lines_->AssignObjValues(source.Obj(), head_->Obj(), &source);
    EXPECT_EQ(lines_->Obj().SalesType->AsInteger(), 0);
    // The setting doubles as the expected count: 0 brings no variation, 1 brings the single one
    // added above.
    EXPECT_EQ(lines_->Variations().Count(), setting) << setting;
    lines_->Cancel();
  }
  source.Cancel();
}

}  // namespace
}  // namespace zv::testing
