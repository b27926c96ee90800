// Cash registers and their workstations: their rules, the register of this computer and the cash
// customer a new sales head takes from it.
#include "tables/so/so_registers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/so/so_head.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv {
namespace {

// Runs the register and workstation rules against the fixture's database. PostRow takes a row
// through insert or edit, filling, Validate and Post, and turns a database refusal into text that
// the tests compare with the expected words. AddRegister and AddComputer build on it to lay down
// the rows from which the last test looks up this computer's register and its cash customer. That
// test also depends on two environment variables and on the setting below, which it switches as it
// goes.
constexpr int32_t kSettingRetailUnit = 13;  // SO-USERETAILUNIT

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
public:
  // The old value is copied into a string before setenv runs, because the pointer getenv returns
  // may no longer hold once the variable is changed.
  ScopedEnv(const char* name, const char* value) : fName(name) {
    if (const char* old = std::getenv(name)) fOld = old;
    ::setenv(name, value, 1);
  }
  // A variable that did not exist before is removed again, not left behind as an empty one.
  ~ScopedEnv() {
    if (fOld) ::setenv(fName, fOld->c_str(), 1);
    else ::unsetenv(fName);
  }

private:
  // Held as a pointer, not copied, so the name has to outlive the object; the callers pass
  // literals.
  const char* fName;
  // Empty optional means the variable was not set, which differs from set to an empty text.
  std::optional<std::string> fOld;
};

class SoRegistersTest : public test::InstallationTest {
protected:
  // The base SetUp has to come first, since db_ is used right after it. Customer "9000" is the one
  // the registers below may name as their cash customer.
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableARCustomer customers(db_.get());
    customers.Open();
    customers.Insert();
    customers.Obj().Number->SetAsString("9000");
    customers.Post();
  }
  // Validates and posts a row; answers the validation message, empty when it was stored.
  template <class T, class Fill>
  std::string PostRow(T& t, bool insert, Fill fill) {
    // Edit works on the row the table stands on, so a caller passing false must have placed it
    // there first.
    insert ? t.Insert() : t.Edit();
    fill(t.Obj());
    // Validate and Post share one try, so a refusal from either comes back as text. Exceptions of
    // other types pass through to the test.
    try {
      t.Validate(nullptr);
      t.Post();
      return {};
    } catch (const EzvDatabaseError& e) {
      // Ends the insert or edit that was refused, so the same table can take the next row.
      t.Cancel();
      return e.what();
    }
  }
  // ASSERT_EQ in a helper leaves the helper and not the test, so after a failure here the calling
  // test still runs on.
  void AddRegister(const char* id, const char* customer) {
    _TTableSORegister registers(db_.get());
    registers.Open();
    ASSERT_EQ(PostRow(registers, true, [&](SORegisterObject& o) {
                o.RegisterId->SetAsString(id);
                o.RegisterName->SetAsString(std::string("Kassi ") + id);
                o.CashPayCustomer->SetAsString(customer);
              }),
              "");
  }
  // The register id need not belong to a stored register: the last test stores "KASSI2" in
  // register "7", which it never adds.
  void AddComputer(const char* name, const char* registerId) {
    _TTableSOComputersInRegister computers(db_.get());
    computers.Open();
    ASSERT_EQ(PostRow(computers, true, [&](SOComputersInRegisterObject& o) {
                o.ComputerName->SetAsString(name);
                o.RegisterId->SetAsString(registerId);
              }),
              "");
  }
};

bool Mentions(const std::string& message, const char* part) { return message.find(part) != std::string::npos; }

TEST_F(SoRegistersTest, RulesOfARegister) {
  struct Case {
    const char* Id;
    const char* Name;
    const char* Customer;
    const char* Message;  // nullptr: stored
  };
  // The cases share one table and run in order. Id "1" is refused twice and then stored, so a
  // refused row must leave nothing behind. A name of one blank counts as missing, while an empty
  // customer is allowed.
  const Case cases[] = {
      {"", "Kassi", "", "Nauðsynlegt að fylla út auðkenni kassa."},
      {"1", " ", "", "Nauðsynlegt að fylla út heiti kassa."},
      {"1", "Kassi", "8888", "Skuldunautur \"8888\" ekki til."},
      {"1", "Kassi", "9000", nullptr},
      {"2", "Kassi tvö", "", nullptr},
  };
  _TTableSORegister registers(db_.get());
  registers.Open();
  for (const Case& c : cases) {
    const std::string message = PostRow(registers, true, [&](SORegisterObject& o) {
      o.RegisterId->SetAsString(c.Id);
      o.RegisterName->SetAsString(c.Name);
      o.CashPayCustomer->SetAsString(c.Customer);
    });
    if (c.Message == nullptr)
      EXPECT_EQ(message, "") << c.Id;
    else
      EXPECT_TRUE(Mentions(message, c.Message)) << c.Id << ": " << message;
  }
  EXPECT_EQ(RegisterName(*db_, "2"), "Kassi tvö");
  // No register "3" was added; an unknown id gives an empty name, not an exception.
  EXPECT_EQ(RegisterName(*db_, "3"), "");
  EXPECT_EQ(SORegisterCashPayCustomer(*db_, "1"), "9000");
  EXPECT_EQ(SORegisterCashPayCustomer(*db_, "2"), "");
}

// A stored workstation can be edited; a second one of its name cannot be stored.
TEST_F(SoRegistersTest, RulesOfAWorkstation) {
  _TTableSOComputersInRegister computers(db_.get());
  computers.Open();
  auto add = [&](const char* name, const char* registerId) {
    return PostRow(computers, true, [&](SOComputersInRegisterObject& o) {
      o.ComputerName->SetAsString(name);
      o.RegisterId->SetAsString(registerId);
    });
  };
  EXPECT_TRUE(Mentions(add(" ", "1"), "slá verður inn heiti útstöðvar (tölva)"));
  EXPECT_TRUE(Mentions(add("KASSI1", ""), "slá verður inn auðkenni kassa"));
  EXPECT_EQ(add("KASSI1", "1"), "");
  // Edits "KASSI1", posted just before. The check for a name already taken must not count the row
  // being edited.
  EXPECT_EQ(PostRow(computers, false, [](SOComputersInRegisterObject& o) { o.AlwaysPrintInvoice->SetAsBoolean(true); }),
            "");
  // Another register and small letters are still refused: the name alone decides, without regard
  // to case.
  EXPECT_TRUE(Mentions(add("kassi1", "2"), "Þegar til Tölva með sama nafn"));
  EXPECT_FALSE(computers.Obj().RegisterId->VisibleSystemState());
}

// Two users adding one workstation at the same moment: one is stored, the other meets the rule's
// words, never the record manager's duplicate key.
TEST_F(SoRegistersTest, OneWorkstationAddedTwiceAtOnceIsStoredOnceAndRefusedInWords) {
  using namespace zv::testing;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "computers", TwoUserRounds(1),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station works through a connection of its own, as two users would.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableSOComputersInRegister computers(db.get());
             computers.Open();
             computers.Insert();
             // The round number keeps the rounds apart: a name stored in one does not collide with
             // the next.
             computers.Obj().ComputerName->SetAsString("STOD" + std::to_string(round));
             computers.Obj().RegisterId->SetAsString(station == 0 ? "1" : "2");
             try {
               computers.Validate(nullptr);
               // Stands between Validate and Post so that both stations have passed the rule
               // before either row is stored; the collision then has to be met in Post.
               together();
               computers.Post();
               // Station results: 0 is stored, 1 is refused in the expected words, 3 is any other
               // exception, which is printed as well.
               return 0;
             } catch (const std::exception& e) {
               if (Mentions(e.what(), "Þegar til Tölva með sama nafn")) return 1;
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableSOComputersInRegister computers(db_.get());
             computers.Open();
             // Counted through the fixture's own connection, so the round is judged by what
             // reached the database and not just by what the stations reported.
             int stored = 0;
             for (computers.First(); !computers.Eof(); computers.Next())
               if (computers.Obj().ComputerName->AsString() == "STOD" + std::to_string(round)) ++stored;
             return OneTakenOneRefused(first, second, stored, 1);
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// This computer is the remote session's client "KASSI1", in register 1.
TEST_F(SoRegistersTest, TheRegisterOfThisComputerAndItsCashCustomer) {
  ScopedEnv session("SESSIONNAME", "RDP-Tcp#3");
  ScopedEnv client("CLIENTNAME", "KASSI1");
  _TTableSoHead head(db_.get());
  head.SetWorkingSalesType(0);
  db_->SetGeCtrlNumber(kSettingRetailUnit, 1);
  head.Open();
  head.Insert();
  EXPECT_EQ(head.Obj().Customer->AsString(), "");  // a workstation of no register
  head.Cancel();
  AddRegister("1", "9000");
  AddComputer("KASSI1", "1");
  AddComputer("KASSI2", "7");
  struct Case {
    int32_t RetailUnit;
    const char* Computer;
    const char* Register;
  };
  // An empty computer name stands for this computer, so {1, ""} gives "1" by way of KASSI1. ANNAR
  // is in no register and gives "". With the setting at 0 even KASSI1 gives "".
  const Case cases[] = {{1, "", "1"}, {1, "KASSI1", "1"}, {1, "KASSI2", "7"}, {1, "ANNAR", ""}, {0, "", ""}, {0, "KASSI1", ""}};
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(kSettingRetailUnit, c.RetailUnit);
    // The answer is the register's id: "1" here, although that register is named "Kassi 1".
    EXPECT_EQ(ComputerRegisterName(*db_, c.Computer), c.Register) << c.RetailUnit << " " << c.Computer;
    // The cash customer asks no retail-unit setting.
    EXPECT_EQ(SOCurrentTerminalCashPayCustomer(*db_), "9000") << c.RetailUnit;
  }
  // The loop ends with the setting at 0. Back at 1, this insert differs from the first one by the
  // register and workstation rows added in between.
  db_->SetGeCtrlNumber(kSettingRetailUnit, 1);
  head.Insert();
  EXPECT_EQ(BOff(head.Obj().Customer->AsString()), "9000");
  head.Cancel();
}

}  // namespace
}  // namespace zv
