// What the posted copies show beyond the open documents: a posted invoice's settlement from its
// receivables entry, the filters on it, and a posted back-order line's head fields.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "tables/ar/ar_trans.h"
#include "tables/so/so_copies.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

class SoPostedCopiesTest : public PricingTest {};

TEST_F(SoPostedCopiesTest, APostedInvoiceShowsAndIsFilteredByItsSettlement) {
  // Invoice 1 has its own entry and a project invoice's; 2 only a project invoice's; 3 none.
  struct Entry {
    int32_t Origin, Invoice, Settled, Claim;
    double Settle;
  };
  for (const Entry& e : {Entry{3, 1, 2, 1, 80}, Entry{11, 1, 0, 0, 0}, Entry{11, 2, 1, 4, 10}}) {
    _TTableARTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Origin->SetAsInteger(e.Origin);
    t.Obj().HeadId->SetAsInteger(e.Invoice);
    t.Obj().Customer->SetAsString("100");
    t.Obj().SettledType->SetAsInteger(e.Settled);
    t.Obj().ClaimStatus->SetAsInteger(e.Claim);
    t.Obj().SettleCurAmount->SetAsFloat(e.Settle);
    t.PostWithoutBalance();
  }
  _TTableSoPostedHead head(db_.get());
  head.Open();
  head.OKToCreateEmptyRecord = true;
  for (int32_t number : {1, 2, 3}) {
    head.Insert();
    head.Obj().InvoiceNumber->SetAsInteger(number);
    head.Post();
  }
  for (const char* name : {"SettledType", "ClaimStatus", "SettleAmount"}) head.FieldByNameZv(name)->SetActive(true);
  struct Shown {
    int32_t Settled, Claim;
    double Settle;
  };
  std::vector<Shown> shown;
  for (head.First(); !head.Eof(); head.Next())
    shown.push_back({head.FieldByNameZv("SettledType")->Tag, head.FieldByNameZv("ClaimStatus")->Tag,
                     head.FieldByNameZv("SettleAmount")->AsFloat()});
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].Settled, 2);  // the invoice's own entry before the project invoice's
  EXPECT_EQ(shown[0].Settle, 80);
  EXPECT_EQ(shown[1].Claim, 4);
  EXPECT_EQ(shown[2].Settled, -1);  // no entry
  EXPECT_EQ(shown[2].Claim, -1);

  auto numbers = [&] {
    std::vector<int32_t> list;
    for (head.First(); !head.Eof(); head.Next()) list.push_back(head.Obj().InvoiceNumber->AsInteger());
    return list;
  };
  struct Case {
    std::set<int32_t> Settle, Claim;
    std::vector<int32_t> Expected;
  };
  const Case cases[] = {
      {{}, {}, {1, 2, 3}},      // an empty set shows every head
      {{1, 2}, {}, {1, 2}},     // a head without an entry is in no set
      {{1, 2}, {4}, {2}},
      {{}, {1, 4}, {1, 2}},     // the settle filter off, the claim filter still works
  };
  for (const Case& c : cases) {
    head.FilterSettled(!c.Settle.empty(), c.Settle);
    head.FilterClaimStatus(!c.Claim.empty(), c.Claim);
    EXPECT_EQ(numbers(), c.Expected) << c.Settle.size() << " " << c.Claim.size();
  }
  head.FilterClaimStatus(false, {});
  EXPECT_EQ(numbers(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(SoPostedCopiesTest, APostedBackOrderLineShowsItsOwnHeadsFields) {
  _TTableSoPostedHeadBQ head(db_.get());
  head.Open();
  head.OKToCreateEmptyRecord = true;
  _TTableSOPostedLineBQ lines(db_.get());
  lines.Open();
  head.ActiveDetail(&lines);
  head.Insert();
  head.Obj().SalesType->SetAsInteger(1);
  head.Obj().Goodsmarking->SetAsString("Merki BQ");
  head.Obj().CustomerOrderNo->SetAsString("P-9");
  head.Obj().ProjectNumber->SetAsString("V-1");
  head.Post();
  lines.Insert();
  lines.Obj().ItemCode->SetAsString("X");
  lines.Post();
  for (const char* name : {"Goodsmarking", "CustomerOrderNo", "ProjectNumber"}) lines.FieldByNameZv(name)->SetActive(true);
  lines.First();
  EXPECT_EQ(lines.FieldByNameZv("Goodsmarking")->AsString(), "Merki BQ");
  EXPECT_EQ(lines.FieldByNameZv("CustomerOrderNo")->AsString(), "P-9");
  EXPECT_EQ(lines.FieldByNameZv("ProjectNumber")->AsString(), "V-1");
  EXPECT_EQ(lines.FieldByNameZv("CustomerOrderNo")->DisplayLabel(), "Pöntunarnúmer");
}

}  // namespace
}  // namespace zv::testing
