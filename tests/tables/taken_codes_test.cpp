// Two users storing one code of a register at once, each after the record passed its validation:
// one is let through, by the record manager's unique key or by the rule looked at again under a
// lock of the code, and the other meets the validation's own words for a code that is taken, never
// the key's bare status. Registers of several modules, a new row and a row renamed to the code, in
// a table of cases; and the one-per rules of the whole-installation check so walked.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/ar/cr_prospect.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tables/ge/employee.h"
#include "tables/ge/ge_groups.h"
#include "tables/gl/gl_account.h"
#include "tables/in/item_groups.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

class TakenCodes : public test::InstallationTest {
protected:
  int32_t Hotel(const char* number) {
    _TTableEMResourceGroupOwner t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("Number")->SetAsString(number);
    t.FieldByNameZv("Name")->SetAsString(number);
    t.FieldByNameZv("OwnerType")->SetAsInteger(kEMOwnerTypeHotel);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  void RoomType(const char* id, int32_t hotel) {
    _TTableEMResourceGroup t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("GroupId")->SetAsString(id);
    t.FieldByNameZv("Description")->SetAsString(id);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel);
    t.FieldByNameZv("ResourceType")->SetAsInteger(kEMResourceTypeHotelRoom);
    t.Post();
  }
  struct Case {
    const char* What;
    const char* Field;  // the field that holds the code
    std::function<std::unique_ptr<TzvTable>(TzvDatabase*)> Make;
    std::function<void(int round)> Prepare;  // in this process, before the round; may be empty
    // Starts the station's record: a new one holding `code`, or its own stored one renamed to it.
    std::function<void(TzvTable&, const std::string& code, int round, int station)> Start;
    std::function<std::string(const std::string& code)> Words;
  };
  // Two stations store the case's code at once, round after round, in a folder of the case's
  // number: one is let through and the other meets the rule's words.
  void Walk(const Case& c, int caseNumber) {
    SCOPED_TRACE(c.What);
    const std::string prefix = "K" + std::to_string(caseNumber) + "R";
    auto codeOf = [&](int round) { return prefix + std::to_string(round); };
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("case" + std::to_string(caseNumber)), TwoUserRounds(),
        {.Prepare = c.Prepare,
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
               const std::unique_ptr<TzvTable> t = c.Make(db.get());
               t->Open();
               const std::string code = codeOf(round);
               try {
                 c.Start(*t, code, round, station);
                 // As a user's screen does: the rules first, the other station not there yet.
                 t->Validate(nullptr);
               } catch (const std::exception& e) {
                 std::fprintf(stderr, "station %d before the write: %s\n", station, e.what());
                 return 4;
               }
               together();
               try {
                 t->Post();
               } catch (const Exception& e) {
                 // The rule's words, as the validation raises them, never the key's status.
                 if (e.Message.find(c.Words(code)) != std::string::npos &&
                     e.Message.find("DUPLICATE KEY") == std::string::npos)
                   return 1;
                 std::fprintf(stderr, "station %d: %s\n", station, e.Message.c_str());
                 return 3;
               }
               return 0;
             },
         .Check = [&](int round, int first, int second) {
           const std::unique_ptr<TzvTable> t = c.Make(db_.get());
           t->Open();
           int stored = 0;
           for (t->First(); !t->Eof(); t->Next())
             stored += _BOff_(t->FieldByNameZv(c.Field)->AsString()) == codeOf(round);
           return OneTakenOneRefused(first, second, stored, 1);
         }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
  void Account(const std::string& number) {
    _TTableGLAccount t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString("Lykill " + number);
    t.Post();
  }
};

TEST_F(TakenCodes, TwoUsersStoringOneCodeAtOnceStoreItOnceAndTheOtherMeetsTheRule) {
  const int32_t hotel = Hotel("HT1");
  RoomType("DBL", hotel);
  auto insert = [](std::function<void(TzvTable&, const std::string&, int station)> fill) {
    return [fill](TzvTable& t, const std::string& code, int, int station) {
      t.Insert();
      fill(t, code, station);
    };
  };
  auto fixed = [](const char* words) { return [words](const std::string&) { return std::string(words); }; };
  const Case cases[] = {
      {"a room type of a hotel", "GroupId",
       [](TzvDatabase* db) {
         auto t = std::make_unique<_TTableEMResourceGroup>(db);
         t->BookingType = kEMKindHotel;
         return t;
       },
       nullptr,
       insert([hotel](TzvTable& t, const std::string& code, int station) {
         t.FieldByNameZv("GroupId")->SetAsString(code);
         t.FieldByNameZv("Description")->SetAsString("Tegund " + std::to_string(station));
         t.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel);
         t.FieldByNameZv("ResourceType")->SetAsInteger(kEMResourceTypeHotelRoom);
       }),
       fixed("Þegar er til herbergjategund með þessu númeri.")},
      {"a room number of a hotel", "Number",
       [](TzvDatabase* db) { return std::make_unique<_TTableEMResource>(db); }, nullptr,
       insert([hotel](TzvTable& t, const std::string& code, int) {
         t.FieldByNameZv("Number")->SetAsString(code);
         t.FieldByNameZv("Group")->SetAsString("DBL");
         t.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel);
       }),
       fixed("Þegar er til herbergi með þessu númeri.")},
      {"a ledger account", "Number", [](TzvDatabase* db) { return std::make_unique<_TTableGLAccount>(db); },
       nullptr,
       insert([](TzvTable& t, const std::string& code, int station) {
         t.FieldByNameZv("Number")->SetAsString(code);
         t.FieldByNameZv("Name")->SetAsString("Lykill " + std::to_string(station));
       }),
       [](const std::string& code) { return "Bókhaldslykillinn " + code + " er til"; }},
      {"a ledger account renamed", "Number", [](TzvDatabase* db) { return std::make_unique<_TTableGLAccount>(db); },
       [this](int round) {
         for (int station = 0; station < 2; ++station)
           Account("E" + std::to_string(round) + std::to_string(station));
       },
       [](TzvTable& t, const std::string& code, int round, int station) {
         t.SetIndexNumber(_TTableGLAccount::kByNumber);
         if (!t.Findkey({Variant("E" + std::to_string(round) + std::to_string(station))}))
           throw Exception("the station's account is not there");
         t.Edit();
         t.FieldByNameZv("Number")->SetAsString(code);
       },
       [](const std::string& code) { return "Bókhaldslykillinn " + code + " er til"; }},
      {"a room option", "OptionName", [](TzvDatabase* db) { return std::make_unique<_TTableEMResourceOptions>(db); },
       nullptr,
       insert([](TzvTable& t, const std::string& code, int) { t.FieldByNameZv("OptionName")->SetAsString(code); }),
       [](const std::string& code) { return "Valmöguleikinn " + code + " er nú þegar til"; }},
      {"an employee", "Number", [](TzvDatabase* db) { return std::make_unique<_TTableGeEmpl>(db); }, nullptr,
       insert([](TzvTable& t, const std::string& code, int station) {
         t.FieldByNameZv("Number")->SetAsString(code);
         t.FieldByNameZv("Name")->SetAsString("Starfsmaður " + std::to_string(station));
       }),
       [](const std::string& code) { return "Starfsmaður með auðkenni " + code + " er þegar til"; }},
  };
  int caseNumber = 0;
  for (const Case& c : cases) Walk(c, ++caseNumber);
}


