// The sales-document demo: an invoice and a quote numbered from their series, with totals their
// lines keep; the invoice's quality row inherited from its customer's card and its misc values;
// the minimum-margin rules.
#include "tools/install/demo/so/sales_documents.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/company_services.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_min_margin.h"
#include "tables/so/so_misc.h"
#include "tools/install/demo/so/sales_lines.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoSalesDocuments : public test::InstallationTest {
protected:
  DemoSalesDocuments() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoSalesDocuments, HeadsNumberedFromTheirSeriesWithTotalsTheirLinesKeep) {
  _TTableSoHead heads(db_.get());
  _TTableSoLine lines(db_.get());
  heads.Open();
  lines.Open();
  // Ties the lines to the head the cursor stands on. The loops over the lines below set no range
  // and rely on this to see one document's lines only.
  heads.ActiveDetail(&lines);
  struct Case {
    const char* Reference;
    int32_t SalesType, Origin;
  };
  // The quote differs from the other two by sales type 2 and origin 2; the sales order shares type
  // 0 with the invoice, so it is told apart by its reference.
  const Case cases[] = {{kDemoInvoiceReference, 0, 0}, {kDemoQuoteReference, 2, 2}, {kDemoSalesOrderReference, 0, 0}};
  for (const Case& c : cases) {
    // Each case searches from the top, so the order of the cases need not follow the order of the
    // heads.
    heads.First();
    while (!heads.Eof() && heads.Obj().Reference->AsString() != c.Reference) heads.Next();
    ASSERT_FALSE(heads.Eof()) << c.Reference;
    SOHeadObject& h = heads.Obj();
    EXPECT_EQ(h.SalesType->AsInteger(), c.SalesType) << c.Reference;
    EXPECT_EQ(h.Origin->AsInteger(), c.Origin) << c.Reference;
    // This compares pointers, not text. It works because the cases are filled from the same
    // constants; a case written with its own literal would not be sure to match.
    if (c.Reference != kDemoSalesOrderReference) {
      EXPECT_GT(h.InvoiceNumber->AsInteger(), 0) << c.Reference;
      EXPECT_EQ(h.LineIdentifier->AsInteger(), 2) << c.Reference;
    }
    double net = 0, cur = 0;
    int n = 0;
    for (lines.First(); !lines.Eof(); lines.Next(), ++n) {
      net += lines.Obj().NetAmount->AsFloat();
      cur += lines.Obj().NetCurAmount->AsFloat();
      EXPECT_GT(lines.Obj().NetAmount->AsFloat(), 0) << c.Reference;
    }
    // The counter must equal the lines actually read, and the head's amounts their sums. The small
    // tolerance allows for adding floating-point numbers.
    EXPECT_EQ(h.LineCounter->AsInteger(), n) << c.Reference;
    EXPECT_NEAR(h.NetAmount->AsFloat(), net, 1e-6) << c.Reference;
    EXPECT_NEAR(h.NetCurAmount->AsFloat(), cur, 1e-6) << c.Reference;
    EXPECT_NEAR(h.TotalAmount->AsFloat(), h.NetAmount->AsFloat() + h.TotalTax->AsFloat(), 1e-6) << c.Reference;
    // The quote is done here; the quality and misc rows are looked up for the invoice only.
    if (c.SalesType == 2) continue;
    // The invoice's rows: the card's quality row and free values.
    if (c.Reference == kDemoInvoiceReference) {
      db_->SetGeCtrlNumber(25765, 1);
      _TTableSOMisc misc(db_.get());
      misc.Open();
      EXPECT_TRUE(NeedsQualityCheckingConfirmation(misc, IDTABLESOHEAD, h.RecordId->AsInteger()));
      misc.SetIndexNumber(_TTableSOMisc::kByOwner);
      // The key names the owning table as well as the record id, because the id alone does not say
      // which table the misc row belongs to.
      ASSERT_TRUE(misc.Findkey({Variant(IDTABLESOHEAD), Variant(h.RecordId->AsInteger()), Variant(2)}));
      EXPECT_EQ(misc.Obj().String1->AsString(), "Sótt á lager");
    }
  }
}

TEST_F(DemoSalesDocuments, TwoValidMarginRules) {
  _TTableSOMinMarginRatio rules(db_.get());
  rules.Open();
  int n = 0;
  for (rules.First(); !rules.Eof(); rules.Next(), ++n) {
    // The stored rules are validated as they stand, without an edit. The count after the loop
    // keeps the test from passing on an empty table.
    EXPECT_NO_THROW(rules.Validate(nullptr));
    EXPECT_EQ(rules.Obj().SalesPerson->AsString(), "S1");
  }
  EXPECT_EQ(n, 2);
}

