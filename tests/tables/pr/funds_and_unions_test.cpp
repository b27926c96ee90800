// Pension funds and labour unions: heads deleted with their lines, employees' links with their
// rules and the head shown beside them, and the pay calculation's searches over them.
#include "tables/pr/pr_funds_and_unions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json_record_writer.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/payroll_lookups.h"
#include "tables/ge/change_log.h"
#include "tables/ge/change_log_writer.h"
#include "tables/pr/pr_collectors.h"
#include "tables/pr/pr_payment_codes.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

class FundsAndUnions : public GeTableTest {
protected:
  void SetUp() override {
    GeTableTest::SetUp();
    // Funds 1 and 2 and union 5; fund 1 pays code 20 (employee's common pension), fund 2 code 21
    // (the same kind, paid by the employer) and code 22 (the employee's again).
    pension1_ = AddHead(IDTABLEPRPENSIONFUNDHEAD, "1", "Sjóður eitt");
    pension2_ = AddHead(IDTABLEPRPENSIONFUNDHEAD, "2", "Sjóður tvö");
    union5_ = AddHead(IDTABLEPRLABOURUNIONHEAD, "5", "Félag fimm");
    AddCode("20", 1, 0);
    AddCode("21", 1, 1);
    AddCode("22", 1, 0);
    AddLine(IDTABLEPRPENSIONFUNDLINE, pension1_, 1, "20", false);
    AddLine(IDTABLEPRPENSIONFUNDLINE, pension2_, 1, "21", false);
    AddLine(IDTABLEPRPENSIONFUNDLINE, pension2_, 2, "22", false);
    AddRow(IDTABLEPREMPLOYEEEXTRAJOB, {{"Employee", std::string("101")}, {"ExtraJobID", std::string("2")}});
  }

  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [field, value] : values) t.FieldByNameZv(field)->SetAsVariant(value);
    t.Post();
  }
  int32_t AddHead(int32_t tableId, const char* number, const char* name) {
    AddRow(tableId, {{"Number", std::string(number)}, {"Name", std::string(name)}, {"BankAccount", std::string("123456")}});
    return db_->SharedTable(tableId).FieldByNameZv("RecordId")->AsInteger();
  }
  void AddLine(int32_t tableId, int32_t headId, int32_t sequence, const char* code, bool special) {
    AddRow(tableId, {{"HeadId", headId},
                     {"SequenceNumber", sequence},
                     {"PaymentCode", std::string(code)},
                     {"SpecialReceiver", special}});
  }
  void AddCode(const char* code, int32_t penLabType, int32_t paidBy) {
    AddRow(IDTABLEPRPENLABPAYMENTCODES,
           {{"Code", std::string(code)}, {"PenLabType", penLabType}, {"PaidBy", paidBy}});
  }
  // A link of the employee to the fund for the extra job; the validation's message, '' when stored.
  std::string Link(const char* employee, const char* fund, const char* job = "") {
    _TTablePrEmployeePensionFunds t(db_.get());
    t.Open();
    return PostNew(t, [&](PrEmployeePensionFundsObject& o) {
      o.Employee->SetAsString(employee);
      o.PensionFund->SetAsString(fund);
      o.ExtraJobID->SetAsString(job);
    });
  }
  int Lines(int32_t tableId, int32_t headId) {
    TzvTable& t = db_->SharedTable(tableId);
    t.SetIndexNumber(0);
    t.SetRange({Variant(headId)}, {Variant(headId)});
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    t.CancelRange();
    return n;
  }

  int32_t pension1_ = 0, pension2_ = 0, union5_ = 0;
};

TEST_F(FundsAndUnions, AHeadGoesWithItsLines) {
  _TTablePrPensionFundHead heads(db_.get());
  heads.Open();
  ASSERT_TRUE(heads.Findkey({Variant(pension2_)}));
  heads.Delete();
  EXPECT_FALSE(PrPensionFundHeadExists(*db_, "2", false));
  EXPECT_EQ(Lines(IDTABLEPRPENSIONFUNDLINE, pension2_), 0);
  EXPECT_EQ(Lines(IDTABLEPRPENSIONFUNDLINE, pension1_), 1);
}

// A fund or union an employee is linked to stays, whoever deletes it: the employee's pay is
// worked out through it. Once the link is gone the head goes with its lines.
TEST_F(FundsAndUnions, AFundOrUnionAnEmployeeUsesIsNotDeleted) {
  AddRow(IDTABLEPREMPLOYEEPENSIONFUND, {{"Employee", std::string("101")}, {"PensionFund", std::string("1")}});
  AddRow(IDTABLEPREMPLOYEELABOURUNION, {{"Employee", std::string("101")}, {"LabourUnion", std::string("5")}});
  struct Case {
    TzvTableClass HeadClass;
    int32_t LinkTable;
    int32_t Head;
    const char* Number;
    const char* Refusal;
  };
  const Case cases[] = {
      {&k_TTablePrPensionFundHeadClass, IDTABLEPREMPLOYEEPENSIONFUND, pension1_, "1", "Lífeyrissjóður 1 er skráður á launþega"},
      {&k_TTablePrLabourUnionHeadClass, IDTABLEPREMPLOYEELABOURUNION, union5_, "5", "Stéttarfélag 5 er skráð á launþega"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Number);
    std::unique_ptr<TzvTable> heads;
    CreateOpenTable(db_.get(), c.HeadClass, heads);
    ASSERT_TRUE(heads->Findkey({Variant(c.Head)}));
    std::string why;
    EXPECT_FALSE(heads->CanDelete(why));
    EXPECT_TRUE(Contains(why, c.Refusal)) << why;
    try {
      heads->Delete();
      ADD_FAILURE() << "deleted while in use";
    } catch (const std::exception& e) {
      EXPECT_TRUE(Contains(e.what(), c.Refusal)) << e.what();
    }
    ASSERT_TRUE(heads->Findkey({Variant(c.Head)}));
    // Its number stays too while linked.
    heads->Edit();
    heads->FieldByNameZv("Number")->SetAsString("77");
    EXPECT_THROW(heads->Post(), std::exception);
    heads->Cancel();
    TzvTable& links = db_->SharedTable(c.LinkTable);
    links.First();
    ASSERT_FALSE(links.Eof());
    links.Delete();
    ASSERT_TRUE(heads->Findkey({Variant(c.Head)}));
    EXPECT_TRUE(heads->CanDelete(why)) << why;
    heads->Delete();
    EXPECT_FALSE(heads->Findkey({Variant(c.Head)}));
  }
}

TEST_F(FundsAndUnions, RulesOfAnEmployeesLink) {
  struct Case {
    const char* Employee;
    const char* Fund;
    const char* Job;
    const char* Message;  // "" is stored
  };
  const Case cases[] = {
      {"101", "1", "", ""},
      {"101", "", "", "Slá verður inn númer lífeyrissjóðs."},
      {"101", "1", "", "Þegar er til færsla með sama lífeyrissjóð."},
      {"102", "1", "", ""},  // the same fund for another employee
      {"101", "9", "", "Númer á lífeyrissjóð finnst ekki."},
      {"101", "2", "3", "Aukastarf með þessu auðkenni er ekki skráð á launþegann ."},
      {"101", "2", "2", ""},
  };
  for (const Case& c : cases) {
    const std::string message = Link(c.Employee, c.Fund, c.Job);
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Employee << "/" << c.Fund;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << c.Employee << "/" << c.Fund << ": " << message;
  }
  // A union link has the same rules with its own texts.
  _TTablePrEmployeeLabourUnions unions(db_.get());
  unions.Open();
  EXPECT_TRUE(Contains(PostNew(unions, [](PrEmployeeLabourUnionsObject& o) {
                         o.Employee->SetAsString("101");
                         o.LabourUnion->SetAsString("1");
                       }),
                       "Númer á stéttarfélagi finnst ekki."));
  // A link kept by its edit is no duplicate of itself.
  _TTablePrEmployeePensionFunds links(db_.get());
  links.Open();
  links.SetIndexNumber(kPrEmployeeFundByEmployee);
  ASSERT_TRUE(links.Findkey({Variant("101"), Variant("1")}));
  links.Edit();
  EXPECT_NO_THROW(links.Validate(nullptr));
  links.Cancel();
}

// The head's name and account show beside a link; a link to a missing fund shows them empty, not
// the row read before it.
TEST_F(FundsAndUnions, ALinkShowsItsHead) {
  AddRow(IDTABLEPREMPLOYEEPENSIONFUND, {{"Employee", std::string("101")}, {"PensionFund", std::string("1")}});
  AddRow(IDTABLEPREMPLOYEEPENSIONFUND, {{"Employee", std::string("101")}, {"PensionFund", std::string("8")}});
  _TTablePrEmployeePensionFunds links(db_.get());
  links.Open();
  links.SetIndexNumber(kPrEmployeeFundByEmployee);
  links.First();
  EXPECT_EQ(links.FieldByNameZv("Name")->AsString(), "Sjóður eitt");
  EXPECT_EQ(links.FieldByNameZv("BankAccount")->AsString(), "123456");
  EXPECT_EQ(links.FieldByNameZv("PensionFundHeadidLookup")->AsInteger(), pension1_);
  links.Next();
  EXPECT_EQ(_BOff_(links.Obj().PensionFund->AsString()), "8");
  EXPECT_EQ(links.FieldByNameZv("Name")->AsString(), "");
  EXPECT_EQ(links.FieldByNameZv("BankAccount")->AsString(), "");
  EXPECT_EQ(links.FieldByNameZv("PensionFundHeadidLookup")->AsInteger(), 0);
}

// The code of a kind and payer among the employee's funds' lines: funds for no extra job first.
TEST_F(FundsAndUnions, TheEmployeesCodeOfAKind) {
  TzvDefaultDatabase& db = *db_;
  EXPECT_TRUE(PrPenLabPaymCodeHasSettings(db, "20", 1, 0));
  EXPECT_FALSE(PrPenLabPaymCodeHasSettings(db, "21", 1, 0));  // the kind matches, the payer not
  EXPECT_THROW(PrPenLabPaymCodeHasSettings(db, "29", 1, 0), std::exception);
  EXPECT_EQ(PrFindEmployeePenLabCodeWithSettings(db, "101", 1, 0), "");
  // Fund 1 for his extra job comes first in key order; fund 2 for no extra job wins.
  AddRow(IDTABLEPREMPLOYEEPENSIONFUND,
         {{"Employee", std::string("101")}, {"PensionFund", std::string("1")}, {"ExtraJobID", std::string("2")}});
  AddRow(IDTABLEPREMPLOYEEPENSIONFUND, {{"Employee", std::string("101")}, {"PensionFund", std::string("2")}});
  EXPECT_EQ(PrFindEmployeePenLabCodeWithSettings(db, "101", 1, 0), "22");
  EXPECT_EQ(PrFindEmployeePenLabCodeWithSettings(db, "101", 1, 1), "21");
  EXPECT_EQ(PrFindEmployeePenLabCodeWithSettings(db, "101", 2, 0), "");
  EXPECT_EQ(PrFindEmployeePenLabCodeWithSettings(db, "102", 1, 0), "");
}

TEST_F(FundsAndUnions, AUnionOfSpecialReceiversOnly) {
  TzvDefaultDatabase& db = *db_;
  EXPECT_FALSE(PrLabourUnionHeadContainsOnlySpecialReceiverLines(db, union5_));
  for (int i = 1; i <= 3; ++i) AddLine(IDTABLEPRLABOURUNIONLINE, union5_, i, "30", true);
  EXPECT_TRUE(PrLabourUnionHeadContainsOnlySpecialReceiverLines(db, union5_));
  AddLine(IDTABLEPRLABOURUNIONLINE, union5_, 4, "30", false);
  EXPECT_FALSE(PrLabourUnionHeadContainsOnlySpecialReceiverLines(db, union5_));
}

TEST_F(FundsAndUnions, ACollectorsWebServiceLogin) {
  struct Case {
    const char* User;
    const char* Password;
    const char* Message;  // "" is stored
  };
  const Case cases[] = {
      {"", "", ""},
      {"innheimta", "leyni0rd", ""},
      {" innheimta", "leyni0rd", "Notandanafn má ekki innihalda bil"},  // string fields drop trailing blanks
      {"inn heimta", "", "Notandanafn má ekki innihalda bil"},
      {"innheimta", "leyni 0rd", "Lykilorð má ekki innihalda bil"},
  };
  for (const Case& c : cases) {
    const std::string message = PostRow<_TTablePrCollectorEntity>(*db_, [&](PrCollectorEntityObject& o) {
      o.Code->SetAsString("L1");
      o.WebServiceUserName->SetAsString(c.User);
      o.WebServicePassword->SetAsString(c.Password);
    });
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << "[" << c.User << "]";
    else
      EXPECT_TRUE(Contains(message, c.Message)) << "[" << c.User << "]: " << message;
    EXPECT_EQ(message.find("leyni"), std::string::npos) << message;
  }
}

// The password is kept as typed for the collectors' client, but shown as asterisks, left out of an
// export and kept out of the change log, old value and new.
TEST_F(FundsAndUnions, ACollectorsPasswordIsNeverShownExportedOrLogged) {
  _TTablePrCollectorEntity t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Code->SetAsString("L1");
  t.Obj().WebServiceUserName->SetAsString("innheimta");
  t.Obj().WebServicePassword->SetAsString("Leyni4711");
  t.Post();
  EXPECT_EQ(t.Obj().WebServicePassword->AsString(), "Leyni4711") << "stored as typed";
  EXPECT_EQ(t.Obj().WebServicePassword->GetDisplayText().find("4711"), std::string::npos);
  TzvJsonRecordWriter writer(t);
  std::string json;
  writer.AppendRecord(json);
  EXPECT_EQ(json.find("4711"), std::string::npos) << json;
  EXPECT_EQ(json.find("WebServicePassword"), std::string::npos) << "left out: " << json;
  EXPECT_NE(json.find("innheimta"), std::string::npos) << json;
  t.Edit();
  t.Obj().WebServicePassword->SetAsString("Nytt9999");
  t.Obj().Name->SetAsString("Innheimtustofa");
  WriteChangeLogEntry(*db_, t, _cbDBAUpdate);
  t.Post();
  WriteChangeLogEntry(*db_, t, _cbDBADelete);
  _TTableGeChangeLine lines(db_.get());
  lines.Open();
  std::string log;
  for (lines.First(); !lines.Eof(); lines.Next()) log += lines.FieldByNameZv("TheMemo")->AsString();
  EXPECT_NE(log.find("Innheimtustofa"), std::string::npos) << log;
  for (const char* secret : {"4711", "9999", "WebServicePassword"}) EXPECT_EQ(log.find(secret), std::string::npos) << log;
}

}  // namespace
}  // namespace zv::testing
