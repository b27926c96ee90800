// The member a remittance-journal line names: a plain customer turned member, a new member from
// the national register (its full-width texts cut to the member's fields, its gender code read),
// and one the register lacks.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/ormember/member_from_journal.h"
#include "tables/system/public_lists.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

class ORMemberFromJournal : public test::InstallationTest {
protected:
  void AddCustomer(const std::string& number, int32_t recType) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString("Aðili");
    c.Obj().RecType->SetAsInteger(recType);
    c.Post();
  }
  // The customer-file row of the number, read afresh.
  ARCustomerObject& Row(_TTableARCustomer& c, const std::string& number) {
    c.Open();
    c.SetIndexNumber(1);
    EXPECT_TRUE(c.Findkey({Variant(number)})) << number;
    return c.Obj();
  }
};

TEST_F(ORMemberFromJournal, APlainCustomerBecomesAMemberAndAMemberIsLeftAlone) {
  const struct {
    const char* Number;
    int32_t Kind, Want;
  } cases[] = {{"0101701110", 0, 1}, {"0101701120", 3, 1}, {"0101701130", 1, 1}, {"0101701140", 2, 2}};
  for (const auto& c : cases) {
    AddCustomer(c.Number, c.Kind);
    ORCreateMemberFromJournal(*db_, c.Number);
    _TTableARCustomer t(db_.get());
    EXPECT_EQ(Row(t, c.Number).RecType->AsInteger(), c.Want) << c.Number;
  }
}

TEST_F(ORMemberFromJournal, ANewMemberTakesTheRegistersFieldsCutToHisOwn) {
  const std::string number = "0101702290";
  {
    _TTableNation n(db_.get());
    n.Open();
    n.Insert();
    n.Obj().PersIdNumber->SetAsString(number);
    n.Obj().Name->SetAsString(std::string(50, 'N'));
    n.Obj().Address->SetAsString(std::string(40, 'A'));
    n.Obj().Zipcode->SetAsString("101");
    n.Obj().Street->SetAsString(std::string(40, 'S'));
    n.Obj().House->SetAsString("1234567890");
    n.Obj().Floor->SetAsString("0201");
    n.Obj().Gender->SetAsString("2");
    n.Obj().Citizenship->SetAsString("IS");
    n.Obj().VATNumber->SetAsString("123456");
    n.Post();
  }
  db_->SetGeCtrlNumber(24733, 1);
  ORCreateMemberFromJournal(*db_, number);
  ORCreateMemberFromJournal(*db_, "0101703390");
  _TTableARCustomer t(db_.get());
  ARCustomerObject& m = Row(t, number);
  EXPECT_EQ(m.RecType->AsInteger(), 2);
  EXPECT_TRUE(m.Blocked->AsBoolean());
  EXPECT_EQ(m.Name->AsString(), std::string(30, 'N'));
  EXPECT_EQ(m.Address1->AsString(), std::string(30, 'A'));
  EXPECT_EQ(m.ZipCode->AsString(), "101");
  // Street cut to five and a blank, the house to eleven in all, a blank and the floor to sixteen.
  EXPECT_EQ(m.Address2->AsString(), "SSSSSS12345 0201");
  EXPECT_EQ(m.Gender->AsInteger(), 2);
  EXPECT_EQ(m.CountryCode->AsString(), "IS");
  EXPECT_EQ(m.VATNumber->AsString(), "123456");
  // Not in the register: a member without gender, named as missing.
  ARCustomerObject& missing = Row(t, "0101703390");
  EXPECT_EQ(missing.Name->AsString(), "Finnst ekki í þjóðskrá");
  EXPECT_EQ(missing.Gender->AsInteger(), 3);
  EXPECT_EQ(missing.RecType->AsInteger(), 2);
}

// A member number longer than the member's number field holds is refused naming the field, and no
// member is made of its first twelve digits (before, one more at every call).
TEST_F(ORMemberFromJournal, ANumberTooLongForTheFieldIsRefusedNotCut) {
  for (const std::string& number : {std::string("0101703390123"), std::string(40, '7')}) {
    SCOPED_TRACE(number);
    for (int call = 0; call < 2; ++call) {
      const std::string raised = test::RaisedMessage([&] { ORCreateMemberFromJournal(*db_, number); });
      EXPECT_NE(raised.find("Number"), std::string::npos) << raised;
      EXPECT_NE(raised.find(std::to_string(number.size()) + " stafir"), std::string::npos) << raised;
    }
    _TTableARCustomer t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    EXPECT_FALSE(t.Findkey({Variant(number.substr(0, 12))}));
  }
}

// Two journals naming one new member posted at once: he is made once, and neither user's post
// fails on the other's (the second met the register's duplicate key).
TEST_F(ORMemberFromJournal, TwoUsersNamingOneNewMemberAtOnceMakeHimOnce) {
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "made", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               together();
               ORCreateMemberFromJournal(*db, "01017099" + std::to_string(10 + round));
               return 0;
             } catch (const std::exception& e) {
               if (db->TransactionActive()) db->Rollback();
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableARCustomer c(db_.get());
             c.Open();
             int made = 0;
             for (c.First(); !c.Eof(); c.Next())
               made += _BOff_(c.Obj().Number->AsString()) == "01017099" + std::to_string(10 + round) ? 1 : 0;
             if (first == 0 && second == 0 && made == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(made) + " made";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
