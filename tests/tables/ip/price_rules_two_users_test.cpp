// Two users adding at the same moment what the rule tables hold once (a coupon code, over both
// rule tables; a quantity step of a rule), each past the validation before the other wrote: one
// row is stored and the later user meets the validation's words, never a second row.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/ip/price_rules.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

// Plays a race in rounds: two stations, each with its own connection, fill the same key, validate
// it, meet, and then post. Both validations have passed by then, so it is the post that has to
// stop the second row. The cases are data: Make creates a station's table, Fill gives the round
// its key, Refusal is the text the loser must meet, and Stored counts what was written. The check
// after a round wants one success, one refusal and one row.
class PriceRulesTwoUsers : public PricingTest {};

struct TOnceCase {
  const char* What;
  // Station `station`'s table: a case may give the two stations different tables.
  std::function<std::unique_ptr<TzvTable>(TzvDatabase*, int station)> Make;
  // The round has to be part of the key, otherwise a row left by an earlier round would be refused
  // at validation, before the race begins.
  std::function<void(TzvTable&, int round)> Fill;
  const char* Refusal;
  // The rows of the round, counted over the tables the stations wrote to.
  std::function<int(TzvDefaultDatabase&, int round)> Stored;
};

// Case and round both go into the code, so cases cannot collide: round 3 gives KÓÐI0-3 in case 0
// and KÓÐI1-3 in case 1.
std::string CouponOf(int c, int round) { return "KÓÐI" + std::to_string(c) + "-" + std::to_string(round); }

// Fields are reached by name because both rule tables arrive here as a plain TzvTable.
void Coupon(TzvTable& t, const std::string& code) {
  t.FieldByNameZv("CustomerPriceType")->SetAsInteger(2);
  t.FieldByNameZv("CouponCode")->SetAsString(code);
  t.FieldByNameZv("Item")->SetAsString("*");
  t.FieldByNameZv("ToDate")->SetAsDate(MachineDate());
}

template <class T>
int CountWhere(TzvDefaultDatabase& db, const std::function<bool(TzvTable&)>& counts) {
  T t(&db);
  t.Open();
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) n += counts(t) ? 1 : 0;
  return n;
}

// The sum runs over both tables: a code stored once in each gives 2, where a count of one table
// would see 1 and miss the duplicate.
int CouponsStored(TzvDefaultDatabase& db, const std::string& code) {
  auto counts = [&](TzvTable& t) { return t.FieldByNameZv("CouponCode")->AsString() == code; };
  return CountWhere<_TTableInPriceDiscount>(db, counts) + CountWhere<_TTableInSpecialPrice>(db, counts);
}

TEST_F(PriceRulesTwoUsers, WhatTheRulesHoldOnceIsStoredOnceAndTheOtherRefusedInWords) {
  const TOnceCase cases[] = {
      {"one coupon code in two discount rules",
       [](TzvDatabase* d, int) -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableInPriceDiscount>(d); },
       [](TzvTable& t, int round) { Coupon(t, CouponOf(0, round)); }, "er nú til",
       [](TzvDefaultDatabase& db, int round) { return CouponsStored(db, CouponOf(0, round)); }},
      {"one coupon code in a discount rule and a special price",
       [](TzvDatabase* d, int station) -> std::unique_ptr<TzvTable> {
         // With the stations on different tables, the rule being raced for spans two tables and
         // cannot be seen from the rows of one.
         if (station == 0) return std::make_unique<_TTableInPriceDiscount>(d);
         return std::make_unique<_TTableInSpecialPrice>(d);
       },
       [](TzvTable& t, int round) { Coupon(t, CouponOf(1, round)); }, "er nú til",
       [](TzvDefaultDatabase& db, int round) { return CouponsStored(db, CouponOf(1, round)); }},
      {"one quantity step of a rule twice",
       [](TzvDatabase* d, int) -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableInQuantityDiscount>(d); },
       [](TzvTable& t, int round) {
         t.FieldByNameZv("TypeOfQuantityDiscount")->SetAsInteger(1);
         // The rule number is the round's own, 7003 in round 3, so Stored can count by that number
         // alone.
         t.FieldByNameZv("DiscountSpecialPriceId")->SetAsInteger(7000 + round);
         t.FieldByNameZv("Quantity")->SetAsFloat(10);
         t.FieldByNameZv("Discount")->SetAsFloat(80);
       },
       "Það er nú þegar til færsla með magninu",
       [](TzvDefaultDatabase& db, int round) {
         return CountWhere<_TTableInQuantityDiscount>(db, [round](TzvTable& t) {
           return t.FieldByNameZv("DiscountSpecialPriceId")->AsInteger() == 7000 + round;
         });
       }},
  };
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    const TOnceCase& k = cases[c];
    SCOPED_TRACE(k.What);
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("case" + std::to_string(c)), TwoUserRounds(),
        {.Prepare = nullptr,
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               // The connection is made outside the try because the catch still needs it to judge
               // the refusal.
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 std::unique_ptr<TzvTable> t = k.Make(db.get(), station);
                 t->Open();
                 t->Insert();
                 k.Fill(*t, round);
                 t->Validate(nullptr);
                 // Both stations must have validated before either posts. Placed ahead of
                 // Validate, the later station could be refused there and the post would go
                 // untested.
                 together();
                 t->Post();
                 return 0;
               } catch (const std::exception& e) {
                 return StationRefusal(*db, e, k.Refusal, station, round);
               }
             },
         .Check =
             [&](int round, int first, int second) {
               return OneTakenOneRefused(first, second, k.Stored(*db_, round), 1);
             }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing
