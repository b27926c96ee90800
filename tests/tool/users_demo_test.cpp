// The demo's users and staff end to end, as a new user meets them: the maintenance tool exports
// the users and their API keys with every secret masked; a grouped user opening the customer table
// in the interactive program does not see the field his group's right hides; an employee a
// salesperson names cannot be deleted, one without such rows goes with his contact and memo; and
// neither the administrator nor a user with an API key can be deleted.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/message_boxes.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/employee.h"
#include "tables/ge/memo_services.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/system/users.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/tool/tool_run.h"
#include "tools/install/demo/ge/users_and_staff.h"

namespace zv {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class UsersDemo : public test::InstallationTest {
protected:
  UsersDemo() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(UsersDemo, TheToolExportsUsersAndKeysMasked) {
  const std::string folder = dir_.string() + "/";
  test::PlaceTool(folder);
  // The secrets as stored, which no export may show.
  TzvTable& keys = db_->SharedTable(IDTABLEUSERAPIKEYS);
  keys.First();
  ASSERT_FALSE(keys.Eof());
  const std::string key = keys.FieldByNameZv("ApiKey")->AsString();
  db_->GetUser("gudrun");
  const std::string password = db_->SharedTable(IDTABLEUSERS).FieldByNameZv("Password")->AsString();
  ASSERT_FALSE(password.empty());
  for (const char* table : {"USERS", "UAPIKEYS"}) {
    test::ToolResult r = test::RunTool(folder, {"-System", "-Table", table, "-To", folder + "out.json"});
    EXPECT_EQ(r.ExitCode, 0) << table;
    const std::string json = ReadFile(folder + table + ".DAT_out.json");
    EXPECT_NE(json.find("\"**********\""), std::string::npos) << json;
    EXPECT_EQ(json.find(key), std::string::npos) << table;
    EXPECT_EQ(json.find(password), std::string::npos) << table;
  }
  EXPECT_NE(ReadFile(folder + "USERS.DAT_out.json").find("\"UserId\":\"vefur\""), std::string::npos);
}

TEST_F(UsersDemo, TheGroupedUserDoesNotSeeTheHiddenCustomerField) {
  auto visible = [&](const std::string& user) {
    std::unique_ptr<TzvDefaultDatabase> db = Connect(user);
    db->IszvProgram = true;
    _TTableARCustomer customers(db.get());
    customers.Open();
    return customers.FieldByNameZv(kDemoHiddenCustomerField)->VisibleSystemState();
  };
  EXPECT_FALSE(visible(kDemoGroupedUser));
  EXPECT_TRUE(visible("petur"));
  EXPECT_TRUE(visible("admin"));
}

TEST_F(UsersDemo, WhoAndWhatMayBeDeleted) {
  _TTableGeEmpl empl(db_.get());
  empl.Open();
  empl.SetIndexNumber(1);
  std::string text;
  // The fishing settlements paid the first four: their payment info is the first link found, and
  // keeps them until it goes.
  auto withoutPaymentInfo = [&](const char* employee) {
    ASSERT_TRUE(empl.Findkey({employee}));
    EXPECT_FALSE(empl.CanDelete(text));
    EXPECT_NE(text.find("tengist við \"Launaupplýsingar\""), std::string::npos) << text;
    _TTablePrPaymentInfoHead heads(db_.get());
    heads.Open();
    heads.SetIndexNumber(kPrPaymentInfoByEmployee);
    heads.SetRange({employee}, {employee});
    for (heads.First(); !heads.Eof(); heads.First()) heads.Delete();
    ASSERT_TRUE(empl.Findkey({employee}));
  };
  // A user is this employee, and the projects' time journal names him; the refusal names the
  // first link found.
  withoutPaymentInfo("1");
  EXPECT_FALSE(empl.CanDelete(text));
  EXPECT_NE(text.find("tengist við \"Verkdagbókarlínur\""), std::string::npos) << text;
  withoutPaymentInfo("2");  // a salesperson is
  EXPECT_FALSE(empl.CanDelete(text));
  EXPECT_NE(text.find("tengist við \"Sölumenn\""), std::string::npos) << text;
  withoutPaymentInfo("4");
  const int32_t recordId = empl.Obj().RecordId->AsInteger();
  ASSERT_TRUE(HasGeMemo(*db_, IDTABLEGEEMPLOYEES, recordId, 100, 100));
  ASSERT_TRUE(empl.CanDelete(text)) << text;
  empl.Delete();
  EXPECT_FALSE(empl.Findkey({"4"}));
  EXPECT_FALSE(HasGeMemo(*db_, IDTABLEGEEMPLOYEES, recordId, 100, 100));
  TzvTable& contacts = db_->SharedTable(IDTABLEGEEMPLOYEESCONTACTS);
  contacts.SetIndexNumber(1);
  contacts.SetRange({"4"}, {"4"});
  contacts.First();
  EXPECT_TRUE(contacts.Eof());
  contacts.CancelRange();

  IsRunInControlCenterService = true;
  OnRunMsgDialog = [](const std::string&, TMsgDlgType) {};
  _TTableUsers users(db_.get());
  users.Open();
  users.SetIndexNumber(1);
  for (const char* id : {"admin", "vefur"}) {
    ASSERT_TRUE(users.Findkey({id}));
    EXPECT_FALSE(users.CanDelete(text)) << id;
  }
  OnRunMsgDialog = nullptr;
  IsRunInControlCenterService = false;
}

}  // namespace
}  // namespace zv
