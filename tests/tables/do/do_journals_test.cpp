// The donations' journals and the donations' view of the fund transactions on company VH: posted
// copies in files of their own, and the supporter's and fund's names beside the numbers.
#include <gtest/gtest.h>

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/do/do_journals.h"
#include "tables/do/do_supporters.h"
#include "tables/ge/memo_services.h"
#include "tables/or/or_fund_transactions.h"
#include "tables/or/or_funds.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

// Stores records through the donation table classes and reads them back, checking which file each
// lands in and what text stands beside its codes. SetUp gives both tests supporter S0001 and fund
// STYRK, which the second test expects to see as names. The first test tells files apart by record
// counts. The second reads its texts by field name and ends by finding the transaction through
// another class.
class DoJournals : public test::InstallationTest {
protected:
  // The base SetUp runs first because the tables below are built on db_.
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableDoSupporter s(db_.get());
    s.Open();
    s.Insert();
    s.Obj().IdNumber->SetAsString("S0001");
    s.Obj().SurName->SetAsString("Jónsdóttir");
    s.Obj().FirstName->SetAsString("Anna");
    s.Obj().Email->SetAsString("anna@example.is");
    s.Post();
    _TTableDoFund f(db_.get());
    f.Open();
    f.Insert();
    f.Obj().FundCode->SetAsString("STYRK");
    f.Obj().Name->SetAsString("Styrktarsjóður");
    f.Post();
  }
  // Counts through a table object of its own, so the caller's position in its table is not moved.
  // An empty file gives 0.
  template <class T>
  int Count() {
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(DoJournals, PostedJournalsKeepTheOpenFieldsInTheirOwnFiles) {
  // Two open heads against one posted head make the counts differ. In a shared file both classes
  // would count 3.
  for (const char* description : {"Opin", "Önnur"}) {
    _TTableDoDonorJournalHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().Description->SetAsString(description);
    h.Post();
  }
  _TTableDoPostedDonorJournalHead posted(db_.get());
  posted.Open();
  posted.Insert();
  posted.Obj().Description->SetAsString("Bókuð");
  posted.Obj().Supporter->SetAsString("S0001");
  posted.Post();
  _TTableDoPostedDonorJournalLine line(db_.get());
  line.Open();
  line.Insert();
  // The line is tied to its head by RecordId, so the head is posted before the id is read.
  line.Obj().HeadId->SetAsInteger(posted.Obj().RecordId->AsInteger());
  line.Obj().Supporter->SetAsString("S0001");
  line.Obj().Amount->SetAsFloat(5000);
  line.Post();
  EXPECT_EQ(Count<_TTableDoDonorJournalHead>(), 2);
  EXPECT_EQ(Count<_TTableDoPostedDonorJournalHead>(), 1);
  // No open line was inserted, so 0 shows that the posted line stayed out of the open lines' file.
  EXPECT_EQ(Count<_TTableDoDonorJournalLine>(), 0);
  EXPECT_EQ(Count<_TTableDoPostedDonorJournalLine>(), 1);
  EXPECT_EQ(posted.TableName(), "DOPJHEAD.DAT");
  EXPECT_EQ(line.TableName(), "DOPJLINE.DAT");
  line.First();
  EXPECT_EQ(line.Obj().Amount->AsFloat(), 5000);
}

TEST_F(DoJournals, RebateLinesAndTransactionsNameTheirSupporterAndFund) {
  _TTableDoTaxRebateHead head(db_.get());
  head.Open();
  head.Insert();
  head.Obj().Description->SetAsString("Endurgreiðsla");
  head.Post();
  _TTableDoTaxRebateLine lines(db_.get());
  lines.Open();
  // S0001 and STYRK exist from SetUp, while this test stores no S0099 or ENGINN. The reads below
  // expect the S0001 line first, and empty names, not an error, on the second.
  for (const char* supporter : {"S0001", "S0099"}) {
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(head.Obj().RecordId->AsInteger());
    lines.Obj().SupporterId->SetAsString(supporter);
    lines.Obj().TransactionFund->SetAsString(supporter == std::string("S0001") ? "STYRK" : "ENGINN");
    lines.Post();
  }
  lines.First();
  EXPECT_EQ(lines.FieldByNameZv("SupporterName")->AsString(), "Jónsdóttir, Anna");
  EXPECT_EQ(lines.FieldByNameZv("FundName")->AsString(), "Styrktarsjóður");
  lines.Next();
  EXPECT_EQ(lines.FieldByNameZv("SupporterName")->AsString(), "");
  EXPECT_EQ(lines.FieldByNameZv("FundName")->AsString(), "");

  _TTableDoTransaction trans(db_.get());
  trans.Open();
  trans.Insert();
  trans.Obj().Supporter->SetAsString("S0001");
  trans.Obj().Fund->SetAsString("STYRK");
  trans.Obj().Amount->SetAsFloat(2500);
  trans.Post();
  // The memo is attached by the transaction's RecordId, so it follows Post. It is written outside
  // the trans object, hence the Refresh before the fields are read.
  InsertUpdateGeMemo(*db_, IDTABLEDOTRANSACTIONS, trans.Obj().RecordId->AsInteger(), 0, 0, "Þakkarbréf sent", 0,
                     db_.get());
  trans.Refresh();
  EXPECT_NE(trans.FieldByNameZv("Supporter name")->AsString().find("Jónsdóttir, Anna"), std::string::npos);
  EXPECT_EQ(trans.FieldByNameZv("Supporter email")->AsString(), "anna@example.is");
  EXPECT_NE(trans.FieldByNameZv("Detail text")->AsString().find("Þakkarbréf sent"), std::string::npos);
  // The same file as the fund transactions' own class.
  _TTableOrFundTrans funds(db_.get());
  funds.Open();
  funds.First();
  EXPECT_EQ(funds.Obj().Amount->AsFloat(), 2500);
}

}  // namespace
}  // namespace zv::testing
