// Two users adding one code at the same moment (a fund, a fund category, a denial code, a grant of
// a fund), each past the validation before the other wrote: the code is stored once and the later
// user meets the validation's words, not the record manager's duplicate key.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/or/or_application_lines.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_grants.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

// Runs two connections against each other for every kind of code. Both fill in a new record with
// the same code and validate it while neither is stored, wait for each other, and then post. One
// Post has to succeed and the other has to fail with the words of the case, after which the stored
// rows are counted. A case supplies its table, field and refusal, and the rounds repeat this with
// a new code each time.
class ORCodesTwoUsers : public test::InstallationTest {};

// Make builds the table on the connection it is given, so each station and the final count work on
// a table of their own.
struct TCodeCase {
  const char* What;
  std::function<std::unique_ptr<TzvTable>(TzvDatabase*)> Make;
  const char* Field;
  const char* Refusal;
  // The round's other fields, and what the round starts from; none for a plain code.
  std::function<void(TzvTable&, int round)> More;
  // Runs once a round before the stations, on the fixture's database. It must build the same fund
  // code as More, "GF" and the round, or the grant would name a fund that does not exist.
  std::function<void(TzvDefaultDatabase&, int round)> Prepare;
};

TEST_F(ORCodesTwoUsers, OneCodeAddedTwiceAtOnceIsStoredOnceAndRefusedInWords) {
  const TCodeCase cases[] = {
      {"a fund", [](TzvDatabase* d) { return std::make_unique<_TTableOrFund>(d); }, "FundCode",
       "Þegar er til sjóður með þessu númeri.", nullptr, nullptr},
      {"a fund category", [](TzvDatabase* d) { return std::make_unique<_TTableOrFundGroup>(d); }, "GroupId",
       "Þegar er til sjóðsflokkur með þessu númeri.", nullptr, nullptr},
      {"a denial code", [](TzvDatabase* d) { return std::make_unique<_TTableOrGrantDenial>(d); }, "DenialCode",
       "Þegar er til kódi með þessu númeri.", nullptr, nullptr},
      {"a grant of a fund", [](TzvDatabase* d) { return std::make_unique<_TTableORGrant>(d); }, "Grant",
       "er þegar til í sjóðnum",
       [](TzvTable& t, int round) { t.FieldByNameZv("FundCode")->SetAsString("GF" + std::to_string(round)); },
       [](TzvDefaultDatabase& db, int round) {
         _TTableOrFund funds(&db);
         funds.Open();
         funds.Insert();
         funds.Obj().FundCode->SetAsString("GF" + std::to_string(round));
         funds.Obj().Name->SetAsString("Styrktarsjóður");
         funds.Post();
       }},
  };
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    const TCodeCase& k = cases[c];
    SCOPED_TRACE(k.What);
    // Case 3 in round 2 gives "K32", so each round of a case tries a code not stored by the one
    // before.
    auto code = [c](int round) { return "K" + std::to_string(c) + std::to_string(round); };
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("case" + std::to_string(c)), TwoUserRounds(),
        {.Prepare =
             [&](int round) {
               // A nullptr in the case makes an empty function, and calling that would throw. More
               // is tested the same way.
               if (k.Prepare) k.Prepare(*db_, round);
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               // Each station has its own connection and user, so neither sees the other's
               // unposted record.
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 std::unique_ptr<TzvTable> t = k.Make(db.get());
                 t->Open();
                 t->Insert();
                 if (k.More) k.More(*t, round);
                 t->FieldByNameZv(k.Field)->SetAsString(code(round));
                 // Has to pass at both stations. A refusal here would come before the two meet,
                 // and Post would not be tried.
                 t->Validate(nullptr);
                 // Holds each station until both have validated, so the code is still free in both
                 // their eyes when they post.
                 together();
                 t->Post();
                 // 0 tells Check that this station's record was stored; the other result comes
                 // from the refusal below.
                 return 0;
               } catch (const std::exception& e) {
                 return StationRefusal(*db, e, k.Refusal, station, round);
               }
             },
         .Check =
             [&](int round, int first, int second) {
               std::unique_ptr<TzvTable> t = k.Make(db_.get());
               // Counts on the fixture's connection, not on either station's, so only what was
               // really stored is seen.
               const int stored = CountStored(*t, [&](TzvTable& row) {
                 return row.FieldByNameZv(k.Field)->AsString().find(code(round)) != std::string::npos;
               });
               return OneTakenOneRefused(first, second, stored, 1);
             }});
    // Every round must hold, since a single one where both or neither got through breaks the rule.
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing
