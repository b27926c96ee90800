// The job's rules: automatic numbers and postfixes, validation, the description memo written with
// the job, the delete test, and the job made for a new customer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/memo_services.h"
#include "tables/in/in_items.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_job_services.h"
#include "tests/tables/pj/pj_fixture.h"

namespace zv::testing {
namespace {

class PjJobRules : public PjTablesTest {
protected:
  // Inserts, fills and validates and posts a job; answers the validation message ('' when saved).
  std::string Save(const std::function<void(PJJobObject&)>& fill) {
    _TTablePJJob t(db_.get());
    t.Open();
    t.Insert();
    fill(t.Obj());
    try {
      t.Validate(nullptr);
      t.Post();
      return {};
    } catch (const EzvDatabaseError& e) {
      t.Cancel();
      return e.Message;
    }
  }
  void AddJob(const std::string& number) {
    ASSERT_EQ(Save([&](PJJobObject& o) { o.Number->SetAsString(number); }), "") << number;
  }
  void AddTransaction(const std::string& job) {
    _TTablePJTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().JobNumber->SetAsString(job);
    t.Post();
  }
  int JobCount() {
    _TTablePJJob t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

// Two stations each draw from control string 2; the second one's settings cache still holds the
// number as it was before the first drew, and must not give it out again.
TEST_F(PjJobRules, AutomaticNumbersComeFromControlStringTwoOnEveryStation) {
  db_->SetGeCtrlNumber(14, 1);
  db_->SetGeCtrlString(2, "P0009");
  auto other = Connect("anna");
  EXPECT_EQ(other->GetGeCtrlString(2), "P0009");  // now in its cache
  _TTablePJJob mine(db_.get()), theirs(other.get());
  mine.Open();
  theirs.Open();
  mine.Insert();
  EXPECT_EQ(mine.Obj().Number->AsString(), "P0010");
  theirs.Insert();
  EXPECT_EQ(theirs.Obj().Number->AsString(), "P0011");
  mine.Post();
  theirs.Post();
  EXPECT_EQ(db_->GetGeCtrlString_noMap(2), "P0011");
  // A cancelled insert has used its number up.
  mine.Insert();
  mine.Cancel();
  EXPECT_EQ(db_->GetGeCtrlString_noMap(2), "P0012");
  EXPECT_GT(mine.Obj().FoundingDate->AsInteger(), 0);
}

TEST_F(PjJobRules, WithoutTheSwitchOrTheControlStringNoNumberIsGiven) {
  _TTablePJJob t(db_.get());
  t.Open();
  db_->SetGeCtrlNumber(14, 1);  // no row for control string 2
  t.Insert();
  EXPECT_EQ(t.Obj().Number->AsString(), "");
  t.Cancel();
  db_->SetGeCtrlNumber(14, 0);
  db_->SetGeCtrlString(2, "P0009");
  t.Insert();
  EXPECT_EQ(t.Obj().Number->AsString(), "");
  t.Cancel();
}

TEST_F(PjJobRules, TypedNumbersGetTheNextPostfix) {
  db_->SetGeCtrlNumber(24951, 1);
  db_->SetGeCtrlString(96, "000");
  struct Case {
    const char* Typed;
    const char* Expected;
  };
  // A1001 and A1002 are there after the first two; A10 stands apart from A1's postfixes.
  const Case cases[] = {{"A1", "A1001"}, {"A1", "A1002"}, {"A10", "A10001"}, {"A1", "A1003"}, {"B7", "B7001"}};
  for (const Case& c : cases) {
    _TTablePJJob t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(c.Typed);
    EXPECT_EQ(t.Obj().Number->AsString(), c.Expected) << c.Typed;
    t.Post();
  }
  // Without the switch the typed number stays.
  db_->SetGeCtrlNumber(24951, 0);
  _TTablePJJob t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString("A1");
  EXPECT_EQ(t.Obj().Number->AsString(), "A1");
  t.Cancel();
}

TEST_F(PjJobRules, ValidationRefusesWhatTheJobCannotName) {
  AddJob("V1");
  struct Case {
    const char* What;
    std::function<void(PJJobObject&)> Fill;
    const char* Message;  // '' when the job is saved
  };
  const Case cases[] = {
      {"no number", [](PJJobObject& o) { o.Name->SetAsString("x"); }, "Slá verður inn númer verks."},
      {"itself as master", [](PJJobObject& o) { o.Number->SetAsString("V2"); o.MasterJobNumber->SetAsString("v2"); },
       "Yfirverk getur ekki verið sama og númer og verk."},
      {"unknown master", [](PJJobObject& o) { o.Number->SetAsString("V3"); o.MasterJobNumber->SetAsString("V9"); },
       "Yfirverk V9 er ekki til í verkaskrá."},
      {"known master", [](PJJobObject& o) { o.Number->SetAsString("V4"); o.MasterJobNumber->SetAsString("V1"); }, ""},
      {"unknown customer", [](PJJobObject& o) { o.Number->SetAsString("V5"); o.CustomerToBill->SetAsString("77"); },
       "Greiðandi 77 finnst ekki í skuldunautaskrá."},
      {"unknown group", [](PJJobObject& o) { o.Number->SetAsString("V6"); o.Group->SetAsString("G1"); },
       "Verkflokkur G1 ekki til í verkflokkaskrá."},
      {"unknown supervisor", [](PJJobObject& o) { o.Number->SetAsString("V7"); o.Supervisor->SetAsString("999"); },
       "Umsjónarmaður 999 finnst ekki í starfsmannaskrá."},
      {"discount 0", [](PJJobObject& o) { o.Number->SetAsString("D0"); o.JobDiscountPercent->SetAsFloat(0); }, ""},
      {"discount 100", [](PJJobObject& o) { o.Number->SetAsString("D1"); o.JobDiscountPercent->SetAsFloat(100); }, ""},
      {"discount -0.01", [](PJJobObject& o) { o.Number->SetAsString("D2"); o.JobDiscountPercent->SetAsFloat(-0.01); },
       "Afsláttarprósenta verks má ekki vera negatíf."},
      {"discount 100.01",
       [](PJJobObject& o) { o.Number->SetAsString("D3"); o.JobDiscountPercent->SetAsFloat(100.01); },
       "Afsláttarprósenta verks má ekki fara yfir 100%."},
      {"date order without summing by rows",
       [](PJJobObject& o) {
         o.Number->SetAsString("S1");
         o.SortOnInvoiceAfterDate->SetAsBoolean(true);
         o.TimeSumUpType->SetAsInteger(2);
       },
       "Dagsetningaröðun er bara virk"},
      {"date order with summing by rows",
       [](PJJobObject& o) {
         o.Number->SetAsString("S2");
         o.SortOnInvoiceAfterDate->SetAsBoolean(true);
         o.TimeSumUpType->SetAsInteger(2);
         o.CostSumUpType->SetAsInteger(1);
       },
       ""},
      {"unknown posting group", [](PJJobObject& o) { o.Number->SetAsString("L1"); o.LedgerCode->SetAsString("BF"); },
       "Bókunarflokkurinn BF er ekki til."},
  };
  for (const Case& c : cases) {
    const std::string message = Save(c.Fill);
    if (*c.Message == '\0')
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
  }
}

TEST_F(PjJobRules, DescriptionAndPayerNameAreWrittenWithTheJob) {
  {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString("42");
    c.Obj().Name->SetAsString("Hafnarsjóður");
    c.Post();
  }
  _TTablePJJob t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString("M1");
  t.Obj().CustomerToBill->SetAsString("42");
  t.FieldByNameZv("JobDescription")->SetAsString("Skipt um stálþil\r\nog dýpkað\r\n");
  t.Post();
  const int32_t id = t.Obj().RecordId->AsInteger();
  EXPECT_EQ(t.Obj().CustomerNameToBill->AsString(), "Hafnarsjóður");
  EXPECT_EQ(GetGeMemo(*db_, 9728, id, 200, 0), "Skipt um stálþil\r\nog dýpkað\r\n");
  std::string name;
  GetGeMemo(*db_, 9728, id, 200, 0, name);
  EXPECT_EQ(name, "Verklýsing - 1");

  _TTablePJJob again(db_.get());
  again.Open();
  ASSERT_TRUE(again.Findkey({Variant(id)}));
  EXPECT_EQ(again.FieldByNameZv("JobDescription")->AsString(), "Skipt um stálþil\r\nog dýpkað\r\n");
  // A post that leaves the description alone keeps its row; a blank one deletes it.
  again.Edit();
  again.Obj().Name->SetAsString("Stálþil");
  again.Post();
  EXPECT_EQ(GetGeMemo(*db_, 9728, id, 200, 0), "Skipt um stálþil\r\nog dýpkað\r\n");
  again.Edit();
  again.FieldByNameZv("JobDescription")->SetAsString("");
  again.Post();
  EXPECT_EQ(GetGeMemo(*db_, 9728, id, 200, 0), "");
}

TEST_F(PjJobRules, AJobWithTransactionsIsKept) {
  AddJob("A1");
  AddJob("A10");
  AddTransaction("A10");
  std::string text;
  EXPECT_TRUE(PjJob_CanDelete(*db_, "A1", text));  // A1 only begins A10
  EXPECT_EQ(text, "");
  EXPECT_FALSE(PjJob_CanDelete(*db_, "A10", text));
  EXPECT_EQ(text, "Verk A10 á sér hreyfingar og því má ekki fella það!");
  EXPECT_TRUE(PjJob_HasTransactions(*db_, "a10"));
  EXPECT_FALSE(PjJob_HasTransactions(*db_, "A2"));

  _TTablePJJob t(db_.get());
  t.Open();
  t.SetIndexNumber(kPjJobByNumber);
  ASSERT_TRUE(t.Findkey({Variant(std::string("A10"))}));
  EXPECT_FALSE(t.CanDelete(text));
  ASSERT_TRUE(t.Findkey({Variant(std::string("A1"))}));
  EXPECT_TRUE(t.CanDelete(text));

  // The table's own delete keeps the rule for callers that never ask CanDelete.
  ASSERT_TRUE(t.Findkey({Variant(std::string("A10"))}));
  try {
    t.Delete();
    ADD_FAILURE() << "a job with transactions was deleted";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Verk A10 á sér hreyfingar"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(t.Findkey({Variant(std::string("A10"))}));
  ASSERT_TRUE(t.Findkey({Variant(std::string("A1"))}));
  t.Delete();
  EXPECT_FALSE(t.Findkey({Variant(std::string("A1"))}));
}

TEST_F(PjJobRules, ANewCustomerGetsAJobWhenTheCompanyAsks) {
  auto addCustomer = [&](const char* number, const char* name) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString(name);
    c.Post();
  };
  addCustomer("10", "Án verks");
  EXPECT_EQ(JobCount(), 0);
  db_->SetGeCtrlNumber(29, 1);
  addCustomer("11", "Byggir ehf.");
  ASSERT_EQ(JobCount(), 1);
  _TTablePJJob t(db_.get());
  t.Open();
  t.SetIndexNumber(kPjJobByNumber);
  ASSERT_TRUE(t.Findkey({Variant(std::string("11"))}));
  EXPECT_EQ(t.Obj().Name->AsString(), "Byggir ehf.");
  EXPECT_EQ(t.Obj().CustomerToBill->AsString(), "          11");
  EXPECT_EQ(t.Obj().CustomerNameToBill->AsString(), "Byggir ehf.");
  EXPECT_EQ(t.Obj().JobStatus->AsInteger(), 1);
  EXPECT_EQ(t.Obj().JobBillingMode->AsInteger(), 2);

  // A job of that number already there: nothing new, nothing raised.
  _TTableARCustomer c(db_.get());
  c.Open();
  c.SetIndexNumber(1);
  ASSERT_TRUE(c.Findkey({Variant(std::string("          11"))}));
  CreateNewJob(*db_, c.Obj(), "", "");
  EXPECT_EQ(JobCount(), 1);
  // With automatic numbering the job takes the next number, named as asked.
  db_->SetGeCtrlNumber(14, 1);
  db_->SetGeCtrlString(2, "P0009");
  CreateNewJob(*db_, c.Obj(), "", "Annað verk");
  ASSERT_TRUE(t.Findkey({Variant(std::string("P0010"))}));
  EXPECT_EQ(t.Obj().Name->AsString(), "Annað verk");
}

TEST_F(PjJobRules, AnItemIsPricedForTheJobsPayer) {
  _TTableINItems items(db_.get());
  items.Open();
  items.Insert();
  items.Obj().ItemCode->SetAsString("DV");
  items.Obj().UnitPrice1->SetAsFloat(100);
  items.Obj().UnitPrice2->SetAsFloat(90);
  items.Obj().UnitPrice3->SetAsFloat(80);
  items.Post();
  _TTableARCustomer c(db_.get());
  c.Open();
  for (auto [number, group] : {std::pair{"20", 0}, {"21", 1}, {"22", 2}, {"23", 3}}) {
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().PriceGroup->SetAsInteger(group);
    c.Post();
  }
  // Posted without validation, which would refuse a payer who is not a customer.
  _TTablePJJob jobs(db_.get());
  jobs.Open();
  auto jobFor = [&](const std::string& job, const std::string& customer) {
    jobs.Insert();
    jobs.Obj().Number->SetAsString(job);
    jobs.Obj().CustomerToBill->SetAsString(customer);
    jobs.Post();
  };
  AddJob("V0");
  jobFor("V1", "21");
  jobFor("V2", "22");
  jobFor("V3", "20");
  jobFor("V9", "99");  // no such customer
  struct Case {
    const char* job;
    const char* item;
    double price;
  };
  for (const Case& k : std::vector<Case>{{"V1", "ekki-til", 0},  // no item, no price
                                         {"ENGIN", "DV", 100},  // no job: the first price
                                         {"V0", "DV", 100},     // a job without a payer
                                         {"V9", "DV", 100},     // a payer who is not a customer
                                         {"V3", "DV", 100},     // price groups 0..2: prices 1..3
                                         {"V1", "DV", 90},
                                         {"V2", "DV", 80}})
    EXPECT_EQ(GetItemPriceForJob(*db_, k.job, k.item), k.price) << k.job << " " << k.item;
  // A price group beyond the item's three prices (the customer's field is never validated) bills
  // at the first price, as the job's transactions do, instead of stopping every line of the job.
  jobFor("V4", "23");
  EXPECT_EQ(GetItemPriceForJob(*db_, "V4", "DV"), 100);
}

}  // namespace
}  // namespace zv::testing
