// Person links written and deleted through the facade, on record files made by the installation
// maker: both directions together, replaced rather than duplicated, and every delete in one
// transaction.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "facade_fixture.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "dataset/variant.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/person_link.h"
#include "tables/ge/person_links.h"
#include "foundation/text_helpers.h"
#include "tests/support/two_station_rounds.h"

namespace zv {
namespace {

// Exercises the links between persons by writing and deleting them through the facade and reading
// the rows back as a set of four-part tuples. A relation stands as two rows, one for each
// direction, so the expectations look for both. Reading goes through a table object of its own,
// while Pair and the mirror-gone case change rows directly on the shared table to set up states
// for the delete to meet. The last two tests let two users work on one person at once and judge
// the rows left behind, whichever user came last.
class PersonLinksTest : public FacadeFixture {
protected:
  using Link = std::tuple<int, std::string, int, std::string>;
  // The committed links, as a fresh table object reads them.
  std::set<Link> Links() {
    _TTableGePersonLink t(db_.get());
    t.Open();
    // A set folds rows with the same four values into one, so its size counts distinct links, not
    // rows.
    std::set<Link> out;
    // The numbers are stored right-justified.
    auto number = [](TzvField* f) { return f->AsString().substr(f->AsString().find_first_not_of(' ')); };
    // Both numbers must hold something other than blanks: for an all-blank text the search gives
    // npos and substr throws std::out_of_range.
    for (t.First(); !t.Eof(); t.Next())
      out.emplace(t.Obj().FromPersonType->AsInteger(), number(t.Obj().FromNumber),
                  t.Obj().ToPersonType->AsInteger(), number(t.Obj().ToNumber));
    return out;
  }
  // Gives the two rows of a relation their mirror ids (the second may be given a wrong one).
  void Pair(int32_t firstMirror, int32_t secondMirror, int32_t& first, int32_t& second) {
    // Takes the first two records in index 0 order, so the relation must be the only one in the
    // table. The range is dropped first because one left on the shared table could hide rows.
    _TTableGePersonLink& t = *GetGePersonLinkTable(*db_);
    t.CancelRange();
    t.SetIndexNumber(0);
    t.First();
    first = t.Obj().RecordId->AsInteger();
    t.Next();
    second = t.Obj().RecordId->AsInteger();
    // Zero means the right mirror, the other row's id. With ids 5 and 6, Pair(0, 999) writes 6
    // into row 5 and 999 into row 6.
    for (auto [id, mirror] : {std::pair{first, firstMirror ? firstMirror : second},
                              std::pair{second, secondMirror ? secondMirror : first}}) {
      // A failed ASSERT returns from Pair alone; the calling test runs on.
      ASSERT_TRUE(t.Findkey({Variant(id)}));
      t.Edit();
      t.Obj().RelationRecordId->SetAsInteger(mirror);
      t.Post();
    }
  }
};

TEST_F(PersonLinksTest, ALinkIsWrittenBothWaysAndReplacedOnRewrite) {
  TableInsertGePersonLink(*db_, 1, "100", 10, "55", {Variant("ASK1"), Variant(3.0)});
  EXPECT_EQ(Links(), (std::set<Link>{{1, "100", 10, "55"}, {10, "55", 1, "100"}}));
  {
    _TTableGePersonLink t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
      // The extra values are given by position: the first lands in ExtraLinkNumber, the second in
      // Quantity, and both directions carry them.
      EXPECT_EQ(t.Obj().ExtraLinkNumber->AsString(), "ASK1");
      EXPECT_EQ(t.Obj().Quantity->AsFloat(), 3);
    }
  }
  // Writing it again replaces both rows; a number padded differently is the same key.
  TableInsertGePersonLink(*db_, 10, "  55", 1, "100", {Variant("ASK2")});
  EXPECT_EQ(Links().size(), 2u);
  // More values than the link has fields is refused and writes nothing.
  std::vector<Variant> tooMany(40, Variant(0));
  EXPECT_THROW(TableInsertGePersonLink(*db_, 1, "200", 10, "56", tooMany), Exception);
  EXPECT_EQ(Links().size(), 2u);
}

TEST_F(PersonLinksTest, DeletingAPersonRemovesItsLinksFromBothSides) {
  TableInsertGePersonLink(*db_, 1, "100", 10, "55", {});
  TableInsertGePersonLink(*db_, 1, "100", 10, "56", {});
  TableInsertGePersonLink(*db_, 1, "200", 10, "57", {});
  // Six rows stand before this. Person 100 is in four of them, twice as From and twice as To in
  // the mirrors, which leaves the pair of 200 and 57.
  TableDeleteGePersonLink(*db_, 1, "100");
  EXPECT_EQ(Links(), (std::set<Link>{{1, "200", 10, "57"}, {10, "57", 1, "200"}}));
  TableDeleteGePersonLink(*db_, 10, "57");
  EXPECT_TRUE(Links().empty());
  TableDeleteGePersonLink(*db_, 3, "999");  // nothing to delete
}

TEST_F(PersonLinksTest, DeletingOneLinkTakesItsMirror) {
  struct Case {
    const char* name;
    bool paired;        // the rows carry each other's ids
    bool wrongMirror;   // the mirror points elsewhere
    bool mirrorGone;    // the mirror row no longer exists
    // Distinct links after the delete: 0 when both directions went, 2 when a refused delete left
    // both.
    size_t rowsLeft;
    bool raises;
  };
  const Case cases[] = {
      {"by key", false, false, false, 0, false},
      {"by relation id", true, false, false, 0, false},
      {"inconsistent relation", true, true, false, 2, true},
      {"mirror gone", true, false, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left. The inconsistent case keeps its two rows, and Pair would
    // otherwise pick those up as the first two.
    TableDeleteGePersonLink(*db_, 1, "100");
    TableInsertGePersonLink(*db_, 1, "100", 8, "300", {});
    int32_t first = 0, second = 0;
    // The wrong id goes to the second row alone; the first still points at its true mirror, so the
    // two disagree.
    if (c.paired) Pair(0, c.wrongMirror ? 999 : 0, first, second);
    // Holds the record handed to the delete. The mirror is removed through the shared table, so
    // this one stays on its row.
    _TTableGePersonLink t(db_.get());
    t.Open();
    t.SetIndexNumber(5);
    ASSERT_TRUE(t.Findkey({Variant(1), Variant("100"), Variant(8), Variant("300")}));
    if (c.mirrorGone) {
      _TTableGePersonLink& shared = *GetGePersonLinkTable(*db_);
      shared.SetIndexNumber(0);
      // The mirror is reached through the relation id, which is why the mirror-gone case must be
      // paired first.
      ASSERT_TRUE(shared.Findkey({Variant(t.Obj().RelationRecordId->AsInteger())}));
      shared.Delete();
    }
    if (c.raises) {
      try {
        TableDeleteGePersonLink(*db_, t.Obj());
        ADD_FAILURE() << "no error";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Ósamræmi á milli vísana á recordid á venslum!");
      }
    } else {
      TableDeleteGePersonLink(*db_, t.Obj());
    }
    EXPECT_EQ(Links().size(), c.rowsLeft);
  }
}


// Two users writing one link at once: each replaces what it found, so the link stands once in each
// direction, whoever wrote last.
TEST_F(PersonLinksTest, OneLinkWrittenByTwoUsersAtOnceStandsOnceEachWay) {
  const testing::TTwoUserRounds rounds = testing::RunTwoUserRounds(
      dir_ / "two", testing::TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Connection and table are opened before together(), so that opening them takes no
             // part in the contest and the writes fall close to each other.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             GetGePersonLinkTable(*db);
             together();
             try {
               TableInsertGePersonLink(*db, 1, std::to_string(100 + round), 10, "55", {Variant(station == 0 ? "A" : "B")});
               return 0;
             } catch (const std::exception& e) {
               // The exception becomes a station answer other than a plain success for Check to
               // judge, instead of leaving the station.
               return testing::StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             // A person number of its own for the round, 107 in round 7, keeps links of earlier
             // rounds out of the count.
             const std::string person = std::to_string(100 + round);
             const std::set<Link> links = Links();
             // Rows are counted one by one because the set from Links would hide a duplicate. A
             // link and its mirror give 2; the same link stored twice would give 4.
             int rows = 0;
             {
               _TTableGePersonLink t(db_.get());
               t.Open();
               for (t.First(); !t.Eof(); t.Next())
                 rows += _BOff(t.Obj().FromNumber->AsString()) == person || _BOff(t.Obj().ToNumber->AsString()) == person;
             }
             if (first == 0 && second == 0 && rows == 2 && links.count({1, person, 10, "55"}) == 1 &&
                 links.count({10, "55", 1, person}) == 1)
               return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(rows) + " rows of the link where 2 should be";
           }});
  // The message is built only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(rounds.Failures.empty()) << rounds.Failures.front();
}


// A person deleted while another user links him: the link goes whole or stays whole, never one
// direction of it.
TEST_F(PersonLinksTest, APersonDeletedWhileLinkedLeavesNoHalfLink) {
  const testing::TTwoUserRounds rounds = testing::RunTwoUserRounds(
      dir_ / "half", testing::TwoUserRounds(),
      {.Prepare = [&](int round) { TableInsertGePersonLink(*db_, 1, std::to_string(200 + round), 8, "1", {}); },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             GetGePersonLinkTable(*db);
             together();
             try {
               // Station 0 deletes the person's links while station 1 adds a new one to the same
               // person.
               if (station == 0)
                 TableDeleteGePersonLink(*db, 1, std::to_string(200 + round));
               else
                 TableInsertGePersonLink(*db, 1, std::to_string(200 + round), 10, "55", {});
               return 0;
             } catch (const std::exception& e) {
               return testing::StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             const std::string person = std::to_string(200 + round);
             const std::set<Link> links = Links();
             // Either order is right: delete then insert leaves both directions, insert then
             // delete leaves neither. One without the other is the failure looked for.
             const bool there = links.count({1, person, 10, "55"}) == 1;
             const bool mirror = links.count({10, "55", 1, person}) == 1;
             // The old link was there before both stations began, so the delete must take both its
             // rows in either order; one remaining row makes this true.
             const bool old = links.count({1, person, 8, "1"}) + links.count({8, "1", 1, person});
             if (first == 0 && second == 0 && there == mirror && !old) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) +
                    ", the new link " + (there ? "there" : "gone") + ", its mirror " + (mirror ? "there" : "gone") +
                    (old ? ", the old link left" : "");
           }});
  EXPECT_TRUE(rounds.Failures.empty()) << rounds.Failures.front();
}

}  // namespace
}  // namespace zv
