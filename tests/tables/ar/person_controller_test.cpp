// The person controller: prospects and customers written into the persons register, the fill of
// the register from either file, and the copies that refuse a person table of the wrong type.
#include "tables/ar/person_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_prospect.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/person_copies.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// Checks how the controller carries prospects and customers into the persons register, where a
// person is identified by type and number together. A customer can stand there under several
// types, so the tests compare the whole set of types stored for a number. Source rows are written
// first, then the controller runs on the same database, and the result is read through a newly
// opened person table. The last test runs the controller from two connections at once, and the
// refusal test calls the copy functions directly, without a controller.
class PersonController : public CompanyTest {
protected:
  void AddCustomer(const std::string& number, int32_t recType, const std::string& name) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString(name);
    c.Obj().RecType->SetAsInteger(recType);
    c.Post();
  }
  // Gives one entry per person row, so a duplicated person shows as a repeated type and an unknown
  // number as an empty list. Sorting keeps the comparisons free of the order in which rows were
  // stored.
  std::vector<int32_t> TypesOf(const std::string& number) {
    _TTableGePerson p(db_.get());
    p.Open();
    p.SetIndexNumber(2);
    p.SetRange({Variant(number)}, {Variant(number)});
    std::vector<int32_t> types;
    for (p.First(); !p.Eof(); p.Next()) types.push_back(p.Obj().PersonType->AsInteger());
    std::sort(types.begin(), types.end());
    return types;
  }
};

TEST_F(PersonController, AProspectIsInsertedThenUpdatedUnlessItIsOlder) {
  _TTableCRProspect prospects(db_.get());
  prospects.Open();
  prospects.SetLinkToGePerson(true);  // its own post writes nothing to the register here
  prospects.Insert();
  prospects.Obj().IdNumber->SetAsString("555");
  prospects.Obj().FullName->SetAsString("Fyrsta nafn");
  prospects.Post();
  TPersonController controller(db_.get());
  EXPECT_EQ(controller.InsertUpdatePerson(prospects), _DBInsert);
  EXPECT_EQ(controller.CRProspectCount(), 1);

  // The row is changed after the prospect was: the older prospect leaves it as it is.
  {
    _TTableGePerson p(db_.get());
    p.Open();
    p.SetIndexNumber(1);
    // Index 1 is keyed by person type and number, and a prospect's person has type 0.
    ASSERT_TRUE(p.Findkey({Variant(0), Variant("555")}));
    p.Edit();
    p.Obj().Tag->SetAsString("nýrra");
    p.Post();
  }
  prospects.Edit();
  prospects.Obj().FullName->SetAsString("Annað nafn");  // not posted: still the old stamp
  // The controller reads the prospect's row buffer, so "Annað nafn" would reach the register if it
  // wrote. The answer is still _DBUpdate: it tells that the person was found, not that it was
  // changed.
  EXPECT_EQ(controller.InsertUpdatePerson(prospects), _DBUpdate);
  prospects.Cancel();
  _TTableGePerson p(db_.get());
  p.Open();
  p.SetIndexNumber(1);
  ASSERT_TRUE(p.Findkey({Variant(0), Variant("555")}));
  EXPECT_EQ(p.Obj().FullName->AsString(), "Fyrsta nafn");
}

TEST_F(PersonController, TheRegisterIsFilledFromTheCustomerFile) {
  AddCustomer("4001", _cbCRTCustomAndMember, "Bæði");
  AddCustomer("4002", _cbCRTBeneficiary, "Styrkþegi");
  AddCustomer("4003", _cbCRTCustomer, "Viðskiptavinur");
  TPersonController controller(db_.get());
  std::vector<std::string> seen;
  // The callback runs once per customer, with 1 as its count each time, even for 4001, which
  // becomes two persons.
  const int32_t count = controller.CreatePersonsFromCustomers(
      [&](const std::string& message, const std::string&, const std::string&, int32_t processed) {
        EXPECT_EQ(processed, 1);
        seen.push_back(message);
      });
  // Three customers make four persons: 4001 is both customer and member and gives types 1 and 11,
  // 4002 gives 7 and 4003 gives 1.
  EXPECT_EQ(count, 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"4001", "4002", "4003"}));
  EXPECT_EQ(TypesOf("4001"), (std::vector<int32_t>{1, 11}));
  EXPECT_EQ(TypesOf("4002"), (std::vector<int32_t>{7}));
  EXPECT_EQ(TypesOf("4003"), (std::vector<int32_t>{1}));
  _TTableARCustomer c(db_.get());
  c.Open();
  c.SetIndexNumber(1);
  ASSERT_TRUE(c.Findkey({Variant("4001")}));
  EXPECT_EQ(c.Obj().RecType->AsInteger(), _cbCRTCustomAndMember) << "the customer is not changed";
}

TEST_F(PersonController, WritingThroughAPersonTableOfTheWrongTypeIsRefused) {
  _TTableGePerson person(db_.get());
  // Type 6 is one that none of the three copies accepts.
  person.SetPersonType(6);
  person.Open();
  _TTableARCustomer customers(db_.get());
  customers.Open();
  _TTableCRProspect prospects(db_.get());
  prospects.Open();
  struct Case {
    std::function<void()> Call;
    const char* Message;
  } cases[] = {
      {[&] { UpdateCustomer(person, customers); }, "Vitlaus týpa í TPersonController.UpdateCustomer"},
      {[&] { UpdateCustomerAddress(person, customers); }, "Vitlaus týpa í TPersonController.UpdateCustomer"},
      {[&] { UpdateProspect(person, prospects); }, "Vitlaus týpa í TPersonController.UpdateProspect"},
  };
  // The address copy reports under UpdateCustomer's name too, so its expected text equals the
  // first case's.
  for (const Case& c : cases) {
    try {
      c.Call();
      ADD_FAILURE() << c.Message;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
  }
  // Both targets are still browsing, so the refusal comes before any edit or insert is begun and
  // leaves nothing to cancel.
  EXPECT_EQ(customers.State(), dsBrowse);
  EXPECT_EQ(prospects.State(), dsBrowse);
}


// Two users writing one customer into the persons register at once: one person of the type and
// number (before, both found none and each made one).
TEST_F(PersonController, TwoUsersWritingOneCustomerAtOnceMakeOnePerson) {
  // Each round has a customer of its own (round 0 is 4100, round 1 is 4101), so persons left by
  // earlier rounds cannot affect the count.
  auto number = [](int round) { return std::to_string(4100 + round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "persons", TwoUserRounds(),
      {.Prepare = [&](int round) { AddCustomer(number(round), _cbCRTCustomer, "Jón"); },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station has its own connection and user, as two workstations would.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               TPersonController controller(db.get());
               _TTableARCustomer c(db.get());
               c.Open();
               c.SetIndexNumber(1);
               // Any answer other than 0 fails the round; 3 marks a customer the station could not
               // find.
               if (!c.Findkey({Variant(number(round))})) return 3;
               // Called after the customer is found and just before the write, so the two writes
               // meet and not the slower opening of connections and tables.
               together();
               controller.InsertUpdatePerson(c);
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             const std::vector<int32_t> types = TypesOf(number(round));
             // Both stations must succeed and leave exactly one person of type 1; a double insert
             // would give {1, 1} and fail here.
             if (first == 0 && second == 0 && types == std::vector<int32_t>{1}) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(types.size()) + " persons";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
