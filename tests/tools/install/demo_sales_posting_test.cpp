// The sales-posting demo, and a new user's way through it: an invoice over the credit limit is
// refused, one within it stores its stock row, memo and misc row; a failed line leaves nothing;
// moved to the posted files the invoice's stock rows turn from origin 7 to 3 and feed the sales
// totals; deleting an open invoice takes what hangs on it; deleting a project line frees its rows.
#include "tools/install/demo/so/sales_posting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edocs/bdoc_data_service.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_balance_queries.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/memo_services.h"
#include "tables/in/in_trans.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_misc.h"
#include "tables/so/so_totals.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/so/sales_documents.h"
#include "tools/install/demo/so/sales_lines.h"

namespace zv {
namespace {

constexpr int kInTransByOrigin = 1;

class DemoSalesPosting : public test::InstallationTest {
protected:
  DemoSalesPosting() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  int StockRows(int32_t origin, int32_t headId) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(kInTransByOrigin);
    t.SetRange({Variant(origin), Variant(headId)}, {Variant(origin), Variant(headId)});
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
  int MiscRows(int32_t headId) {
    _TTableSOMisc m(db_.get());
    m.Open();
    int n = 0;
    for (m.First(); !m.Eof(); m.Next())
      if (m.Obj().TableId->AsInteger() == IDTABLESOHEAD && m.Obj().HeadRecordId->AsInteger() == headId) ++n;
    return n;
  }
  double SalesTotals() {
    _TTableSOTotals t(db_.get());
    t.Open();
    double sum = 0;
    for (t.First(); !t.Eof(); t.Next()) sum += t.Obj().NetAmount->AsFloat();
    return sum;
  }
  // A line of the demo item at a net unit price, priced as the sales-line calculation does.
  void AddLine(_TTableSoHead& head, _TTableSoLine& lines, double unitPrice, const std::string& memo = "") {
    lines.Insert();
    SOLineObject& o = lines.Obj();
    o.ItemCode->SetAsString(kDemoSalesLineItem2);
    CalculateSalesLine(*db_, head.Obj(), o, lines.GetInitemsobj(), o.ItemCode, true, _cltBasic, true);
    o.Quantity->SetAsFloat(1);
    o.UnitPrice->SetAsFloat(unitPrice);
    CalculateSalesLine(*db_, head.Obj(), o, lines.GetInitemsobj(), o.UnitPrice, false, _cltBasic, true);
    if (!memo.empty()) lines.FieldByNameZv("MemoText")->SetAsString(memo);
    // The demo asks for a department on every line.
    TzvTable& departments = db_->SharedTable(IDTABLEGEDIMENSION1);
    departments.First();
    o.Dim1->SetAsString(departments.FieldByNameZv("Number")->AsString());
    lines.Validate(nullptr);
    lines.Post();
  }
};

TEST_F(DemoSalesPosting, TheDemoHoldsItsCustomersInvoicesAndReceivedOrder) {
  _TTableARCustomer customers(db_.get());
  customers.Open();
  customers.SetIndexNumber(1);
  ASSERT_TRUE(customers.Findkey({Variant(kDemoCreditCustomer)}));
  EXPECT_EQ(customers.Obj().CreditLimit->AsFloat(), kDemoCreditLimit);
  EXPECT_EQ(ArCustomerBalanceToDate(*db_, kDemoCreditCustomer, 0), kDemoCreditBalance);
  ASSERT_TRUE(customers.Findkey({Variant(kDemoBlockedCustomer)}));
  EXPECT_TRUE(customers.Obj().Blocked->AsBoolean());

  // The posted invoice: its lines' stock rows of origin 3 and its receivables entry.
  _TTableSoPostedHead posted(db_.get());
  posted.Open();
  posted.SetIndexNumber(_TTableSoHead::kBySalesTypeInvoiceNumber);
  posted.SetRange({Variant(0), Variant(kDemoPostedInvoiceNumber)}, {Variant(0), Variant(kDemoPostedInvoiceNumber)});
  posted.First();
  ASSERT_FALSE(posted.Eof());
  EXPECT_EQ(StockRows(3, posted.Obj().RecordId->AsInteger()), 2);
  EXPECT_GT(SalesTotals(), 0);
  posted.FieldByNameZv("SettledType")->SetActive(true);
  posted.First();
  EXPECT_EQ(posted.FieldByNameZv("SettledType")->Tag, 0);  // an entry, not yet settled

  // The received order became a back order of its buyer.
  _TTableSoHead heads(db_.get());
  heads.Open();
  int received = 0;
  for (heads.First(); !heads.Eof(); heads.Next())
    if (heads.Obj().Origin->AsInteger() == 15) {
      ++received;
      EXPECT_EQ(_BOff(heads.Obj().Customer->AsString()), kDemoReceivedOrderBuyer);
      EXPECT_EQ(heads.Obj().CustomerOrderNo->AsString(), "P-5512");
      EXPECT_GT(heads.Obj().OriginRecordId->AsInteger(), 0);
    }
  EXPECT_EQ(received, 1);
}

TEST_F(DemoSalesPosting, ANewUsersInvoiceFromCreditCheckToPostedFiles) {
  db_->SetGeCtrlNumber(13, 0);  // no cash register on this computer's invoices
  _TTableSoHead head(db_.get());
  _TTableSoLine lines(db_.get());
  head.SetWorkingSalesType(0);
  head.Open();
  lines.Open();
  head.ActiveDetail(&lines);
  head.Insert();
  head.Obj().Customer->SetAsString(kDemoCreditCustomer);
  head.Obj().SalesPerson->SetAsString("S1");
  head.Obj().Warehouse->SetAsString("BG1");
  head.MiscSeqnumber = 2;
  head.FieldByNameZv("MiscString2")->SetActive(true);
  head.FieldByNameZv("MiscString2")->SetAsString("Sótt");
  head.Post();
  const int32_t headId = head.Obj().RecordId->AsInteger();

  // 150 on top of a balance of 900 is over the limit of 1000.
  AddLine(head, lines, 121, "Afhent í anddyri");
  ASSERT_GT(head.Obj().TotalAmount->AsFloat(), 100);
  head.Edit();
  try {
    head.Validate(nullptr);
    ADD_FAILURE() << "an invoice over the credit limit passed";
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(e.Message.find("Skuldunautur er kominn yfir skuldamark"), std::string::npos) << e.Message;
  }
  head.Cancel();
  // Brought down to about 50 it passes, and keeps its stock row, memo and misc row.
  lines.First();
  lines.Edit();
  lines.Obj().UnitPrice->SetAsFloat(40);
  CalculateSalesLine(*db_, head.Obj(), lines.Obj(), lines.GetInitemsobj(), lines.Obj().UnitPrice, false, _cltBasic,
                     true);
  lines.Post();
  ASSERT_LT(head.Obj().TotalAmount->AsFloat(), 100);
  head.Edit();
  head.Validate(nullptr);
  head.Post();
  const int32_t lineId = lines.Obj().LineIdentifier->AsInteger();
  EXPECT_EQ(StockRows(7, headId), 1);
  EXPECT_EQ(GetGeMemo(*db_, IDTABLESOLINE, headId, lineId, 101), "Afhent í anddyri\r\n");
  EXPECT_EQ(MiscRows(headId), 1);

  // A line that cannot be stored (warehouses in use, none given) leaves no memo and no stock row.
  db_->SetGeCtrlNumber(10, 1);
  lines.Insert();
  lines.Obj().ItemCode->SetAsString(kDemoSalesLineItem2);
  lines.Obj().Quantity->SetAsFloat(1);
  lines.Obj().Warehouse->SetAsString("");
  lines.FieldByNameZv("MemoText")->SetAsString("Týnist");
  EXPECT_THROW(lines.Post(), Exception);
  lines.Cancel();
  db_->SetGeCtrlNumber(10, 0);
  EXPECT_EQ(StockRows(7, headId), 1);
  EXPECT_EQ(GetGeMemo(*db_, IDTABLESOLINE, headId, lineId + 1, 101), "");

  // Moved to the posted files: the head and its line copied and stored there, the open invoice
  // deleted with all that hangs on it.
  const double totalsBefore = SalesTotals();
  _TTableSoPostedHead postedHead(db_.get());
  _TTableSoPostedLine postedLines(db_.get());
  postedHead.Open();
  postedLines.Open();
  postedHead.ActiveDetail(&postedLines);
  postedHead.Insert();
  postedHead.AssignObjValues(head.Obj(), true);
  postedHead.Obj().InvoiceNumber->SetAsInteger(kDemoPostedInvoiceNumber + 1);
  postedHead.Post();
  const int32_t postedId = postedHead.Obj().RecordId->AsInteger();
  for (lines.First(); !lines.Eof(); lines.Next()) {
    postedLines.Insert();
    postedLines.AssignObjValues(lines.Obj(), postedHead.Obj(), &lines);
    postedLines.Post();
  }
  // A numbered invoice is no user's to delete; the move deletes it.
  std::string why;
  EXPECT_FALSE(head.CanDelete(why));
  head.Delete();
  EXPECT_EQ(StockRows(7, headId), 0);
  EXPECT_EQ(StockRows(3, postedId), 1);
  EXPECT_EQ(MiscRows(headId), 0);
  EXPECT_EQ(GetGeMemo(*db_, IDTABLESOLINE, headId, lineId, 101), "");
  EXPECT_GT(SalesTotals(), totalsBefore);
  EXPECT_FALSE(postedHead.CanDelete(why));  // a posted head never
}

TEST_F(DemoSalesPosting, DeletingTheProjectLineFreesTheRowsItBilled) {
  _TTableSoHead head(db_.get());
  _TTableSoLine lines(db_.get());
  head.Open();
  lines.Open();
  head.ActiveDetail(&lines);
  head.First();
  while (!head.Eof() && head.Obj().Reference->AsString() != kDemoProjectInvoiceReference) head.Next();
  ASSERT_FALSE(head.Eof());
  const int32_t headId = head.Obj().RecordId->AsInteger();
  auto billed = [&] {
    _TTablePJTrans rows(db_.get());
    rows.Open();
    int n = 0;
    for (rows.First(); !rows.Eof(); rows.Next())
      if (rows.Obj().HasBeenBilled->AsBoolean() && rows.Obj().InvoiceHeadId->AsInteger() == headId) ++n;
    return n;
  };
  EXPECT_EQ(billed(), 2);
  lines.First();
  ASSERT_FALSE(lines.Eof());
  lines.Delete();
  EXPECT_EQ(billed(), 0);
}

}  // namespace
}  // namespace zv
