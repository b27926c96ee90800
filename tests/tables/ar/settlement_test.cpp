// Settlement rows of receivables and payables: the party field bound by position, and the
// linked transaction's values shown only while a view asks for them.
#include "tables/ap/ap_settled.h"
#include "tables/ap/ap_trans.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"

#include <gtest/gtest.h>

#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// The party field is named Customer in one layout and Vendor in the other, yet both must stand at
// index 12. Inserting a field ahead of it in one layout alone breaks that match.
TEST(SettlementLayout, TheSettlementFieldsFollowTheRecordHeader) {
  for (const TzvTableLayout* l : {&kARSettledLayout, &kAPSettledLayout}) {
    EXPECT_EQ(LayoutFieldIndex(*l, "SettlementId"), 6) << l->PhysicalName;
    EXPECT_EQ(LayoutFieldIndex(*l, "APARSettleBatch"), 15) << l->PhysicalName;
  }
  EXPECT_EQ(LayoutFieldIndex(kARSettledLayout, "Customer"), 12);
  EXPECT_EQ(LayoutFieldIndex(kAPSettledLayout, "Vendor"), 12);
}

using SettlementFiles = CompanyTest;

// The length is checked twice, first as computed from the layout and then as reported by the
// opened table, so a layout and a file that disagree fail here.
TEST_F(SettlementFiles, BothSettlementFilesAreMadeWithRecordsOf246Bytes) {
  _TTableARSettled ar(db_.get());
  _TTableAPSettled ap(db_.get());
  for (TzvTable* t : {static_cast<TzvTable*>(&ar), static_cast<TzvTable*>(&ap)}) {
    SCOPED_TRACE(t->TableName());
    EXPECT_EQ(LayoutRecordLength(*t->Layout()), 246);
    t->Open();
    EXPECT_EQ(t->RecordSize(), 246);
  }
}

class Settlements : public CompanyTest {
protected:
  // A receivables transaction of currency amount 100 of which 50 is settled already.
  int32_t AddTrans() {
    _TTableARTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Customer->SetAsString("17");
    t.Obj().CurAmount->SetAsFloat(100);
    t.Obj().Amount->SetAsFloat(100);
    t.Obj().SettleCurAmount->SetAsFloat(50);
    t.Obj().InvoiceNumber->SetAsString("F-1");
    t.Obj().CurrencyCode->SetAsString("ISK");
    t.Post();
    // Read after the post, while the table still stands on the new record; callers store this id
    // in LinkToRecordId.
    return t.Obj().RecordId->AsInteger();
  }

  // The link is stored as given, so a test can also post a row whose transaction does not exist.
  void AddSettlement(int32_t linkTo, double curAmount) {
    _TTableARSettled s(db_.get());
    s.Open();
    s.Insert();
    s.LinkToRecordId()->SetAsInteger(linkTo);
    s.SettlementCurAmount()->SetAsFloat(curAmount);
    s.Customer()->SetAsString("17");
    s.Post();
  }
};

TEST_F(Settlements, ARowShowsItsTransactionBeforeAndAfterSettling) {
  AddSettlement(AddTrans(), 30);
  _TTableARSettled s(db_.get());
  s.Open();
  // Compares the pointers: both names must give the same field object, not merely equal values.
  EXPECT_EQ(s.Customer(), s.Vendor());
  // The linked fields must be active before First moves to the row, since that move is what fills
  // them here.
  for (int i = 0; i < 14; ++i) s.TransField(i)->SetActive(true);
  s.First();
  EXPECT_EQ(s.Customer()->AsString(), RightJustified("17", 12));
  // The transaction is 100 with 50 settled, and this row settles 30: 100 - 50 leaves 50 open, and
  // 50 + 30 gives the 80.
  EXPECT_DOUBLE_EQ(s.FieldByNameZv("TransBeforeSettled")->AsFloat(), 80);
  EXPECT_DOUBLE_EQ(s.FieldByNameZv("TransNotSettled")->AsFloat(), 50);
  EXPECT_DOUBLE_EQ(s.FieldByNameZv("TransCurAmount")->AsFloat(), 100);
  EXPECT_EQ(s.FieldByNameZv("TransInvoiceNumber")->AsString(), "F-1");
  EXPECT_EQ(s.FieldByNameZv("TransCurrencyCode")->AsString(), "ISK");
  EXPECT_EQ(s.FieldByNameZv("TransBeforeSettled")->DisplayLabel(), "Áður jafnað");
  EXPECT_EQ(s.FieldByNameZv("TransNotSettled")->DisplayLabel(), "Ójafnað");
}

TEST_F(Settlements, ARowOfNoTransactionSetsNothing) {
  // Posted so that the transactions file is not empty: the link has to miss by its id.
  AddTrans();
  AddSettlement(987654, 30);
  _TTableARSettled s(db_.get());
  s.Open();
  s.FieldByNameZv("TransNotSettled")->SetActive(true);
  s.First();
  EXPECT_EQ(s.FieldByNameZv("TransNotSettled")->AsFloat(), 0);
}

// This test posts no receivables transaction, so the 40 has to come from the payables file.
TEST_F(Settlements, APayablesRowReadsThePayablesTransactions) {
  _TTableAPTrans t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Vendor->SetAsString("5");
  t.Obj().CurAmount->SetAsFloat(40);
  t.Post();
  _TTableAPSettled s(db_.get());
  s.Open();
  s.Insert();
  s.LinkToRecordId()->SetAsInteger(t.Obj().RecordId->AsInteger());
  s.Vendor()->SetAsString("5");
  s.Post();
  s.FieldByNameZv("TransCurAmount")->SetActive(true);
  s.First();
  EXPECT_DOUBLE_EQ(s.FieldByNameZv("TransCurAmount")->AsFloat(), 40);
}

}  // namespace
}  // namespace zv::testing