// A new user's invoice on the demo, step by step: numbered, dated and in the local currency as
// it is made; two priced lines totalled by the head; an edit and a delete; another currency that
// prices the lines again when the head is posted; and the salesperson lock.
TEST_F(DemoSalesDocuments, ANewUsersInvoiceFromItsFirstLineToAnotherCurrency) {
  db_->SetGeCtrlNumber(13, 0);  // else a new head takes the cash customer of this computer's register
  // Read before the head is posted, as the post takes the next number: the invoice must get this
  // value plus one.
  const int32_t series = GetGeNumbers(*db_, 1);
  _TTableSoHead heads(db_.get());
  _TTableSoLine lines(db_.get());
  heads.SetWorkingSalesType(0);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  // The reference follows the table's current record, so it also serves the second head inserted
  // near the end of this test.
  SOHeadObject& h = heads.Obj();
  // Only the customer is given; number, date, currency and rate checked below are filled in by the
  // head itself.
  h.Customer->SetAsString(kDemoQualityCustomer);
  heads.Post();
  EXPECT_EQ(h.InvoiceNumber->AsInteger(), series + 1);
  EXPECT_EQ(static_cast<uint32_t>(h.InvoiceDate->AsInteger()), UserInvoiceDate(*db_, true));
  EXPECT_EQ(h.CurrencyCode->AsString(), LocalCurrency(*db_));
  EXPECT_EQ(h.Exchange->AsFloat(), 1);

  SOLineObject& o = lines.Obj();
  // Works on the open line in place and stores nothing, so Post must follow. The calculation is
  // told which field was changed, and whether this is the line's first pricing.
  auto price = [&](TzvField* changed, bool first) {
    CalculateSalesLine(*db_, h, o, lines.GetInitemsobj(), changed, first, _cltBasic, true);
  };
  for (const char* item : {kDemoSalesLineItem, kDemoSalesLineItem2}) {
    lines.Insert();
    o.ItemCode->SetAsString(item);
    // The item is priced before the quantity is typed, as the quantity step then builds on the
    // price already found.
    price(o.ItemCode, true);
    o.Quantity->SetAsFloat(2);
    price(o.Quantity, false);
    lines.Post();
    EXPECT_GT(o.NetAmount->AsFloat(), 0) << item;
  }
  EXPECT_EQ(h.LineIdentifier->AsInteger(), 2);
  // Walks the lines to the end, so the line cursor must be placed again before a line is used
  // after it.
  auto sumOfLines = [&](const char* field) {
    double sum = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) sum += lines.FieldByNameZv(field)->AsFloat();
    return sum;
  };
  EXPECT_NEAR(h.NetAmount->AsFloat(), sumOfLines("NetAmount"), 1e-6);
  EXPECT_NEAR(h.TotalAmount->AsFloat(), h.NetAmount->AsFloat() + h.TotalTax->AsFloat(), 1e-6);

  lines.First();
  // The head and line objects change in place, so both old amounts are copied before the edit.
  const double before = h.NetAmount->AsFloat();
  const double lineBefore = o.NetAmount->AsFloat();
  lines.Edit();
  o.Quantity->SetAsFloat(5);
  price(o.Quantity, false);
  lines.Post();
  // Going from 2 to 5 units must raise the head by exactly what the line gained, with the other
  // line's share untouched.
  EXPECT_NEAR(h.NetAmount->AsFloat() - before, o.NetAmount->AsFloat() - lineBefore, 1e-6);
  EXPECT_GT(h.NetAmount->AsFloat(), before);
  lines.Last();
  // Copied before the delete, after which the line object no longer shows the deleted line.
  const double last = o.NetAmount->AsFloat();
  const double withLast = h.NetAmount->AsFloat();
  lines.Delete();
  EXPECT_NEAR(h.NetAmount->AsFloat(), withLast - last, 1e-6);
  EXPECT_EQ(h.LineCounter->AsInteger(), 1);

  heads.Edit();
  h.CurrencyCode->SetAsString("EUR");
  h.Exchange->SetAsFloat(kDemoEuroRate);
  // The test prices no line itself here: posting the head with its new currency and rate must do
  // it for the line that is left.
  heads.Post();
  lines.First();
  EXPECT_EQ(o.CurrencyCode->AsString(), "EUR");
  EXPECT_DOUBLE_EQ(o.Exchange->AsFloat(), kDemoEuroRate);
  EXPECT_GT(o.NetCurAmount->AsFloat(), 0);
  // Each currency rounds its own amount, so converting one does not give the other exactly; one
  // per cent leaves room for that.
  EXPECT_NEAR(o.NetCurAmount->AsFloat() * kDemoEuroRate, o.NetAmount->AsFloat(), o.NetAmount->AsFloat() * 0.01);
  EXPECT_NEAR(h.NetCurAmount->AsFloat(), sumOfLines("NetCurAmount"), 1e-6);
  const int32_t invoice = h.RecordId->AsInteger();
  // Id and salesperson are kept now, because the next Insert moves the head object to another
  // record. The test never chose this invoice's salesperson, so whether the locked user may see it
  // is worked out from the data.
  const bool invoiceOfS1 = h.SalesPerson->AsString() == "S1";
  // The lines are untied before a head without lines is added.
  heads.ActiveDetail(nullptr);

  // A head of the other salesperson; then the user is locked to Guðrún's (employee 1, S1).
  heads.Insert();
  h.Customer->SetAsString(kDemoQualityCustomer);
  h.SalesPerson->SetAsString("S2");
  heads.Post();
  TzvTable& users = db_->SharedTable(IDTABLEUSERS);
  users.SetIndexNumber(1);
  ASSERT_TRUE(users.Findkey({Variant(db_->UserId())}));
  users.Edit();
  users.FieldByNameZv("Employee")->SetAsString("1");
  users.FieldByNameZv("LockedSalesperson")->SetAsBoolean(true);
  users.Post();
  // A new table object is opened after the user's row is stored, so that the lock is in force for
  // it.
  _TTableSoHead locked(db_.get());
  locked.Open();
  int seen = 0;
  bool invoiceSeen = false;
  for (locked.First(); !locked.Eof(); locked.Next(), ++seen) {
    // The S2 head posted above would fail here if the lock let it through, and the count after the
    // loop rules out an empty result.
    EXPECT_EQ(locked.Obj().SalesPerson->AsString(), "S1");
    invoiceSeen = invoiceSeen || locked.Obj().RecordId->AsInteger() == invoice;
  }
  EXPECT_GT(seen, 0);
  EXPECT_EQ(invoiceSeen, invoiceOfS1);
}

}  // namespace
}  // namespace zv
