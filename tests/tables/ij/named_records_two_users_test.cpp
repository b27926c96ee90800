// Two users whose transactions post rows naming the same records: rows only name an item or a
// warehouse, and keep them from going (their delete waits for the rows' commit), so neither user
// waits for the other, whatever order their rows name them in.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/zv_field.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ij/journal_world.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

class NamedRecordsTwoUsers : public JournalWorld {};

struct TOrderCase {
  const char* Name;
  const char* Warehouses[2];  // each station's journal's and lines' warehouse
};

// Each user, in one transaction, adds to a journal of his own a line of V1 and then a line of V2,
// the other V2 then V1, both waiting after their first line until the other has his: before, each
// held the item of his first line to his transaction's end, and the second line of one waited for
// the other's in a circle (refused to one of them) or, in one warehouse, the first line of one
// waited for the other's whole transaction.
TEST_F(NamedRecordsTwoUsers, RowsNamingTheSameItemsInOppositeOrdersDoNotWaitForEachOther) {
  using namespace testing_company;
  const TOrderCase cases[] = {
      {"each in a warehouse of his own", {"BG1", "BG2"}},
      {"both in one warehouse", {"BG1", "BG1"}},
  };
  for (const TOrderCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::filesystem::path dir = dir_ / c.Name;
    int32_t heads[2] = {0, 0};
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir, TwoUserRounds(),
        {.Prepare =
             [&](int) {
               _TTableInJournalHead head(db_.get());
               head.Open();
               for (int station = 0; station < 2; ++station)
                 heads[station] = AddHead(head, _cbInventory, [&](InJournalHeadObject& h) {
                   h.Warehouse->SetAsString(c.Warehouses[station]);
                 });
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               _TTableInJournalHead head(db.get());
               _TTableInJournalLine lines(db.get());
               head.Open();
               lines.Open();
               lines.ActiveMaster(&head);
               if (!head.Findkey({Variant(heads[station])})) return 4;
               const std::filesystem::path meet = dir / ("round" + std::to_string(round));
               auto has = [&](int who) { return meet / ("station" + std::to_string(who) + ".first"); };
               const char* items[2][2] = {{"V1", "V2"}, {"V2", "V1"}};
               auto add = [&](const char* item) {
                 AddLine(lines, 1, [&](InJournalLineObject& l) {
                   l.ItemCode->SetAsString(item);
                   l.Warehouse->SetAsString(c.Warehouses[station]);
                 });
               };
               together();
               try {
                 db->StartTransaction();
                 add(items[station][0]);
                 Touch(has(station));
                 // The other user's first line is in too: both hold what their first names.
                 if (!WaitForFile(has(1 - station), std::chrono::seconds(20))) {
                   std::fprintf(stderr, "station %d, round %d: waited for the other user's first line\n", station,
                                round);
                   db->Rollback();
                   return 5;
                 }
                 add(items[station][1]);
                 db->Commit();
                 return 0;
               } catch (const std::exception& e) {
                 return StationRefusal(*db, e, "", station, round);
               }
             },
         .Check =
             [&](int, int first, int second) -> std::string {
               _TTableInJournalLine lines(db_.get());
               lines.Open();
               int stored = 0;
               for (const int32_t id : heads) {
                 lines.SetRange({Variant(id)}, {Variant(id)});
                 for (lines.First(); !lines.Eof(); lines.Next()) ++stored;
                 lines.CancelRange();
               }
               if (first == 0 && second == 0 && stored == 4) return "";
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                      std::to_string(stored) + " lines stored where 4 should be";
             }});
    EXPECT_EQ(rounds.Held, rounds.Rounds);
    for (const std::string& failure : rounds.Failures) ADD_FAILURE() << failure;
  }
}

}  // namespace
}  // namespace zv::testing
