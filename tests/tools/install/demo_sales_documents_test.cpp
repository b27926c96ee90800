// The sales-document demo: an invoice and a quote numbered from their series, with totals their
// lines keep; the invoice's quality row inherited from its customer's card and its misc values;
// the minimum-margin rules.
#include "tools/install/demo/so/sales_documents.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/ar/ar_customer.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_min_margin.h"
#include "tables/so/so_misc.h"
#include "tools/install/demo_sales_lines.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoSalesDocuments : public test::InstallationTest {
protected:
  DemoSalesDocuments() : InstallationTest(test::InstallationShape{test::CompanyVH(), true, 1, {}}) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoSalesDocuments, HeadsNumberedFromTheirSeriesWithTotalsTheirLinesKeep) {
  _TTableSoHead heads(db_.get());
  _TTableSoLine lines(db_.get());
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  struct Case {
    const char* Reference;
    int32_t SalesType, Origin;
  };
  const Case cases[] = {{kDemoInvoiceReference, 0, 0}, {kDemoQuoteReference, 2, 2}, {kDemoSalesOrderReference, 0, 0}};
  for (const Case& c : cases) {
    heads.First();
    while (!heads.Eof() && heads.Obj().Reference->AsString() != c.Reference) heads.Next();
    ASSERT_FALSE(heads.Eof()) << c.Reference;
    SOHeadObject& h = heads.Obj();
    EXPECT_EQ(h.SalesType->AsInteger(), c.SalesType) << c.Reference;
    EXPECT_EQ(h.Origin->AsInteger(), c.Origin) << c.Reference;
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
    EXPECT_EQ(h.LineCounter->AsInteger(), n) << c.Reference;
    EXPECT_NEAR(h.NetAmount->AsFloat(), net, 1e-6) << c.Reference;
    EXPECT_NEAR(h.NetCurAmount->AsFloat(), cur, 1e-6) << c.Reference;
    EXPECT_NEAR(h.TotalAmount->AsFloat(), h.NetAmount->AsFloat() + h.TotalTax->AsFloat(), 1e-6) << c.Reference;
    if (c.SalesType == 2) continue;
    // The invoice's rows: the card's quality row and free values.
    if (c.Reference == kDemoInvoiceReference) {
      db_->SetGeCtrlNumber(25765, 1);
      _TTableSOMisc misc(db_.get());
      misc.Open();
      EXPECT_TRUE(NeedsQualityCheckingConfirmation(misc, IDTABLESOHEAD, h.RecordId->AsInteger()));
      misc.SetIndexNumber(_TTableSOMisc::kByOwner);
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
    EXPECT_NO_THROW(rules.Validate(nullptr));
    EXPECT_EQ(rules.Obj().SalesPerson->AsString(), "S1");
  }
  EXPECT_EQ(n, 2);
}

}  // namespace
}  // namespace zv
