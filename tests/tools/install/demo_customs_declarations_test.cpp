// The customs demo as a clerk finds it: the import declaration made from the euro order, with its
// lines, totals and EUR entry; the export declaration and its container; the replies and the
// purchase proposal.
#include "tools/install/demo/po/customs_declarations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "tables/po/po_customs_head.h"
#include "tables/po/po_customs_replies.h"
#include "tables/po/po_proposals.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoCustomsDeclarations : public test::InstallationTest {
protected:
  DemoCustomsDeclarations() : InstallationTest(test::InstallationShape{test::CompanyVH(), true, 1, {}}) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoCustomsDeclarations, AnImportDeclarationOfTheEuroOrderWithItsLinesAndTotals) {
  _TTableCustomHead heads(db_.get());
  _TTableCustomLine lines(db_.get());
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.First();
  ASSERT_FALSE(heads.Eof());
  CustomHeadObject& h = heads.Obj();
  EXPECT_EQ(h.ReportNumber->AsString(), "IM");
  EXPECT_EQ(heads.GetEuroString(), "EUR.1");
  double weight = 0, fob = 0;
  int count = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    ++count;
    weight += lines.Obj().NetWeight->AsFloat();
    fob += lines.Obj().CurrencyFOBPrice->AsFloat();
    EXPECT_EQ(lines.Obj().CustItemCode->AsString(), kDemoTariffNumber);
    EXPECT_EQ(lines.Obj().CustRateCode->AsString(), "DE");  // the EUR entry and a German origin
    EXPECT_EQ(lines.Obj().PPCode->AsInteger(), 2);
  }
  EXPECT_EQ(count, 2);
  EXPECT_DOUBLE_EQ(h.LineNettoWeight->AsFloat(), weight);
  EXPECT_DOUBLE_EQ(h.FobPrice->AsFloat(), fob);
  EXPECT_GT(fob, 0);
}

TEST_F(DemoCustomsDeclarations, AnExportDeclarationRepliesAndAProposal) {
  _TTableExportHead exports(db_.get());
  exports.Open();
  exports.First();
  ASSERT_FALSE(exports.Eof());
  EXPECT_DOUBLE_EQ(exports.FieldByNameZv("SumQuantity")->AsFloat(), 120);
  _TTableExportLineConnection connections(db_.get());
  connections.Open();
  connections.First();
  ASSERT_FALSE(connections.Eof());
  EXPECT_EQ(connections.Obj().ExtraInfo->AsString(), kDemoContainer);

  _TTableCustarHead charges(db_.get());
  _TTableCUSERRHead errors(db_.get());
  _TTableCUSGER notices(db_.get());
  _TTableCUSDOR requests(db_.get());
  for (TzvTable* t : std::initializer_list<TzvTable*>{&charges, &errors, &notices, &requests}) {
    t->Open();
    t->First();
    EXPECT_FALSE(t->Eof()) << t->TableName();
  }
  EXPECT_EQ(charges.Obj().LineCounter->AsInteger(), 1);

  _TTablePoPropositionHead proposals(db_.get());
  _TTablePoPropositionLine proposalLines(db_.get());
  proposals.Open();
  proposalLines.Open();
  proposals.ActiveDetail(&proposalLines);
  proposals.First();
  ASSERT_FALSE(proposals.Eof());
  EXPECT_EQ(proposals.Obj().Description->AsString(), kDemoProposalDescription);
  int count = 0;
  for (proposalLines.First(); !proposalLines.Eof(); proposalLines.Next()) {
    ++count;
    EXPECT_GT(proposalLines.Obj().Quantity->AsFloat(), 0);
  }
  EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace zv