// The one-per rules the whole-installation check holds that a register's own post keeps, walked by
// two stations making one key at once: a group code of a type, an item group and a prospect's
// number. The others are walked where their makers are: a notification of a type and a
// subscription (GeTwoUsers.OneRowPerThingHoldsWhenTwoWriteAtOnce), a group code made by the
// recurring orders (SoDocumentServicesTest), a serial number (SerialWorld), an item's unit link
// (Units), a customs declaration's and an export declaration's misc entries (PoCustomsTest). Each
// run of rounds ends with the check itself.
TEST_F(TakenCodes, TheOnePerRulesOfTheInstallationCheckHoldWhenTwoMakeOneKeyAtOnce) {
  auto insert = [](std::function<void(TzvTable&, const std::string&, int station)> fill) {
    return [fill](TzvTable& t, const std::string& code, int, int station) {
      t.Insert();
      fill(t, code, station);
    };
  };
  const Case cases[] = {
      {"a group code of a type", "Group", [](TzvDatabase* db) { return std::make_unique<_TTableGeGroups>(db); },
       nullptr,
       insert([](TzvTable& t, const std::string& code, int station) {
         t.FieldByNameZv("GroupType")->SetAsInteger(10);
         t.FieldByNameZv("Group")->SetAsString(code);
         t.FieldByNameZv("Description")->SetAsString("Hópur " + std::to_string(station));
       }),
       [](const std::string&) { return std::string("Þegar er til færsla með þessu gildi!"); }},
      {"an item group", "GroupId", [](TzvDatabase* db) { return std::make_unique<_TTableInGroup>(db); }, nullptr,
       insert([](TzvTable& t, const std::string& code, int station) {
         t.FieldByNameZv("GroupId")->SetAsString(code);
         t.FieldByNameZv("Description")->SetAsString("Flokkur " + std::to_string(station));
       }),
       [](const std::string&) { return std::string("er þegar til í"); }},
      {"a prospect's number", "IdNumber", [](TzvDatabase* db) { return std::make_unique<_TTableCRProspect>(db); },
       nullptr,
       insert([](TzvTable& t, const std::string& code, int station) {
         t.FieldByNameZv("IdNumber")->SetAsString(code);
         t.FieldByNameZv("FullName")->SetAsString("Mögulegur " + std::to_string(station));
       }),
       [](const std::string&) { return std::string("Þegar er til mögulegur viðskiptavinur með þessu númeri."); }},
  };
  int caseNumber = 100;
  for (const Case& c : cases) Walk(c, ++caseNumber);
}

}  // namespace
}  // namespace zv::testing
